/*
 * Builds a fixed-size window of plain Qt widgets holding the texts of a property list. stockFields
 * flattens the list's bytes into one vector, and stockWindow hands that to a PlainModel, which
 * cuts it into rows again. Both sides take the row length from infoHeaders, so they have to keep
 * agreeing on it. Models, views and buttons are all children of the returned window and are
 * deleted with it. The window comes back unshown, so a caller can start watching for its first
 * paint before calling show.
 */
#include "stockwindow.h"

#include "plainmodel.h"

#include "common/units.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTableView>

#include <utility>

namespace quillmere::bench {

namespace {

const QStringList& infoHeaders()
{
    static const QStringList headers{QStringLiteral("Property Name"), QStringLiteral("Loan amount"),
                                     QStringLiteral("Rate (%)"), QStringLiteral("Years"),
                                     QStringLiteral("Payment")};
    return headers;
}

const QStringList& resultHeaders()
{
    static const QStringList headers{QStringLiteral("Month"),    QStringLiteral("Balance"),
                                     QStringLiteral("Interest"), QStringLiteral("Capital"),
                                     QStringLiteral("Payment"),  QStringLiteral("Extra")};
    return headers;
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

std::vector<QString> stockFields(const QByteArray& list)
{
    std::vector<QString> fields;
    for (const QByteArray& line : list.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // Trimming also takes off tabs at the end, so empty closing fields vanish here and the
        // loop below puts them back: a line with two texts left yields two texts and three empty
        // ones. Fields past the fifth are dropped.
        const QList<QByteArray> cells = line.trimmed().split('\t');
        for (qsizetype c = 0; c < infoHeaders().size(); ++c)
            fields.push_back(c < cells.size() ? QString::fromUtf8(cells[c]) : QString());
    }
    return fields;
}

std::unique_ptr<QWidget> stockWindow(std::vector<QString> fields)
{
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(twipsToPixels(7965), twipsToPixels(7875));
    auto* infoModel = new PlainModel(infoHeaders());
    infoModel->setParent(window.get());
    infoModel->store(std::move(fields));
    // Has to follow store: announce takes the row count from the stored texts, so ten texts under
    // five headers become two rows.
    infoModel->announce();
    auto* resultsModel = new PlainModel(resultHeaders());
    resultsModel->setParent(window.get());
    auto* totalsModel = new PlainModel(resultHeaders());
    totalsModel->setParent(window.get());
    // Six empty texts under six headers make the single blank row of the totals. The schedule's
    // model above gets none and shows its headers only.
    totalsModel->store(std::vector<QString>(static_cast<std::size_t>(resultHeaders().size())));
    totalsModel->announce();
    auto* info = new QTableView(window.get());
    info->setModel(infoModel);
    place(info, 120, 120, 5775, 615);
    auto* results = new QTableView(window.get());
    results->setModel(resultsModel);
    place(results, 0, 1200, 7935, 6255);
    auto* totals = new QTableView(window.get());
    totals->setModel(totalsModel);
    totals->horizontalHeader()->hide();
    // The top edge lies 15 twips above the schedule's lower edge at 1200 + 6255 = 7455, so the two
    // views overlap slightly.
    place(totals, 0, 7440, 7935, 375);
    const std::pair<const char*, int> buttons[] = {
        {"Calculate Payment", 120}, {"Expand", 2520}, {"Help", 3960}, {"Clear", 5400}, {"Save", 6600}};
    for (const auto& [caption, left] : buttons)
        place(new QPushButton(QString::fromLatin1(caption), window.get()), left, 840, 1095, 255);
    return window;
}

} // namespace quillmere::bench
