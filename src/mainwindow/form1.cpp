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
#include "mainwindow/feedback.h"
#include "mainwindow/focusmarks.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/keyentry.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowcommands.h"
#include "mainwindow/windowundo.h"
#include "report/comparewindow.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"
#include "report/portfoliowindow.h"
#include "storage/listfolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace quillmere {

namespace {

// The area under the menu bar at the window's design size, and where each control
// stands in it.
constexpr int kClientWidthTwips = 7965;
constexpr int kClientHeightTwips = 7875;

struct Placement {
    int left, top, width, height;
};

constexpr Placement kInfoAt{120, 120, 5775, 615};
constexpr Placement kSaveAt{6600, 840, 1095, 255};
constexpr Placement kResultsAt{0, 1200, 7935, 6255};
constexpr Placement kExpandAt{2520, 840, 1095, 255};
constexpr Placement kCalcPayAt{120, 840, 1935, 255};
constexpr Placement kHelpAt{3960, 840, 1215, 255};
constexpr Placement kTotalsAt{0, 7440, 7935, 375};
constexpr Placement kClearAt{5400, 840, 1095, 255};

QRect pixels(Placement twips)
{
    return {twipsToPixels(twips.left), twipsToPixels(twips.top), twipsToPixels(twips.width),
            twipsToPixels(twips.height)};
}

const char kSizeKey[] = "mainWindow/size";
const char kMaximizedKey[] = "mainWindow/maximized";

QSettings settings()
{
    return QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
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
    createButtonCommands();
    createEditCommands();
    createReportActions();
    createPlanActions();
    createPortfolioAction();
    createCompareAction();
    createMenuBar();
    Form_Load();
    restoreSize();
}

Form1::~Form1()
{
    // The windows that show the document go first; the grids go before the
    // document, which the window took as its child after them. The focus leaving
    // the controls as they go (a program that quits before the window manager took
    // the focus away) is nobody's business: the focus marks go first.
    disconnect(qApp, nullptr, this, nullptr);
    delete std::exchange(m_focusMarks, nullptr);
    disconnect(&m_undo->stack(), nullptr, this, nullptr);
    disconnect(&m_undo->stack(), nullptr, m_document, nullptr);
    disconnect(m_data, nullptr, this, nullptr);
    m_overview.reset();
    m_portfolio.reset();
    m_compare.reset();
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    // "Quillmere", with the mark of a changed list while the list differs from the file.
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral("[*]"));
    setWindowIcon(pngIcon(QStringLiteral(":/icons/quillmere.png")));

    // The menu bar on top; under it the controls' own area, never smaller than the design.
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setMinimumSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    m_client->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);

    // The document and its tables come before the grids, so that each grid shows
    // its table from the start.
    m_data = new Document;
    m_propertyTable = new PropertyTable(*m_data, m_data);
    m_scheduleTable = new ScheduleTable(*m_data, m_data);
    m_totalsTable = new TotalsTable(*m_data, m_data);
    auto makeGrid = [this](const char* name, CellTable& table, Placement at) {
        auto* grid = new Grid(table, m_client);
        grid->setObjectName(QLatin1String(name));
        grid->setFont(gridFont());
        grid->setGeometry(pixels(at));
        return grid;
    };
    auto makeButton = [this](const char* name, const QString& caption, Placement at) {
        auto* button = new QPushButton(caption, m_client);
        button->setObjectName(QLatin1String(name));
        // Enter presses the button that has the focus, as Space does; the window
        // has no default button.
        button->setAutoDefault(true);
        button->setGeometry(pixels(at));
        return button;
    };

    // Created in tab order: the property list, Save, the schedule, Expand,
    // Calculate Payment, Help, the totals, Clear.
    grdInfo = makeGrid("grdInfo", *m_propertyTable, kInfoAt);
    cmdSave = makeButton("cmdSave", mainwindow::tr("&Save"), kSaveAt);
    GrdResults = makeGrid("GrdResults", *m_scheduleTable, kResultsAt);
    cmdExpand = makeButton("cmdExpand", mainwindow::tr("&Expand"), kExpandAt);
    cmdCalcPay = makeButton("cmdCalcPay", mainwindow::tr("&Calculate Payment"), kCalcPayAt);
    cmdHelp = makeButton("cmdHelp", mainwindow::tr("&Help"), kHelpAt);
    grdTotals = makeGrid("grdTotals", *m_totalsTable, kTotalsAt);
    cmdClear = makeButton("cmdClear", mainwindow::tr("C&lear"), kClearAt);
    m_activeGrid = grdInfo;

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

    grdInfo->setKeyPressHandler([this](qint16& key) { grdInfo_KeyPress(key); });
    GrdResults->setKeyPressHandler([this](qint16& key) { GrdResults_KeyPress(key); });
    // The commands of cells act on the grid the user works in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
            if (auto* grid = qobject_cast<Grid*>(widget)) {
                setActiveGrid(grid);
                return;
            }
        }
    });

    m_focusMarks = new FocusMarks({grdInfo, GrdResults, grdTotals}, this);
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
    // The file dialogs start in the list's folder until the user has written a file elsewhere.
    setFirstExportFolder(m_listDir);
}

