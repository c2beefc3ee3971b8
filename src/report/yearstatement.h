#pragma once

#include "loan/loancommands.h"
#include "loan/yeartable.h"
#include "storage/sheetformats.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace quillmere {

class ExportDialogs;

// A schedule year by year as a person hands it to a tax adviser: each year's
// interest (and of it what was not paid but added to the loan), capital, extras,
// payments and what is owed at its end. One property's, or several properties'
// years added up.
struct YearStatement {
    QString name;       // the property's name; for a total, what it adds up ("All properties")
    bool total = false; // the years of several properties added up
    loan::YearTable table;
    // Interest rounded to the cent each month: the years add up to the schedule's
    // totals exactly. Otherwise the statement says that they may differ by a cent.
    bool cents = false;
    // The calendar month of month 1, for a property with calendar years.
    QDate start;
    // Why there are no years: the schedule could not be computed.
    QString failure;
    // For a total: the properties it leaves out, their schedules not computed.
    QStringList leftOut;
    // For a total: the years are each loan's own contract years, since not every
    // plan has a start month.
    bool contractYearsOfEach = false;
    // For a total with interest carried unrounded: the cents by which its years,
    // added up, may differ from the properties' totals added up (each property's
    // years may differ from its own totals, loan::yearsMayDifferByCents).
    int centsOfRounding = 0;

    bool showsNotPaid() const;
};

// The statement of a property's schedule: calendar years from the plan's start
// month, contract years without one.
YearStatement yearStatement(const QString& name, const loan::Schedule& schedule);
// The properties' years added up: calendar years when every one has calendar
// years, otherwise each loan's own contract years (year 1 of each together).
// Statements that failed count in no year and are named.
YearStatement yearStatementTotal(const std::vector<YearStatement>& properties,
                                 const std::vector<loan::Schedule>& schedules);

// "Harbour View Flat: interest and repayment by calendar year".
QString yearStatementTitle(const YearStatement& statement);
// The lines under the table: what a year is, the cents of rounding, what "not
// paid" means, the properties left out.
QStringList yearStatementNotes(const YearStatement& statement);
// The heading of one year: "Interest in 2027: 6,412.33".
QString yearHeading(const YearStatement& statement, const loan::YearRow& row);
// The sums of the years, as the last row shows them: each column added up as
// shown, owed at the end being the last year's.
loan::YearRow yearsAddedUp(const YearStatement& statement);

// The table as texts: a header row, a row a year, the row of all years; amounts
// in the user's locale.
TextTable yearStatementRows(const YearStatement& statement);
// How each column of those rows is written into a CSV file.
QList<CsvColumn> yearStatementCsvColumns(const YearStatement& statement);
// Statements one after the other, each its title, table and notes, an empty line
// between two: the CSV file's bytes.
QByteArray yearStatementsCsv(const std::vector<YearStatement>& statements);
// The same for the clipboard: the texts as they are shown, tab-separated and as HTML.
SheetTexts yearStatementsSheet(const std::vector<YearStatement>& statements);
// The printed statement: each statement's title, then each year under its heading
// with its figures, then all years, then the notes; a statement to a page.
QString yearStatementsHtml(const std::vector<YearStatement>& statements);
// That HTML as the bytes of a PDF file on A4 portrait pages.
QByteArray yearStatementsPdf(const std::vector<YearStatement>& statements, const QString& title);

// The years of one or more statements on screen: a chooser when there are
// several (a total and each property), the title, the heading of the year the
// cursor is on, the table and the notes. Its commands, Copy Years, Export Years
// as CSV… and Export Years as PDF…, are actions of the window it is in.
class YearStatementView : public QWidget {
    Q_OBJECT

public:
    YearStatementView(QWidget& window, ExportDialogs& dialogs);
    ~YearStatementView() override;

    // The statements to show, the first shown first; the chooser lists them when
    // there are more than one. With allOfThem, the first is the total of the
    // others, and choosing it exports them all.
    void setStatements(std::vector<YearStatement> statements, bool allOfThem = false);
    const std::vector<YearStatement>& statements() const { return m_statements; }
    // The statements the commands write: the one shown, or with the total every one.
    std::vector<YearStatement> chosen() const;
    // Today, for the year first shown: the last calendar year that has ended. A
    // new day chooses that year again at the next setStatements; otherwise the
    // year the cursor is on stays.
    void setToday(const QDate& today);
    // The property list's file: an export that makes a new file takes its mode.
    void setListFile(const QString& path) { m_listFile = path; }
    // The file name an export offers ("Harbour View Flat years"), without its suffix.
    void setFileName(const QString& name) { m_fileName = name; }

    void copyYears() const;
    // Throw Error when the file cannot be written.
    void exportCsv();
    void exportPdf();

    QTableView* table() const { return m_table; }
    QStandardItemModel* model() const { return m_model; }
    QComboBox* chooser() const { return m_chooser; }
    QLabel* title() const { return m_title; }
    QLabel* heading() const { return m_heading; }
    QLabel* notes() const { return m_notes; }
    QAction* copyAction() const { return m_copy; }
    QAction* exportCsvAction() const { return m_exportCsv; }
    QAction* exportPdfAction() const { return m_exportPdf; }
    // The commands in a row of buttons, for the window to place.
    QWidget* newButtonRow(QWidget* parent) const;

signals:
    // An export failed; the text says why.
    void failed(const QString& message);

private:
    void showStatement(int index);
    void updateHeading();
    QString suggestedName(const QString& suffix) const;

    QWidget& m_window;
    ExportDialogs& m_dialogs;
    std::vector<YearStatement> m_statements;
    bool m_allOfThem = false;
    QDate m_today;
    QString m_listFile;
    QString m_fileName;
    QComboBox* m_chooser = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_heading = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* m_notes = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_exportCsv = nullptr;
    QAction* m_exportPdf = nullptr;
};

} // namespace quillmere
