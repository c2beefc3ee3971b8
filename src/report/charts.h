#pragma once

#include <QString>

class QChart;
class QValueAxis;

namespace quillmere {

// The pieces the report windows build their charts from, so that every chart of
// the program looks and reads alike.

// A chart with a title, numbers in the user's locale, the legend at the bottom and
// no animation.
QChart* newChart(const QString& title);

// An axis of amounts from 0 to at least top, on round numbers, without decimals.
QValueAxis* amountAxis(double top);

} // namespace quillmere
