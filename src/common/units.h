#pragma once

#include <cmath>

namespace quillmere {

// Layouts are given in twips (1/1440 inch). At 96 logical dots per inch a pixel is
// 15 twips; Qt's high-DPI scaling maps logical pixels to the screen.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Round to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

} // namespace quillmere
