#include "mainwindow/form1.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "common/units.h"
#include "document/commands.h"
#include "document/document.h"
#include "document/propertiesdocument.h"
#include "document/questions.h"
#include "document/tables.h"
#include "grid/grid.h"
#include "help/webview.h"
#include "mainwindow/celleditor.h"
#include "mainwindow/feedback.h"
#include "mainwindow/focusmarks.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/keyentry.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"
#include "storage/listfolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include <array>

namespace quillmere {

namespace {

constexpr int kClientWidthTwips = 7965;
constexpr int kClientHeightTwips = 7875;

struct Placement {
    int left, top, width, height;
};

void place(QWidget* widget, Placement twips)
{
    widget->setGeometry(twipsToPixels(twips.left), twipsToPixels(twips.top), twipsToPixels(twips.width),
                        twipsToPixels(twips.height));
}

// The window's icon, read as the PNG it is. Left to find out the format itself, the
// reader would first load every image format plugin installed to ask each one.
QIcon pngIcon(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// The system's general font, smaller. It keeps that font's style hint: the grids
// then share the fallback fonts the buttons already look up, where a hint of their
// own would have fontconfig sort every installed font once more at start-up.
QFont gridFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    return font;
}

// The document's questions, as message boxes over the window.
class WindowQuestions final : public Questions {
public:
    WindowQuestions(UserFeedback& feedback, QWidget& window) : m_feedback(feedback), m_window(window) {}
    void tell(const QString& text) override { m_feedback.message(&m_window, text); }
    Answer ask(const QString& text, const QList<Answer>& answers) override
    {
        return m_feedback.ask(&m_window, text, answers);
    }

private:
    UserFeedback& m_feedback;
    QWidget& m_window;
};

} // namespace

Form1::Form1(QWidget* parent)
    : Form1(QCoreApplication::applicationDirPath(), UserFeedback::standard(), parent)
{
}

Form1::Form1(const QString& programDir, UserFeedback& feedback, QWidget* parent)
    : Form1(programDir, feedback, PropertiesReader(), parent)
{
}

Form1::Form1(const QString& programDir, UserFeedback& feedback, PropertiesReader read, QWidget* parent)
    : QWidget(parent), m_programDir(programDir), m_listDir(listFolder(programDir)), m_feedback(feedback),
      m_read(std::move(read)), m_exportDialogs(&ExportDialogs::standard())
{
    createControls();
    createReportActions();
    createCellEditors();
    createPlanActions();
    createPortfolioAction();
    Form_Load();
}

Form1::~Form1()
{
    // The windows that show the document go first; the grids go before the
    // document, which the window took as its child after them.
    disconnect(&m_undo->stack(), nullptr, this, nullptr);
    disconnect(&m_undo->stack(), nullptr, m_document, nullptr);
    disconnect(m_data, nullptr, this, nullptr);
    m_overview.reset();
    m_portfolio.reset();
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    // "Quillmere", with the mark of a changed list while the list differs from the file.
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral("[*]"));
    setWindowIcon(pngIcon(QStringLiteral(":/icons/quillmere.png")));
    setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));

    // The document and its tables come before the grids, so that each grid shows
    // its table from the start.
    m_data = new Document;
    m_propertyTable = new PropertyTable(*m_data, m_data);
    m_scheduleTable = new ScheduleTable(*m_data, m_data);
    m_totalsTable = new TotalsTable(*m_data, m_data);
    auto makeGrid = [this](const char* name, CellTable& table, Placement at) {
        auto* grid = new Grid(table, this);
        grid->setObjectName(QLatin1String(name));
        grid->setFont(gridFont());
        place(grid, at);
        return grid;
    };
    auto makeButton = [this](const char* name, const QString& caption, Placement at) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        // Enter presses the button that has the focus, as Space does; the window
        // has no default button.
        button->setAutoDefault(true);
        place(button, at);
        return button;
    };

    // Created in tab order: the property list, Save, the schedule, Expand,
    // Calculate Payment, Help, the totals, Clear.
    grdInfo = makeGrid("grdInfo", *m_propertyTable, {120, 120, 5775, 615});
    cmdSave = makeButton("cmdSave", mainwindow::tr("&Save"), {6600, 840, 1095, 255});
    GrdResults = makeGrid("GrdResults", *m_scheduleTable, {0, 1200, 7935, 6255});
    cmdExpand = makeButton("cmdExpand", mainwindow::tr("&Expand"), {2520, 840, 1095, 255});
    cmdCalcPay = makeButton("cmdCalcPay", mainwindow::tr("&Calculate Payment"), {120, 840, 1935, 255});
    cmdHelp = makeButton("cmdHelp", mainwindow::tr("&Help"), {3960, 840, 1215, 255});
    grdTotals = makeGrid("grdTotals", *m_totalsTable, {0, 7440, 7935, 375});
    cmdClear = makeButton("cmdClear", mainwindow::tr("C&lear"), {5400, 840, 1095, 255});

    // The window's children go in the order they came: the document after the grids.
    m_data->setParent(this);

    const std::array<QWidget*, 8> tabOrder{grdInfo,    cmdSave, GrdResults, cmdExpand,
                                           cmdCalcPay, cmdHelp, grdTotals,  cmdClear};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The totals row has no header row of its own: it stands under the schedule's.
    grdTotals->setFixedRows(0);
    grdTotals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(cmdCalcPay, &QPushButton::clicked, this, &Form1::cmdCalcPay_Click);
    connect(cmdExpand, &QPushButton::clicked, this, &Form1::cmdExpand_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Form1::cmdHelp_Click);
    connect(cmdClear, &QPushButton::clicked, this, &Form1::cmdClear_Click);
    connect(cmdSave, &QPushButton::clicked, this, &Form1::cmdSave_Click);
    cmdSave->setToolTip(mainwindow::tr("Saves the property list to %1")
                            .arg(QDir::toNativeSeparators(propertiesFilePath(m_listDir))));
    grdInfo->setKeyPressHandler([this](qint16& key) { grdInfo_KeyPress(key); });
    GrdResults->setKeyPressHandler([this](qint16& key) { GrdResults_KeyPress(key); });

    new FocusMarks({grdInfo, GrdResults, grdTotals}, this);
    m_undo = new WindowUndo(*m_data, {grdInfo, GrdResults, grdTotals}, this);
    m_questions = std::make_unique<WindowQuestions>(m_feedback, *this);
    m_document = new PropertiesDocument(*m_data, *m_questions, propertiesFilePath(m_listDir), this);
    // The caption's mark, set again only when it changes.
    connect(m_document, &PropertiesDocument::modifiedChanged, this, &QWidget::setWindowModified);
    // After every step, undo and redo: the changed mark, the out-of-date mark, the overview.
    connect(&m_undo->stack(), &QUndoStack::indexChanged, m_document, &PropertiesDocument::updateModified);
    connect(&m_undo->stack(), &QUndoStack::indexChanged, this, &Form1::documentChanged);
    m_commands = new WindowCommands(*this, *m_undo, *grdInfo, *m_data, [this] { cmdSave_Click(); });
    for (Grid* grid : {GrdResults, grdTotals}) {
        addToGridMenu(*grid, GridMenuSection::History, m_commands->undo());
        addToGridMenu(*grid, GridMenuSection::History, m_commands->redo());
    }
}

