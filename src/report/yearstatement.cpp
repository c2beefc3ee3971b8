/*
 * Adds a loan's months up into years and presents them as a table on screen, CSV, clipboard texts,
 * HTML and PDF. A YearStatement is built by yearStatement for one property or by
 * yearStatementTotal for several, and the functions that write it out only read it. They share
 * columnsOf for the choice of columns and yearsAddedUp for the closing sum, so the outputs agree
 * with one another. yearStatementRows feeds the CSV, the clipboard and the widget's table, while
 * the PDF is printed from HTML with a small table for each year. The widget keeps the statements
 * it was given, shows the one picked in the chooser, and copies or exports what chosen() returns.
 */
#include "report/yearstatement.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loanmath.h"
#include "report/exportdialogs.h"
#include "report/portfoliomodel.h"
#include "report/texts.h"
#include "storage/safefile.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

namespace {

// The columns of a statement's table, "Not paid" only where some interest was not paid.
enum class YearColumn { Year, Months, Interest, NotPaid, Capital, Extras, Payments, Owed };

// Headers, cells, CSV kinds and alignment are all built by walking this list, so they match by
// position; a column added or left out anywhere else would shift the figures under the wrong
// titles. Of the eight columns, a property whose interest was all paid shows seven, and a total of
// such properties six.
QList<YearColumn> columnsOf(const YearStatement& statement)
{
    QList<YearColumn> columns{YearColumn::Year,     YearColumn::Months,  YearColumn::Interest,
                              YearColumn::NotPaid,  YearColumn::Capital, YearColumn::Extras,
                              YearColumn::Payments, YearColumn::Owed};
    if (!statement.showsNotPaid()) {
        columns.removeOne(YearColumn::NotPaid);
    }
    // A total's year holds each property's own months: it names none.
    if (statement.total) {
        columns.removeOne(YearColumn::Months);
    }
    return columns;
}

// A column's title on screen, on two lines where it is long.
QString columnTitle(YearColumn column)
{
    switch (column) {
    case YearColumn::Year:
        return report::tr("Year");
    case YearColumn::Months:
        return report::tr("Months");
    case YearColumn::Interest:
        return report::tr("Interest");
    case YearColumn::NotPaid:
        return report::tr("Of it\nnot paid");
    case YearColumn::Capital:
        return report::tr("Capital\nwithout extras");
    case YearColumn::Extras:
        return report::tr("Extras");
    case YearColumn::Payments:
        return report::tr("Payments");
    case YearColumn::Owed:
        return report::tr("Owed at\nthe year's end");
    }
    return {};
}

// The title on one line, as files and the clipboard take it.
QString columnName(YearColumn column)
{
    // "Capital\nwithout extras" becomes "Capital without extras": a line break inside a cell would
    // split the header row in a spreadsheet or a text file.
    return columnTitle(column).replace(u'\n', u' ');
}

// Decides both the right alignment and the CSV kind. Year and Months count as text, since they can
// hold "All years" or a range of months.
bool isAmount(YearColumn column)
{
    return column != YearColumn::Year && column != YearColumn::Months;
}

// table.calendar alone is not enough: yearStatementTotal sets it for a total even when the years
// added up are each loan's own, and contractYearsOfEach then tells the two apart.
bool calendarYears(const YearStatement& statement)
{
    return statement.table.calendar && !statement.contractYearsOfEach;
}

QString shortMonth(int month)
{
    return QLocale().standaloneMonthName(month, QLocale::ShortFormat);
}

// The months a year holds: "Mar – Dec" of a calendar year, "13 – 24" of a
// contract year; none for a total.
QString monthsText(const YearStatement& statement, const loan::YearRow& row)
{
    if (row.firstMonth <= 0) {
        return {};
    }
    // Month numbers count from the loan's start. With a start in March 2025, the first calendar
    // year holds months 1 to 10, which are shown as March to December in the locale's short names.
    // A year with a single month shows that month alone, without a dash.
    if (statement.start.isValid() && statement.table.calendar) {
        const int first = loan::calendarMonth(statement.start, row.firstMonth).month();
        const int last = loan::calendarMonth(statement.start, row.lastMonth).month();
        return first == last ? shortMonth(first)
                             : report::tr("%1 \u2013 %2", "first and last month")
                                   .arg(shortMonth(first), shortMonth(last));
    }
    return row.firstMonth == row.lastMonth
               ? QLocale().toString(row.firstMonth)
               : report::tr("%1 \u2013 %2", "first and last month")
                     .arg(QLocale().toString(row.firstMonth), QLocale().toString(row.lastMonth));
}

QString yearText(const YearStatement& statement, const loan::YearRow& row)
{
    // A calendar year as years are written (2027); a contract year as a count.
    return calendarYears(statement) ? QString::number(row.year) : QLocale().toString(row.year);
}

// With allYears set, the row is the sum from yearsAddedUp, which stands for no single year: the
// year's place says "All years" and the months stay blank. The amounts are read from the row in
// the same way in both cases.
QString cellText(const YearStatement& statement, const loan::YearRow& row, YearColumn column, bool allYears)
{
    switch (column) {
    case YearColumn::Year:
        return allYears ? report::tr("All years") : yearText(statement, row);
    case YearColumn::Months:
        return allYears ? QString() : monthsText(statement, row);
    case YearColumn::Interest:
        return FormatAmount(row.interest);
    case YearColumn::NotPaid:
        return FormatAmount(row.interestAdded);
    case YearColumn::Capital:
        return FormatAmount(row.capital);
    case YearColumn::Extras:
        return FormatAmount(row.extras);
    case YearColumn::Payments:
        return FormatAmount(row.payments);
    case YearColumn::Owed:
        return FormatAmount(row.owedAtEnd);
    }
    return {};
}

QStringList rowTexts(const YearStatement& statement, const loan::YearRow& row, bool allYears)
{
    QStringList texts;
    for (const YearColumn column : columnsOf(statement)) {
        texts.append(cellText(statement, row, column, allYears));
    }
    return texts;
}

QStringList headerTexts(const YearStatement& statement)
{
    QStringList texts;
    for (const YearColumn column : columnsOf(statement)) {
        texts.append(columnName(column));
    }
    return texts;
}

// A statement as rows of texts: its title, its table and its notes.
void appendStatement(TextTable& table, const YearStatement& statement)
{
    // The title and the notes are rows with a single text, put above and below a table that is
    // usually wider. The caller chooses a table wide enough for the statement's own rows.
    table.appendRow({yearStatementTitle(statement)});
    const TextTable rows = yearStatementRows(statement);
    for (int r = 0; r < rows.rows(); ++r) {
        QStringList texts;
        for (int c = 0; c < rows.columns(); ++c) {
            texts.append(rows.at(r, c));
        }
        table.appendRow(texts);
    }
    for (const QString& note : yearStatementNotes(statement)) {
        table.appendRow({note});
    }
}

// The texts are escaped here, so callers pass them as they are. A column without an entry in the
// list of alignments is left-aligned, because value() answers false past the end.
QString htmlRow(const QStringList& texts, bool header, const QList<bool>& right)
{
    QString html = QStringLiteral("<tr>");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
        const QString align = right.value(i) ? QStringLiteral(" align=\"right\"") : QString();
        // The three texts go in with one arg call, which replaces the places in a single pass.
        // Chained calls would treat a "%1" inside a tag or a cell's text as a further place to
        // fill.
        html += QStringLiteral("<%1%2>%3</%1>").arg(tag, align, texts[i].toHtmlEscaped());
    }
    return html + QStringLiteral("</tr>");
}

