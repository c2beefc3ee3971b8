#include "report/charts.h"

#include <QChart>
#include <QLegend>
#include <QLocale>
#include <QValueAxis>

namespace quillmere {

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QValueAxis* amountAxis(double top)
{
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0.0, top > 0.0 ? top : 1.0);
    axis->applyNiceNumbers();
    return axis;
}

} // namespace quillmere