QAction* Form1::addCommand(const char* name, const QString& text, const QList<QKeySequence>& keys,
                           Qt::ShortcutContext context)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    addAction(action);
    return action;
}

void Form1::createButtonCommands()
{
    // Each button runs its command's action, as the menu and any key of it do.
    QAction* calculate = addCommand("actionCalculatePayment", mainwindow::tr("Calculate Payment"));
    calculate->setToolTip(mainwindow::tr("Works out the monthly payment of the first property's loan"));
    connect(calculate, &QAction::triggered, this, &Form1::cmdCalcPay_Click);
    QAction* expand = addCommand("actionExpand", mainwindow::tr("Expand"));
    expand->setToolTip(
        mainwindow::tr("Works out the first property's loan month by month into the schedule"));
    connect(expand, &QAction::triggered, this, &Form1::cmdExpand_Click);
    QAction* clear = addCommand("actionClear", mainwindow::tr("Clear"));
    clear->setToolTip(mainwindow::tr("Empties the schedule and its totals"));
    connect(clear, &QAction::triggered, this, &Form1::cmdClear_Click);
    QAction* help = addCommand("actionHelp", mainwindow::tr("Quillmere Help"),
                               QKeySequence::keyBindings(QKeySequence::HelpContents));
    connect(help, &QAction::triggered, this, &Form1::cmdHelp_Click);
    QAction* save = m_commands->save();
    save->setToolTip(mainwindow::tr("Saves the property list to %1")
                         .arg(QDir::toNativeSeparators(propertiesFilePath(m_listDir))));
    cmdSave->setToolTip(save->toolTip());
    for (const auto& [button, action] :
         {std::pair{cmdCalcPay, calculate}, std::pair{cmdExpand, expand}, std::pair{cmdClear, clear},
          std::pair{cmdHelp, help}, std::pair{cmdSave, save}}) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }

    QAction* quit =
        addCommand("actionQuit", mainwindow::tr("Quit"), QKeySequence::keyBindings(QKeySequence::Quit));
    quit->setToolTip(mainwindow::tr("Closes the window, asking first about changes that are not saved"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QAction* about = addCommand("actionAbout", mainwindow::tr("About Quillmere"));
    connect(about, &QAction::triggered, this, &Form1::showAbout);
    QAction* aboutQt = addCommand("actionAboutQt", mainwindow::tr("About Qt"));
    connect(aboutQt, &QAction::triggered, this, [this] { m_feedback.aboutQt(this); });
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        layOutControls(m_client->size());
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::layOutControls(const QSize& client)
{
    const int extraWidth = std::max(client.width() - twipsToPixels(kClientWidthTwips), 0);
    const int extraHeight = std::max(client.height() - twipsToPixels(kClientHeightTwips), 0);
    const int listGrows = extraHeight / 3;
    grdInfo->setGeometry(pixels(kInfoAt).adjusted(0, 0, extraWidth, listGrows));
    for (const auto& [button, at] :
         {std::pair{cmdSave, kSaveAt}, std::pair{cmdExpand, kExpandAt}, std::pair{cmdCalcPay, kCalcPayAt},
          std::pair{cmdHelp, kHelpAt}, std::pair{cmdClear, kClearAt}}) {
        button->setGeometry(pixels(at).translated(0, listGrows));
    }
    GrdResults->setGeometry(
        pixels(kResultsAt).translated(0, listGrows).adjusted(0, 0, extraWidth, extraHeight - listGrows));
    grdTotals->setGeometry(pixels(kTotalsAt).translated(0, extraHeight).adjusted(0, 0, extraWidth, 0));

    // The list's extra width is its names'; the schedule's columns widen alike,
    // and each total with the column it stands under.
    if (InfoCol::Name < grdInfo->cols()) {
        grdInfo->setColWidth(InfoCol::Name,
                             kInfoColumns[InfoCol::Name].widthTwips + extraWidth * kTwipsPerPixel);
    }
    const int eachColumn = extraWidth / (ResultsCol::Count - ResultsCol::Month) * kTwipsPerPixel;
    for (Grid* grid : {GrdResults, grdTotals}) {
        for (int col = ResultsCol::Month; col < std::min(grid->cols(), ResultsCol::Count); ++col) {
            grid->setColWidth(col, kResultsColumns[static_cast<std::size_t>(col)].widthTwips + eachColumn);
        }
    }
}

void Form1::restoreSize()
{
    // The design size the first time; then the size the window was closed at, as
    // far as the screen holds it.
    layout()->activate();
    const QSize design = minimumSize();
    QSize size = settings().value(QLatin1String(kSizeKey)).toSize();
    if (!size.isValid()) {
        size = design;
    }
    if (const QScreen* shown = screen()) {
        size = size.boundedTo(shown->availableSize());
    }
    resize(size.expandedTo(design));
    if (settings().value(QLatin1String(kMaximizedKey)).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void Form1::rememberSize() const
{
    const bool maximized = isMaximized() || isFullScreen();
    const QSize size = maximized ? normalGeometry().size() : this->size();
    QSettings kept = settings();
    if (size.isValid()) {
        kept.setValue(QLatin1String(kSizeKey), size);
    }
    kept.setValue(QLatin1String(kMaximizedKey), isMaximized());
}

void Form1::Form_Load()
{
    InitGrids();
    // What the lock and a Save that did not finish leave to tell goes before what
    // reading the list tells.
    QStringList told{m_document->lockList(), m_document->askAboutUnfinishedSave()};
    LoadProperties();
    told << m_startupMessage;
    told.removeAll(QString());
    m_startupMessage = told.join(QStringLiteral("\n\n"));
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
    rememberSize();
    // The windows of the schedule and the list go with the main window; the help
    // window stays.
    for (QWidget* window : {static_cast<QWidget*>(m_overview.get()), static_cast<QWidget*>(m_portfolio.get()),
                            static_cast<QWidget*>(m_compare.get()), static_cast<QWidget*>(m_loanPlanDialog),
                            static_cast<QWidget*>(m_fillExtraDialog)}) {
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
            calculatePayment(*m_data, m_document->encoding());
            grdInfo->setCurrentCell(kFirstPropertyRow, InfoCol::Payment);
        });
    });
}

namespace {

// The schedule shows the months it showed before, wherever its current cell went
// meanwhile; restored on the way out, before a failure is told.
class KeepFirstVisibleRow {
public:
    explicit KeepFirstVisibleRow(Grid& grid) : m_grid(grid), m_row(grid.firstVisibleRow()) {}
    ~KeepFirstVisibleRow() { m_grid.setFirstVisibleRow(m_row); }
    KeepFirstVisibleRow(const KeepFirstVisibleRow&) = delete;
    KeepFirstVisibleRow& operator=(const KeepFirstVisibleRow&) = delete;

private:
    Grid& m_grid;
    int m_row;
};

} // namespace

void Form1::cmdExpand_Click()
{
    runCommand([this] {
        const KeepFirstVisibleRow keep(*GrdResults);
        m_undo->run(mainwindow::tr("Expand"), [this] {
            // The current cell goes where writing the rows one cell at a time
            // would have left it, on the "Payment" cell of the last row rewritten;
            // appending does not move it. A month that failed is told after that.
            // The view stays where it was: the first key typed goes to the current
            // cell and brings it into view.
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
