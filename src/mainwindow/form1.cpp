#include "mainwindow/form1.h"

#include "common/error.h"
#include "common/gridlayout.h"
#include "common/units.h"
#include "grid/grid.h"
#include "help/webview.h"
#include "mainwindow/feedback.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/gridundo.h"
#include "mainwindow/keyentry.h"
#include "mainwindow/propertiesdocument.h"
#include "mainwindow/windowcommands.h"
#include "report/exportdialogs.h"
#include "report/overviewwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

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

QFont gridFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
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
    : QWidget(parent), m_programDir(programDir), m_feedback(feedback), m_read(std::move(read)),
      m_exportDialogs(&ExportDialogs::standard())
{
    createControls();
    createReportActions();
    Form_Load();
}

Form1::~Form1()
{
    // The history clears itself as the grids go; the overview goes first.
    disconnect(&m_undo->stack(), nullptr, this, nullptr);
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
        button->setAutoDefault(false);
        place(button, at);
        return button;
    };

    // Created in tab order: the property list, Save, the schedule, Expand,
    // Calculate Payment, Help, the totals, Clear.
    grdInfo = makeGrid("grdInfo", {120, 120, 5775, 615});
    cmdSave = makeButton("cmdSave", tr("Save"), {6600, 840, 1095, 255});
    GrdResults = makeGrid("GrdResults", {0, 1200, 7935, 6255});
    cmdExpand = makeButton("cmdExpand", tr("Expand"), {2520, 840, 1095, 255});
    cmdCalcPay = makeButton("cmdCalcPay", tr("Calculate Payment"), {120, 840, 1935, 255});
    cmdHelp = makeButton("cmdHelp", tr("Help"), {3960, 840, 1215, 255});
    grdTotals = makeGrid("grdTotals", {0, 7440, 7935, 375});
    cmdClear = makeButton("cmdClear", tr("Clear"), {5400, 840, 1095, 255});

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
    grdInfo->setKeyPressHandler([this](qint16& key) { grdInfo_KeyPress(key); });
    GrdResults->setKeyPressHandler([this](qint16& key) { GrdResults_KeyPress(key); });

    m_undo = new GridUndo({grdInfo, GrdResults, grdTotals}, this);
    m_document = new PropertiesDocument(*this, *grdInfo, m_feedback, propertiesFilePath(m_programDir));
    connect(m_undo, &GridUndo::gridChanged, this, [this](Grid* grid) {
        if (grid == grdInfo) {
            m_document->updateModified();
        }
    });
    m_commands = new WindowCommands(*this, *m_undo, *grdInfo, [this] { cmdSave_Click(); });
    for (Grid* grid : {GrdResults, grdTotals}) {
        addToGridMenu(*grid, GridMenuSection::History, m_commands->undo());
        addToGridMenu(*grid, GridMenuSection::History, m_commands->redo());
    }
}

void Form1::Form_Load()
{
    InitGrids();
    LoadProperties();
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

void Form1::LoadProperties()
{
    const QString path = propertiesFilePath(m_programDir);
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
        m_startupMessage = error.message();
        return;
    }
    const int lines = loaded.lineCount();
    appendProperties(*grdInfo, std::move(loaded.properties));
    if (lines == 0) {
        grdInfo->addItem(QStringLiteral("\tProp 1\t850000\t750000\t8.75\t7200"));
    }
    grdInfo->setCol(InfoCol::Name);
    grdInfo->setRow(kFirstPropertyRow);
    m_document->setRead(KnownFile::whole(std::move(loaded.bytes)), loaded.encoding, lines);
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_startupMessage.isEmpty()) {
        return;
    }
    // Once the window is on screen, so that the message stands over it.
    QTimer::singleShot(0, this, [this] {
        const QString message = std::exchange(m_startupMessage, QString());
        if (!message.isEmpty()) {
            showError(message);
        }
    });
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (m_document->mayClose()) {
        event->accept();
    } else {
        event->ignore();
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
    // The overview follows the schedule on screen: after a failed run, which leaves
    // the rows half rewritten, it shows none.
    runScheduleStep([this] {
        std::shared_ptr<const loan::Schedule> schedule;
        m_undo->run(tr("Expand"), [&] {
            schedule = std::make_shared<loan::Schedule>(expandSchedule(*grdInfo, *GrdResults, *grdTotals));
        });
        return schedule;
    });
}

void Form1::cmdClear_Click()
{
    runScheduleStep([this] {
        m_undo->run(tr("Clear"), [this] { clearSchedule(*GrdResults, *grdTotals); });
        return std::shared_ptr<const loan::Schedule>();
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