// One year's figures under its heading: the columns after the year's interest.
QString yearHtml(const YearStatement& statement, const loan::YearRow& row, bool allYears)
{
    QStringList header;
    QStringList values;
    QList<bool> right;
    for (const YearColumn column : columnsOf(statement)) {
        // The year and its interest already stand in the heading above the table. Months is
        // skipped where it would be blank: for the sum, and for a row that carries no month
        // numbers.
        if (column == YearColumn::Year || column == YearColumn::Interest ||
            (allYears && column == YearColumn::Months) ||
            (column == YearColumn::Months && row.firstMonth <= 0)) {
            continue;
        }
        // Title, value and alignment are appended together, after the skip, so that the three
        // lists stay in step.
        header.append(columnName(column));
        values.append(cellText(statement, row, column, allYears));
        right.append(isAmount(column));
    }
    return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">") +
           htmlRow(header, true, right) + htmlRow(values, false, right) + QStringLiteral("</table>");
}

} // namespace

// One year with interest added to the debt is enough to show the column for every year of the
// statement; the other years then show zero in it. A statement without years has no such column.
bool YearStatement::showsNotPaid() const
{
    return std::any_of(table.years.begin(), table.years.end(),
                       [](const loan::YearRow& row) { return row.interestAdded != 0.0; });
}

