#!/usr/bin/env bash
# Makes the icons of the hicolor theme (data/icons/<size>.png) from the program's
# own 32 x 32 icon (src/app/icons/quillmere.png): smaller sizes smoothed, larger ones
# enlarged pixel by pixel where the factor is whole, so the picture stays crisp.
# Needs ImageMagick; run it after changing the icon and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
source=src/app/icons/quillmere.png
for size in 16 24 48; do
    convert "$source" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:data/icons/$size.png"
done
cp "$source" data/icons/32.png
for size in 64 128 256; do
    convert "$source" -filter Point -resize "${size}x${size}" -strip "PNG32:data/icons/$size.png"
done
