#pragma once

#include <QDate>
#include <QString>

class QChart;
class QDateTimeAxis;
class QValueAxis;

namespace quillmere {

// The pieces the report windows build their charts from, so that every chart of
// the program looks and reads alike.

// A chart with a title, numbers in the user's locale, the legend at the bottom and
// no animation.
QChart* newChart(const QString& title);

// An axis of amounts from 0 to at least top, on round numbers, without decimals.
QValueAxis* amountAxis(double top);

// Where a month's start lies on a calendar axis: the first day of the calendar
// month of month (1 for firstMonth's) in milliseconds, as QDateTimeAxis counts.
double monthPosition(const QDate& firstMonth, int month);

// An axis of calendar months for months months from firstMonth, labelled with
// the years: whole years from the first January, a tick every year or every few,
// at most ten.
QDateTimeAxis* calendarAxis(int months, const QDate& firstMonth);

} // namespace quillmere