void Form1::Form_Load()
{
    InitGrids();
    m_document->lockList();
    m_document->askAboutUnfinishedSave();
    LoadProperties();
    loadPlans();
}

void Form1::loadPlans()
{
    if (const QString fault = m_document->readPlans(); !fault.isEmpty()) {
        m_startupMessage =
            m_startupMessage.isEmpty() ? fault : m_startupMessage + QStringLiteral("\n\n") + fault;
    }
}

void Form1::InitGrids()
{
    // Each grid: its columns and their widths, then its header texts, written
    // through the current cell, which is left on the last header.
    const auto layOut = [](Grid& grid, const auto& columns, QString (*header)(int)) {
        grid.setCols(static_cast<int>(columns.size()));
        grid.setRows(1);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (const int twips = columns[static_cast<std::size_t>(c)].widthTwips; twips >= 0) {
                grid.setColWidth(c, twips);
            }
        }
        if (!header) {
            return;
        }
        grid.setRow(kHeaderRow);
        for (int c = 1; c < static_cast<int>(columns.size()); ++c) {
            grid.setCol(c);
            grid.setText(header(c));
        }
    };
    layOut(*grdInfo, kInfoColumns, &infoColumnHeader);
    layOut(*GrdResults, kResultsColumns, &resultsColumnHeader);
    layOut(*grdTotals, kResultsColumns, nullptr);
}

namespace {

// Runs done, through the event loop, once the window is first exposed: by then a
// window manager has placed it, and a dialog centred on it stands over it rather
// than where the window was before it was placed.
class ExposureWatch final : public QObject {
public:
    ExposureWatch(QWindow* window, QObject* context, std::function<void()> done)
        : QObject(window), m_context(context), m_done(std::move(done))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && m_done) {
            QTimer::singleShot(0, m_context, std::exchange(m_done, {}));
            deleteLater();
        }
        return false;
    }

private:
    QObject* m_context;
    std::function<void()> m_done;
};

void whenExposed(QWindow* window, QObject* context, std::function<void()> done)
{
    if (!window || window->isExposed()) {
        QTimer::singleShot(0, context, std::move(done));
    } else {
        new ExposureWatch(window, context, std::move(done));
    }
}