// The schedule's start decides the kind of years: it goes both into the table, which is cut by it,
// and into the statement, where monthsText and the notes need it to name calendar months.
YearStatement yearStatement(const QString& name, const loan::Schedule& schedule)
{
    YearStatement statement;
    statement.name = name;
    statement.cents = schedule.terms.cents;
    statement.start = schedule.start;
    statement.table = loan::yearTable(schedule.months, schedule.balanceAfter, schedule.start);
    return statement;
}

// Both lists run in step: schedules[i] belongs to properties[i]. A property with a failure is not
// counted; its name goes into leftOut, which the notes then list.
YearStatement yearStatementTotal(const std::vector<YearStatement>& properties,
                                 const std::vector<loan::Schedule>& schedules)
{
    YearStatement total;
    total.name = report::tr("All properties");
    total.total = true;
    total.cents = true;
    // This has to be settled for all properties before any table is added up, because years of
    // different kinds cannot be summed. If two of three plans have a start month and the third has
    // none, all three go in by contract year. Failed properties have no say in it.
    bool everyCalendar = true;
    for (const YearStatement& statement : properties) {
        if (statement.failure.isEmpty()) {
            everyCalendar = everyCalendar && statement.table.calendar;
            total.cents = total.cents && statement.cents;
        } else {
            total.leftOut.append(statement.name);
        }
    }
    std::vector<loan::YearTable> tables;
    for (std::size_t i = 0; i < properties.size() && i < schedules.size(); ++i) {
        if (!properties[i].failure.isEmpty()) {
            continue;
        }
        // Without calendar years for all, each loan's own years from its month 1.
        tables.push_back(everyCalendar ? properties[i].table
                                       : loan::yearTable(schedules[i].months, schedules[i].balanceAfter, {}));
        // The allowance for rounding grows with each property counted, as each one's years are
        // rounded on their own. The notes mention it only when the total is not in whole cents
        // throughout.
        total.centsOfRounding += loan::yearsMayDifferByCents(static_cast<int>(tables.back().years.size()));
    }
    // The flag is set for either kind of total. contractYearsOfEach on the next line carries the
    // difference, so code that reads the kind of years has to look at both, as calendarYears does.
    total.table.calendar = true;
    total.contractYearsOfEach = !everyCalendar;
    total.table.years = loan::yearTotals(tables);
    return total;
}

QString yearStatementTitle(const YearStatement& statement)
{
    const QString name = shortenedName(statement.name);
    // Tested before table.calendar, which is true for a total of contract years as well and would
    // give it the title for calendar years.
    if (statement.contractYearsOfEach) {
        return report::tr("%1: interest and repayment by year of each loan").arg(name);
    }
    return statement.table.calendar ? report::tr("%1: interest and repayment by calendar year").arg(name)
                                    : report::tr("%1: interest and repayment by contract year").arg(name);
}

QStringList yearStatementNotes(const YearStatement& statement)
{
    QStringList notes;
    // The reason for the failure stands alone: the notes further down explain years, and here
    // there are none to explain.
    if (!statement.failure.isEmpty()) {
        notes.append(statement.failure);
        return notes;
    }
    if (statement.total) {
        notes.append(statement.contractYearsOfEach
                         ? report::tr("Not every plan has a start month, so the years are each loan's own: "
                                      "year 1 is months 1 to 12 of each loan, and so on, added up.")
                         : report::tr("Calendar years: each property's months that fall in the year, added "
                                      "up; owed at the year's end is what all of them owe then."));
    } else if (statement.table.calendar) {
        notes.append(report::tr("Calendar years, from the plan's start month (%1): a year holds the months "
                                "of the loan that fall in it.")
                         .arg(monthYearText(statement.start)));
    } else {
        notes.append(report::tr("Contract years: the plan has no start month, so year 1 is months 1 to 12 "
                                "of the loan, year 2 months 13 to 24, and so on. A start month in Loan Plan "
                                "gives calendar years."));
    }
    // One chain, so at most one of these notes appears: a statement without years says so, and
    // rounding is mentioned only where there are years to add up. A total uses the cents gathered
    // from its properties, a single property the number of its own years.
    if (statement.table.years.empty()) {
        notes.append(report::tr("There is no year with anything owed or paid."));
    } else if (!statement.cents && statement.total) {
        notes.append(statement.centsOfRounding == 1
                         ? report::tr("Each year is rounded to the cent: added up, the years may differ from "
                                      "the properties' totals added up by up to a cent.")
                         : report::tr("Each year is rounded to the cent: added up, the years may differ from "
                                      "the properties' totals added up by up to %1 cents.")
                               .arg(QLocale().toString(statement.centsOfRounding)));
    } else if (!statement.cents) {
        notes.append(loan::yearRoundingNote(static_cast<int>(statement.table.years.size())));
    }
    if (statement.showsNotPaid()) {
        notes.append(report::tr("Of it not paid: the part of the year's interest that was not paid but added "
                                "to what is owed (a payment holiday, or a month paid short of its "
                                "interest)."));
    }
    if (!statement.leftOut.isEmpty()) {
        notes.append(report::tr("Not counted, their schedules could not be computed: %1.")
                         .arg(QLocale().createSeparatedList(statement.leftOut)));
    }
    return notes;
}

