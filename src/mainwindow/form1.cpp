#include "mainwindow/form1.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "common/units.h"
#include "grid/grid.h"
#include "help/webview.h"
#include "mainwindow/celleditor.h"
#include "mainwindow/feedback.h"
#include "mainwindow/focusmarks.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/gridundo.h"
#include "mainwindow/keyentry.h"
#include "mainwindow/plandialogs.h"
#include "mainwindow/plansdocument.h"
#include "mainwindow/propertiesdocument.h"
#include "mainwindow/propertyplans.h"
#include "mainwindow/windowcommands.h"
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
    // The history clears itself as the grids go; the overview goes first.
    disconnect(&m_undo->stack(), nullptr, this, nullptr);
    disconnect(&m_undo->stack(), nullptr, m_document, nullptr);
    disconnect(m_undo, nullptr, this, nullptr);
    m_undo->setSettle({});
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    // "Quillmere", with the mark of a changed list while the list differs from the file.
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral("[*]"));
    setWindowIcon(pngIcon(QStringLiteral(":/icons/quillmere.png")));
    setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));

    auto makeGrid = [this](const char* name, Placement at) {
        auto* grid = new Grid(this);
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
    grdInfo = makeGrid("grdInfo", {120, 120, 5775, 615});
    cmdSave = makeButton("cmdSave", tr("&Save"), {6600, 840, 1095, 255});
    GrdResults = makeGrid("GrdResults", {0, 1200, 7935, 6255});
    cmdExpand = makeButton("cmdExpand", tr("&Expand"), {2520, 840, 1095, 255});
    cmdCalcPay = makeButton("cmdCalcPay", tr("&Calculate Payment"), {120, 840, 1935, 255});
    cmdHelp = makeButton("cmdHelp", tr("&Help"), {3960, 840, 1215, 255});
    grdTotals = makeGrid("grdTotals", {0, 7440, 7935, 375});
    cmdClear = makeButton("cmdClear", tr("C&lear"), {5400, 840, 1095, 255});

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
    cmdSave->setToolTip(
        tr("Saves the property list to %1").arg(QDir::toNativeSeparators(propertiesFilePath(m_listDir))));
    grdInfo->setKeyPressHandler([this](qint16& key) { grdInfo_KeyPress(key); });
    GrdResults->setKeyPressHandler([this](qint16& key) { GrdResults_KeyPress(key); });

    new FocusMarks({grdInfo, GrdResults, grdTotals}, this);
    m_undo = new GridUndo({grdInfo, GrdResults, grdTotals}, this);
    m_undo->setSettle([this] { settleSchedule(); });
    m_document = new PropertiesDocument(*this, *grdInfo, m_feedback, propertiesFilePath(m_listDir));
    // The list and the plans: a change of the list, of an Extra or of a plan's choice.
    connect(m_undo, &GridUndo::gridChanged, this, [this](Grid* grid) {
        if (grid != grdTotals) {
            m_document->updateModified();
        }
        if (grid == grdInfo && m_overview) {
            m_overview->setPropertyName(scheduleName());
        }
        if (grid != grdTotals) {
            showOutOfDate();
        }
    });
    connect(&m_undo->stack(), &QUndoStack::indexChanged, m_document, &PropertiesDocument::updateModified);
    m_commands = new WindowCommands(*this, *m_undo, *grdInfo, [this] { cmdSave_Click(); });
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
    m_plans = std::make_unique<PlansDocument>(
        QFileInfo(m_document->path()).dir().filePath(QStringLiteral("plans.json")));
    const loan::PlansRead read = m_plans->read();
    WindowState state = m_undo->state();
    state.plans = std::make_shared<const PlanMap>(plansForList(*grdInfo, read.plans));
    m_undo->setState(std::move(state));
    // The plans as read are the unchanged ones: those of properties in the list.
    m_plans->setSaved(listPlans(*grdInfo, *GrdResults, m_undo->state()));
    m_document->setPlans(*m_plans, [this] { return listPlans(*grdInfo, *GrdResults, m_undo->state()); });
    if (!read.ok()) {
        m_startupMessage =
            m_startupMessage.isEmpty() ? read.fault : m_startupMessage + QStringLiteral("\n\n") + read.fault;
    }
}