// What a first start says: nothing failed, the list is simply not saved yet.
QString noListYetMessage(const QString& path)
{
    return mainwindow::tr("No property list yet: it is made when you save.\n\nSave writes it to %1.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

void Form1::LoadProperties()
{
    const QString path = propertiesFilePath(m_listDir);
    LoadResult loaded;
    try {
        loaded = m_read ? m_read(path) : loadPropertiesInto(*m_data, path);
    } catch (const PartialReadError& error) {
        // The rows read before the failure stay (read straight into the grid, or
        // in the error's list); the current cell stays where it was.
        appendProperties(*m_data, error.partial().properties);
        m_document->setRead(KnownFile::incomplete(error.partial().bytes), error.encoding(),
                            error.partial().lineCount());
        m_startupMessage = error.message();
        return;
    } catch (const Error& error) {
        // No file at all is a list not yet saved; a file that is there but could not
        // be read is not replaced without a question.
        const QFileInfo file(path);
        const bool missing = !file.exists() && !file.isSymLink();
        m_document->setRead(missing ? KnownFile::missing() : KnownFile::incomplete({}), TextEncoding::Locale,
                            0);
        m_startupMessage = missing ? noListYetMessage(path) : error.message();
        return;
    }
    const int lines = loaded.lineCount();
    appendProperties(*m_data, loaded.properties);
    if (lines == 0) {
        grdInfo->addItem(QStringLiteral("\tProp 1\t850000\t750000\t8.75\t7200"));
    }
    grdInfo->setCol(InfoCol::Name);
    grdInfo->setRow(kFirstPropertyRow);
    m_document->setRead(KnownFile::whole(std::move(loaded.bytes)), loaded.encoding, lines);
    m_document->setLostOnSave(PropertiesDocument::lostOnSave(loaded));
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_startupMessage.isEmpty()) {
        return;
    }
    // Once the window is on screen and the window manager has placed it, so that
    // the message stands over it.
    whenExposed(windowHandle(), this, [this] {
        const QString message = std::exchange(m_startupMessage, QString());
        if (!message.isEmpty()) {
            showError(message);
        }
    });
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!m_document->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The windows of the schedule and the list go with the main window; the help
    // window stays.
    for (QWidget* window :
         {static_cast<QWidget*>(m_overview.get()), static_cast<QWidget*>(m_portfolio.get()),
          static_cast<QWidget*>(m_loanPlanDialog), static_cast<QWidget*>(m_fillExtraDialog)}) {
        if (window) {
            window->close();
        }
    }
}

template <typename Command> void Form1::runCommand(Command&& command)
{
    try {
        command();
    } catch (const Error& error) {
        showError(error.message());
    }
}

void Form1::cmdCalcPay_Click()
{
    runCommand([this] {
        m_undo->run(mainwindow::tr("Calculate Payment"), [this] {
            calculatePayment(*m_data);
            grdInfo->setCurrentCell(kFirstPropertyRow, InfoCol::Payment);
        });
    });
}

void Form1::cmdExpand_Click()
{
    runCommand([this] {
        m_undo->run(mainwindow::tr("Expand"), [this] {
            // The current cell goes where writing the rows one cell at a time
            // would have left it, on the "Payment" cell of the last row rewritten;
            // appending does not move it. A month that failed is told after that.
            const ExpandOutcome outcome = expandSchedule(*m_data);
            if (outcome.rewritten > 0) {
                GrdResults->setCurrentCell(outcome.rewritten, ResultsCol::Payment);
            }
            if (outcome.failure) {
                std::rethrow_exception(outcome.failure);
            }
            grdTotals->setCurrentCell(kTotalsRow, ResultsCol::Extra);
        });
    });
}

void Form1::cmdClear_Click()
{
    runCommand([this] {
        m_undo->run(mainwindow::tr("Clear"), [this] {
            clearSchedule(*m_data);
            if (GrdResults->rows() > 1) {
                GrdResults->setCurrentCell(1, ResultsCol::Extra);
            }
            grdTotals->setCurrentCell(kTotalsRow, ResultsCol::Extra);
        });
    });
}

void Form1::cmdSave_Click()
{
    m_document->save();
}

void Form1::cmdHelp_Click()
{
    if (!m_webView) {
        m_webView = std::make_unique<WebView>(m_programDir);
    }
    m_webView->showHelp();
}

void Form1::createCellEditors()
{
    // The editor and Delete write through the current cell, as typing does, in one
    // step of the history; the current cell stays where it was.
    const auto writeInto = [this](Grid& grid) {
        return [this, &grid](const QString& step, const QList<CellEditor::CellText>& cells) {
            m_undo->run(step, [&] {
                const int row = grid.row();
                const int col = grid.col();
                for (const CellEditor::CellText& cell : cells) {
                    grid.setRow(cell.row);
                    grid.setCol(cell.col);
                    grid.setText(cell.text);
                }
                grid.setRow(row);
                grid.setCol(col);
            });
        };
    };
    const auto infoCells = [](int, int col) {
        return col >= InfoCol::Name;
    };
    const auto extraCells = [](int, int col) {
        return col == ResultsCol::Extra;
    };
    new CellEditor(*grdInfo, infoCells, writeInto(*grdInfo), this);
    new CellEditor(*GrdResults, extraCells, writeInto(*GrdResults), this);
}

void Form1::grdInfo_KeyPress(qint16& KeyAscii)
{
    m_undo->runTyping([&] { typeIntoCell(*grdInfo, KeyAscii, m_feedback, this); });
}

void Form1::GrdResults_KeyPress(qint16& KeyAscii)
{
    m_undo->runTyping([&] { typeIntoCell(*GrdResults, KeyAscii, m_feedback, this); });
}

void Form1::showError(const QString& text)
{
    m_feedback.message(this, text);
}

} // namespace quillmere