// The year's interest leads because the tables in the HTML leave it out; there, the heading is the
// only place that gives it.
QString yearHeading(const YearStatement& statement, const loan::YearRow& row)
{
    const QString interest = FormatAmount(row.interest);
    QString heading;
    if (calendarYears(statement)) {
        // A calendar year is written without the locale's digit grouping, so 2027 does not turn
        // into "2,027". Contract years are counts and follow the locale.
        heading = report::tr("Interest in %1: %2").arg(QString::number(row.year), interest);
    } else if (statement.contractYearsOfEach) {
        heading =
            report::tr("Interest in year %1 of each loan: %2").arg(QLocale().toString(row.year), interest);
    } else {
        heading =
            report::tr("Interest in year %1 of the loan: %2").arg(QLocale().toString(row.year), interest);
    }
    if (row.interestAdded != 0.0) {
        // The finished heading becomes the first part of a longer sentence. Heading and amount are
        // passed in one arg call, so nothing inside the heading is taken for a place to fill.
        heading = report::tr("%1, of it %2 not paid but added to what is owed")
                      .arg(heading, FormatAmount(row.interestAdded));
    }
    return heading;
}

// Interest, capital, extras and payments are flows and are added through loan::addShown. The debt
// is a balance, so the last year's figure replaces the one before: 90,000 owed after year 1 and
// 80,000 after year 2 give 80,000, not 170,000. This needs the years in ascending order. Without
// years, the row keeps its defaults.
loan::YearRow yearsAddedUp(const YearStatement& statement)
{
    loan::YearRow sum;
    for (const loan::YearRow& row : statement.table.years) {
        sum.interest = loan::addShown(sum.interest, row.interest);
        sum.interestAdded = loan::addShown(sum.interestAdded, row.interestAdded);
        sum.capital = loan::addShown(sum.capital, row.capital);
        sum.extras = loan::addShown(sum.extras, row.extras);
        sum.payments = loan::addShown(sum.payments, row.payments);
        sum.owedAtEnd = row.owedAtEnd;
    }
    return sum;
}

// The order of the rows is a promise to the callers: row 0 is the header, rows 1 to n are the
// years in the order of the table, and the last row is their sum. YearStatementView::showStatement
// finds the year for a row by this count. A failed statement gives the header alone, and so does
// one without years.
TextTable yearStatementRows(const YearStatement& statement)
{
    const QStringList header = headerTexts(statement);
    TextTable table(static_cast<int>(header.size()));
    table.appendRow(header);
    if (!statement.failure.isEmpty()) {
        return table;
    }
    for (const loan::YearRow& row : statement.table.years) {
        table.appendRow(rowTexts(statement, row, false));
    }
    if (!statement.table.years.empty()) {
        table.appendRow(rowTexts(statement, yearsAddedUp(statement), true));
    }
    return table;
}

QList<CsvColumn> yearStatementCsvColumns(const YearStatement& statement)
{
    QList<CsvColumn> columns;
    for (const YearColumn column : columnsOf(statement)) {
        columns.append(isAmount(column) ? CsvColumn::Amount : CsvColumn::Text);
    }
    return columns;
}