void Form1::InitGrids()
{
    // Each grid: its columns and their widths, then its header texts, written
    // through the current cell, which is left on the last header.
    const auto layOut = [](Grid& grid, const auto& columns, bool headers) {
        grid.setCols(static_cast<int>(columns.size()));
        grid.setRows(1);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (const int twips = columns[static_cast<std::size_t>(c)].widthTwips; twips >= 0) {
                grid.setColWidth(c, twips);
            }
        }
        if (!headers) {
            return;
        }
        grid.setRow(kHeaderRow);
        for (int c = 1; c < static_cast<int>(columns.size()); ++c) {
            grid.setCol(c);
            grid.setText(
                QCoreApplication::translate("quillmere", columns[static_cast<std::size_t>(c)].header));
        }
    };
    layOut(*grdInfo, kInfoColumns, true);
    layOut(*GrdResults, kResultsColumns, true);
    layOut(*grdTotals, kResultsColumns, false);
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
    return Form1::tr("No property list yet: it is made when you save.\n\nSave writes it to %1.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

void Form1::LoadProperties()
{
    const QString path = propertiesFilePath(m_listDir);
    LoadResult loaded;
    try {
        loaded = m_read ? m_read(path) : loadPropertiesInto(*grdInfo, path);
    } catch (const PartialReadError& error) {
        // The rows read before the failure stay (read straight into the grid, or
        // in the error's list); the current cell stays where it was.
        appendProperties(*grdInfo, error.partial().properties);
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
    appendProperties(*grdInfo, loaded.properties);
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
    runCommand([this] { m_undo->run(tr("Calculate Payment"), [this] { calculatePayment(*grdInfo); }); });
}

void Form1::cmdExpand_Click()
{
    runCommand([this] {
        m_undo->run(tr("Expand"), [this] {
            // The schedule becomes the first property's, with the extras its plan
            // keeps for the months it appends; once on screen, they are the cells'.
            const quint64 id = firstPropertyId(*grdInfo);
            WindowState state = m_undo->state();
            const loan::Plan plan = planOf(id, state, *GrdResults);
            const auto keepRecord = [&](std::shared_ptr<const loan::Schedule> record) {
                auto plans = std::make_shared<PlanMap>(*state.plans);
                if (plan.isEmpty()) {
                    plans->erase(id);
                } else {
                    (*plans)[id] = plan;
                }
                state.plans = std::move(plans);
                state.schedule = std::move(record);
                state.scheduleProperty = id;
                m_undo->setState(std::move(state));
            };
            try {
                std::shared_ptr<const loan::Schedule> record =
                    expandSchedule(*grdInfo, *GrdResults, *grdTotals, plan);
                // The same inputs give the same schedule: a run that changed no text
                // keeps the record it had, and adds no step. A plan whose start month,
                // rate changes or choice after an extra changed may change no text (a
                // change after the term, a lower payment without extras) yet gives
                // the record the views tell by.
                const auto samePlan = [&](const loan::Schedule& kept) {
                    return kept.start == record->start && kept.rateChanges == record->rateChanges &&
                           kept.afterExtra == record->afterExtra;
                };
                if (m_undo->changedSoFar() || !state.schedule || state.scheduleProperty != id ||
                    !samePlan(*state.schedule)) {
                    keepRecord(std::move(record));
                }
            } catch (const Error&) {
                // A run that stopped part-way leaves the rows half rewritten: no
                // record follows them. One that wrote nothing changes nothing.
                if (m_undo->changedSoFar()) {
                    keepRecord(nullptr);
                }
                throw;
            }
        });
    });
    scheduleChanged();
}

void Form1::cmdClear_Click()
{
    runCommand([this] {
        m_undo->run(tr("Clear"), [this] {
            // Clear erases the plan's extras, on screen and kept, with the rows.
            WindowState state = m_undo->state();
            if (const auto found = state.plans->find(state.scheduleProperty); found != state.plans->end()) {
                auto plans = std::make_shared<PlanMap>(*state.plans);
                loan::Plan& plan = (*plans)[state.scheduleProperty];
                plan.extras.clear();
                if (plan.isEmpty()) {
                    plans->erase(state.scheduleProperty);
                }
                state.plans = std::move(plans);
            }
            state.schedule = nullptr;
            m_undo->setState(std::move(state));
            clearSchedule(*GrdResults, *grdTotals);
        });
    });
    scheduleChanged();
}

void Form1::settleSchedule()
{
    const WindowState& state = m_undo->state();
    if (state.scheduleProperty == 0 || state.scheduleProperty == firstPropertyId(*grdInfo)) {
        return;
    }
    WindowState next = state;
    auto plans = std::make_shared<PlanMap>(*state.plans);
    const loan::Plan plan = planOf(state.scheduleProperty, state, *GrdResults);
    if (plan.isEmpty()) {
        plans->erase(state.scheduleProperty);
    } else {
        (*plans)[state.scheduleProperty] = plan;
    }
    next.plans = std::move(plans);
    next.schedule = nullptr;
    next.scheduleProperty = 0;
    resetSchedule(*GrdResults, *grdTotals);
    m_undo->setState(std::move(next));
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