// Each statement is written as three tables one after the other: its title, its rows and its
// notes. Title and notes get tables of one column, so their lines do not carry empty fields for
// the columns of the figures. An empty line parts a statement from the one before it.
QByteArray yearStatementsCsv(const std::vector<YearStatement>& statements)
{
    QByteArray csv;
    for (const YearStatement& statement : statements) {
        if (!csv.isEmpty()) {
            csv += "\r\n";
        }
        TextTable title(1);
        title.appendRow({yearStatementTitle(statement)});
        csv += toCsv(title, {CsvColumn::Text});
        csv += toCsv(yearStatementRows(statement), yearStatementCsvColumns(statement));
        TextTable notes(1);
        for (const QString& note : yearStatementNotes(statement)) {
            notes.appendRow({note});
        }
        csv += toCsv(notes, {CsvColumn::Text});
    }
    return csv;
}

SheetTexts yearStatementsSheet(const std::vector<YearStatement>& statements)
{
    // Statements can differ in width, as a total has no Months and "Not paid" comes and goes. The
    // one table that takes them all is made as wide as the widest; with statements of 6, 7 and 8
    // columns it has 8. It starts at 1, so there is a column even without statements.
    int columns = 1;
    for (const YearStatement& statement : statements) {
        columns = std::max(columns, static_cast<int>(columnsOf(statement).size()));
    }
    TextTable table(columns);
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (i > 0) {
            table.appendRow({});
        }
        appendStatement(table, statements[i]);
    }
    return toSheetTexts(table, 0);
}

// The first statement starts on the page already open; the later ones ask for a new page, so none
// shares a page with another. A failed statement consists of its title and its reason.
QString yearStatementsHtml(const std::vector<YearStatement>& statements)
{
    QString html;
    bool first = true;
    for (const YearStatement& statement : statements) {
        html += QStringLiteral("<h2%1>%2</h2>")
                    .arg(first ? QString() : QStringLiteral(" style=\"page-break-before: always\""),
                         yearStatementTitle(statement).toHtmlEscaped());
        first = false;
        if (statement.failure.isEmpty()) {
            for (const loan::YearRow& row : statement.table.years) {
                html += QStringLiteral("<h3>%1</h3>").arg(yearHeading(statement, row).toHtmlEscaped());
                html += yearHtml(statement, row, false);
            }
            if (!statement.table.years.empty()) {
                // The sum gets the same form as a year, a heading with the interest and a table
                // with the rest, so a reader finds each figure in the same place.
                const loan::YearRow all = yearsAddedUp(statement);
                html += QStringLiteral("<h3>%1</h3>")
                            .arg(report::tr("Interest in all years: %1")
                                     .arg(FormatAmount(all.interest))
                                     .toHtmlEscaped());
                html += yearHtml(statement, all, true);
            }
        }
        for (const QString& note : yearStatementNotes(statement)) {
            html += QStringLiteral("<p>%1</p>").arg(note.toHtmlEscaped());
        }
    }
    return html;
}

QByteArray yearStatementsPdf(const std::vector<YearStatement>& statements, const QString& title)
{
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSizeF(9.0);
    document.setDefaultFont(font);
    document.setHtml(yearStatementsHtml(statements));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quillmere"));
        document.print(&writer);
    }
    return buffer.data();
}

// The order matters in places: the table needs its model before its selection model can be
// connected, and the actions need the table they are added to. Child widgets and actions belong to
// Qt parents, so there is nothing to delete by hand.
YearStatementView::YearStatementView(QWidget& window, ExportDialogs& dialogs)
    : QWidget(&window), m_window(window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("yearStatement"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chooserRow = new QHBoxLayout;
    auto* chooserLabel = new QLabel(report::tr("&Years of"), this);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("yearChooser"));
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The label is not kept in a member. setStatements finds it again through this buddy link when
    // it shows or hides the chooser, so the link is needed for more than the keyboard shortcut.
    chooserLabel->setBuddy(m_chooser);
    chooserRow->addWidget(chooserLabel);
    chooserRow->addWidget(m_chooser);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("yearTitle"));
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chooserRow->addWidget(m_title, 1);
    layout->addLayout(chooserRow);
    // The chooser and its label show only with more than one statement.
    m_chooser->setVisible(false);
    chooserLabel->setVisible(false);
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &YearStatementView::showStatement);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("yearHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_heading);

    m_model = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("yearTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    // setModel gives the table a new selection model, so this connection has to come after it, and
    // would have to be made again if another model were set. showStatement refills the same model
    // instead.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &YearStatementView::updateHeading);
    layout->addWidget(m_table, 1);

    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("yearNotes"));
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_notes);

    // Adding the action to the window makes its shortcut work wherever the focus is in that
    // window; adding it to the table as well puts it into the table's context menu, which is built
    // from the table's actions.
    const auto command = [this](const char* name, const QString& text, const QList<QKeySequence>& keys) {
        auto* action = new QAction(text, &m_window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        m_window.addAction(action);
        m_table->addAction(action);
        return action;
    };
    m_copy =
        command("actionCopyYears", report::tr("Copy Years"), QKeySequence::keyBindings(QKeySequence::Copy));
    m_copy->setToolTip(report::tr("Copies the years shown, for a spreadsheet or a letter (Ctrl+C)"));
    connect(m_copy, &QAction::triggered, this, &YearStatementView::copyYears);
    m_exportCsv = command("actionExportYearsCsv", report::tr("Export Years as CSV\u2026"),
                          {QKeySequence(Qt::CTRL | Qt::Key_E)});
    m_exportCsv->setToolTip(report::tr("Writes the years shown into a CSV file (Ctrl+E)"));
    m_exportPdf = command("actionExportYearsPdf", report::tr("Export Years as PDF\u2026"),
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    m_exportPdf->setToolTip(report::tr("Writes the years shown into a PDF file, each year under its "
                                       "heading, to hand to a tax adviser (Ctrl+Shift+E)"));
    // Both exports can throw while saving. The error is caught in the slot, since an exception
    // must not travel through Qt's signal delivery, and goes out as the failed signal with its
    // message.
    for (const auto& [action, run] : {std::pair{m_exportCsv, &YearStatementView::exportCsv},
                                      std::pair{m_exportPdf, &YearStatementView::exportPdf}}) {
        // The copy "run = run" is needed because a name from a structured binding cannot portably
        // be captured by a lambda as it is.
        connect(action, &QAction::triggered, this, [this, run = run] {
            try {
                (this->*run)();
            } catch (const Error& error) {
                emit failed(error.message());
            }
        });
    }
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

YearStatementView::~YearStatementView() = default;

// The buttons take text, tooltip and enabled state from the actions they share with the menu and
// the shortcuts, so a change to an action shows in every row made here. The row belongs to the
// given parent.
QWidget* YearStatementView::newButtonRow(QWidget* parent) const
{
    auto* row = new QWidget(parent);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QAction* action : {m_copy, m_exportCsv, m_exportPdf}) {
        auto* button = new QToolButton(row);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    return row;
}

void YearStatementView::setStatements(std::vector<YearStatement> statements, bool allOfThem)
{
    // The statement and the row shown stay when they are there again (the
    // portfolio computes its years again after each change of the list).
    const int index = m_chooser->currentIndex();
    // The chooser still belongs to the old statements at this point, so its index is checked
    // against them before they are replaced.
    const bool wasShown = index >= 0 && static_cast<std::size_t>(index) < m_statements.size();
    const QString shownName = wasShown ? m_statements[static_cast<std::size_t>(index)].name : QString();
    // The year the cursor is on: its number, or past the years the row of all years.
    const int row = m_table->currentIndex().row();
    const std::vector<loan::YearRow>* years =
        wasShown ? &m_statements[static_cast<std::size_t>(index)].table.years : nullptr;
    // The sum stands directly below the years: with three years, rows 0 to 2 are years and row 3
    // is the sum. Without a current row, row is -1 and this is false.
    const bool onAllYears = years && row >= static_cast<int>(years->size());
    const int year = years && row >= 0 && !onAllYears ? (*years)[static_cast<std::size_t>(row)].year : 0;
    // From here on the pointer in years must not be used, since the statements it looked into are
    // replaced. What is needed from them, the name, the year and whether the sum was current, was
    // copied above.
    m_statements = std::move(statements);
    m_allOfThem = allOfThem;
    int again = -1;
    // Statements are matched by name, not by position, as properties may have been added or moved.
    // With the same name twice, the first one is taken; with none found, the chooser falls back to
    // the first entry.
    for (std::size_t i = 0; wasShown && i < m_statements.size() && again < 0; ++i) {
        if (m_statements[i].name == shownName) {
            again = static_cast<int>(i);
        }
    }
    {
        // clear, addItem and setCurrentIndex would each send currentIndexChanged and fill the
        // table over and over, partly for entries that are not final. The signals are held back,
        // and showStatement is called once below.
        const QSignalBlocker blocker(m_chooser);
        m_chooser->clear();
        for (const YearStatement& statement : m_statements) {
            m_chooser->addItem(shortenedName(statement.name));
        }
        m_chooser->setCurrentIndex(m_statements.empty() ? -1 : std::max(again, 0));
    }
    const bool several = m_statements.size() > 1;
    m_chooser->setVisible(several);
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == m_chooser) {
            label->setVisible(several);
        }
    }
    showStatement(m_chooser->currentIndex());
    // showStatement has already chosen a default row. It stays when the statement is a different
    // one or when no row was current before.
    if (again < 0 || row < 0) {
        return;
    }
    const std::vector<loan::YearRow>& now = m_statements[static_cast<std::size_t>(again)].table.years;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // The year is found by its number, as rows can shift: if 2027 was row 2 of a table from
        // 2025 on, it is row 3 once the table starts with 2024. If the year is gone, the default
        // row stays.
        if (!onAllYears && now[i].year == year) {
            m_table->setCurrentIndex(m_model->index(static_cast<int>(i), 0));
        }
    }
    if (onAllYears && !now.empty()) {
        m_table->setCurrentIndex(m_model->index(static_cast<int>(now.size()), 0));
    }
}

// A new date also takes the cursor off its row. setStatements then finds no row to restore, so its
// next call keeps the default that showStatement works out from the new date. Until then, the
// heading is empty and hidden.
void YearStatementView::setToday(const QDate& today)
{
    if (today != m_today) {
        m_today = today;
        m_table->setCurrentIndex({});
    }
}

// Copying and both exports go through here, so they agree on what is meant. When the view was told
// that the first entry stands for all, choosing it gives the whole list; another entry gives that
// statement alone. Without a valid choice the list is empty.
std::vector<YearStatement> YearStatementView::chosen() const
{
    const int index = m_chooser->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_statements.size()) {
        return {};
    }
    if (m_allOfThem && index == 0) {
        return m_statements;
    }
    return {m_statements[static_cast<std::size_t>(index)]};
}

// Rebuilds title, table and notes from the statement, then picks a row and lets updateHeading
// follow. An index outside the list, such as -1 from an empty chooser, leaves everything blank.
void YearStatementView::showStatement(int index)
{
    m_model->clear();
    if (index < 0 || static_cast<std::size_t>(index) >= m_statements.size()) {
        m_title->clear();
        m_heading->clear();
        m_notes->clear();
        return;
    }
    const YearStatement& statement = m_statements[static_cast<std::size_t>(index)];
    m_title->setText(yearStatementTitle(statement));
    const TextTable rows = yearStatementRows(statement);
    const QList<CsvColumn> kinds = yearStatementCsvColumns(statement);
    QStringList header;
    // The screen takes the titles on two lines, not the one-line names in row 0 of the rows. That
    // is why the loop below starts at row 1; for a failed statement, which has only the header, it
    // does not run.
    for (const YearColumn column : columnsOf(statement)) {
        header.append(columnTitle(column));
    }
    m_model->setHorizontalHeaderLabels(header);
    for (int r = 1; r < rows.rows(); ++r) {
        QList<QStandardItem*> items;
        // The last row is the sum whenever the loop runs at all, because yearStatementRows adds
        // one as soon as there is a year. Row r of the others belongs to years[r - 1], the header
        // being row 0.
        const bool allYears = r == rows.rows() - 1;
        // A year whose interest was not all paid is marked: its heading as the tooltip.
        const loan::YearRow* year =
            allYears ? nullptr : &statement.table.years[static_cast<std::size_t>(r - 1)];
        const QString mark = year && year->interestAdded != 0.0 ? yearHeading(statement, *year) : QString();
        for (int c = 0; c < rows.columns(); ++c) {
            auto* item = new QStandardItem(rows.at(r, c));
            item->setEditable(false);
            item->setToolTip(mark);
            if (kinds.value(c) == CsvColumn::Amount) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (allYears) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            items.append(item);
        }
        m_model->appendRow(items);
    }
    m_notes->setText(yearStatementNotes(statement).join(QLatin1Char('\n')));
    m_table->resizeColumnsToContents();
    // First the last calendar year that has ended, the one a tax return asks for;
    // otherwise the first year.
    int current = 0;
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    if (calendarYears(statement)) {
        // The years are in ascending order, so the last match wins. With years from 2023 to 2030
        // and a date in 2026, this stops at 2025, row 2. A loan whose first year is the current
        // one or later keeps row 0, and so do contract years, which cannot be compared with a
        // date.
        for (std::size_t i = 0; i < statement.table.years.size(); ++i) {
            if (statement.table.years[i].year < today.year()) {
                current = static_cast<int>(i);
            }
        }
    }
    if (!statement.table.years.empty()) {
        m_table->setCurrentIndex(m_model->index(current, 0));
    }
    // Called directly as well, because a table without years has no row to make current, and the
    // selection's signal then cannot be relied on to bring the heading up to date.
    updateHeading();
}

// Follows the table's current row: a row below the years is the sum, and no row, no years or a
// failure leaves the heading empty. An empty heading is hidden, so it takes no room in the layout.
void YearStatementView::updateHeading()
{
    const int index = m_chooser->currentIndex();
    const int row = m_table->currentIndex().row();
    if (index < 0 || static_cast<std::size_t>(index) >= m_statements.size()) {
        m_heading->clear();
        return;
    }
    const YearStatement& statement = m_statements[static_cast<std::size_t>(index)];
    const auto years = static_cast<int>(statement.table.years.size());
    if (!statement.failure.isEmpty() || years == 0 || row < 0) {
        m_heading->clear();
    } else if (row < years) {
        m_heading->setText(yearHeading(statement, statement.table.years[static_cast<std::size_t>(row)]));
    } else {
        m_heading->setText(
            report::tr("Interest in all years: %1").arg(FormatAmount(yearsAddedUp(statement).interest)));
    }
    m_heading->setVisible(!m_heading->text().isEmpty());
}

// The same years are offered as plain text and as HTML, and the program they are pasted into takes
// the form it can use. The clipboard takes ownership of the mime data.
void YearStatementView::copyYears() const
{
    const SheetTexts texts = yearStatementsSheet(chosen());
    auto* data = new QMimeData;
    data->setText(texts.plain);
    data->setHtml(texts.html);
    QApplication::clipboard()->setMimeData(data);
}

// A single property gives the file its name. A total, or several statements together, uses
// m_fileName.
QString YearStatementView::suggestedName(const QString& suffix) const
{
    const std::vector<YearStatement> statements = chosen();
    QString name = m_fileName;
    if (statements.size() == 1 && !statements.front().total) {
        const QString property = fileNameOfProperty(statements.front().name);
        // If the property's name yields nothing usable for a file, the name is emptied on purpose:
        // the suggestion then becomes the general "Years" and not m_fileName, which does not stand
        // for this one property.
        name = property.isEmpty() ? QString() : report::tr("%1 years", "property name").arg(property);
    }
    if (name.isEmpty()) {
        name = report::tr("Years");
    }
    return name + suffix;
}

void YearStatementView::exportCsv()
{
    const QString path =
        m_dialogs.saveFileName(&m_window, report::tr("Export Years as CSV"),
                               suggestedName(QStringLiteral(".csv")), report::tr("CSV files (*.csv)"));
    // Without a path there is nothing to write, and the export ends without a message.
    if (path.isEmpty()) {
        return;
    }
    SaveFileOptions options;
    options.newFileModeOf = m_listFile;
    // The bytes are complete before saveFile is called. An Error thrown on the way goes up to the
    // slot set in the constructor, which reports it.
    saveFile(path, yearStatementsCsv(chosen()), options);
}

void YearStatementView::exportPdf()
{
    const QString path =
        m_dialogs.saveFileName(&m_window, report::tr("Export Years as PDF"),
                               suggestedName(QStringLiteral(".pdf")), report::tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // Taken once, so that the pages and the title of the PDF come from the same list. With several
    // statements, the title is that of the first.
    const std::vector<YearStatement> statements = chosen();
    SaveFileOptions options;
    options.newFileModeOf = m_listFile;
    saveFile(path,
             yearStatementsPdf(statements,
                               statements.empty() ? QString() : yearStatementTitle(statements.front())),
             options);
}

} // namespace quillmere
