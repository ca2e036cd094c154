/*
 * Builds the window around a scrollable chart and turns menu choices into printing, PDF files,
 * practice, the class report and the separate trainer programs. The constructor loads the pictures
 * first, then makes the menus, then the chart, and only then sets the state of the zoom actions,
 * which needs both. Menu slots reach the chart through m_chart, while signals from the chart and
 * the practice launcher come back here to scroll the view, update the actions, hide names or pass
 * on levels. Closing the window closes the practice and then ends the program.
 */
#include "mainwindow.h"

#include "chart.h"
#include "chartview.h"
#include "events.h"
#include "flagcatalogue.h"
#include "learnerstore.h"
#include "messages.h"
#include "platform.h"
#include "practicelauncher.h"
#include "reportdialog.h"
#include "verdict.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>

namespace learnflag {

void useDesktopFont() {
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

namespace {

// The size a picture is first shown at: the chart's normal zoom on the
// main screen, where the window is first shown.
QSize startSize(QSize pictureSize) {
    // There may be no primary screen; the size is then worked out for a pixel ratio of 1.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return Chart::shownSize(pictureSize, Chart::pictureArea(100),
                            screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace

// m_materials is given m_pictures and m_output, so both must stay declared before it in the class:
// members are made in the order of their declaration, not of this list.
MainWindow::MainWindow(const vexilo::PictureFolder& folder)
    : m_pictures(folder, startSize)
    , m_trainerFolder(QCoreApplication::applicationDirPath())
    , m_output(this)
    , m_materials(m_pictures, m_output, this)
    , m_reportFolder(LearnerStore::userFolder()) {
    setObjectName(QStringLiteral("learnflagWindow"));
    setWindowTitle(QString::fromUtf16(WindowTitle));
    setWindowIcon(
        QIcon(QPixmap::fromImage(vexilo::programIcon(QStringLiteral(":/icons/learnflag.xpm")))));

    // The menus while the pictures are being read, then the chart.
    createMenus();
    // Made without a parent: setWidget below hands the view to the scroll area, which owns it from
    // then on.
    auto* view = new ChartView(m_pictures);
    m_chart = view->chart();
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("chartScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidget(view);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_scrollArea);
    // The margins are half the selection's size around its centre, so the whole rectangle is
    // scrolled into sight and not just its middle: one 120 wide gets 60 on either side. The
    // chart's coordinates are first mapped to the view, the widget that the scroll area moves.
    connect(m_chart, &Chart::selectionMoved, this, [this, view](const QRect& rect) {
        const QPoint centre = m_chart->mapTo(view, rect.center());
        m_scrollArea->ensureVisible(centre.x(), centre.y(), rect.width() / 2, rect.height() / 2);
    });
    connect(m_chart, &Chart::zoomChanged, this, [this] { updateZoomActions(); });
    // No zoom change has been signalled yet, so the first state is set by hand. The actions from
    // createMenus and the chart must both exist by now.
    updateZoomActions();

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    if (const int unreadable = m_pictures.unreadableCount()) {
        // The folder is filled in last: a marker such as %2 within its name would otherwise be
        // taken for a place still to fill.
        m_pictureProblem =
            new QLabel(QStringLiteral("Nie udało się odczytać %1 z %2 plików z folderu %3")
                           .arg(unreadable)
                           .arg(vexilo::FlagCount)
                           .arg(QDir::toNativeSeparators(m_pictures.folder())));
        m_pictureProblem->setObjectName(QStringLiteral("pictureProblem"));
        QStringList reasons;
        // The tooltip gets one line for each unreadable picture, in the order of the flags'
        // numbers.
        for (int k = 1; k <= vexilo::FlagCount; ++k)
            if (!m_pictures.at(k).readable())
                reasons.append(m_pictures.at(k).error);
        m_pictureProblem->setToolTip(reasons.join(QLatin1Char('\n')));
        // A normal widget, not a permanent one: a passing message covers it
        // for its few seconds.
        statusBar()->addWidget(m_pictureProblem, 1);
    }

    m_chart->setFocus();
    // Room for eight flags side by side at the normal size, where the
    // screen has it.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    // At most nine tenths of the screen's free area, each dimension bounded by itself. With 1920 ×
    // 1040 free the limit is 1728 × 936, so a chart asking for 1800 × 700 opens at 1728 × 760, the
    // extra 60 in height included.
    const QSize room = where ? where->availableGeometry().size() * 9 / 10 : QSize(1200, 860);
    resize((m_chart->sizeHint() + QSize(24, 60)).boundedTo(room));
}

MainWindow::~MainWindow() = default;

bool MainWindow::savePdf(const QString& file, Material material, const DrawnTest& test) {
    return m_materials.savePdf(file, material, test);
}

bool MainWindow::printOn(QPagedPaintDevice& device, Material material, const DrawnTest& test) {
    return m_materials.printOn(device, material, test);
}

SeriesWindow* MainWindow::seriesWindow() const {
    return m_practice->seriesWindow();
}

// Runs before the chart is made: m_chart is still null here, so the slots may use it when they
// run, but nothing in this method may touch it or set them off.
void MainWindow::createMenus() {
    // Makes a menu item with an object name to find it by and its shortcuts, none by default; the
    // caller connects it.
    auto action = [this](QMenu* menu, const QString& text, const char* name,
                         const QList<QKeySequence>& keys = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        return a;
    };

    // Each document: to the printer and to a PDF file.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Plik"));
    // One row for each material, giving its print item and its PDF item; an empty key list means
    // no shortcut.
    const struct {
        Material material;
        const char16_t* print;
        const char* printName;
        const char16_t* save;
        const char* saveName;
        QList<QKeySequence> printKeys;
        QList<QKeySequence> saveKeys;
    } documents[] = {
        {Material::Chart,
         u"&Drukuj tablicę…",
         "printAction",
         u"Zapisz tablicę jako &PDF…",
         "savePdfAction",
         {QKeySequence::Print},
         {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {Material::Cards,
         u"Drukuj &fiszki…",
         "printCardsAction",
         u"Zapisz f&iszki jako PDF…",
         "saveCardsPdfAction",
         {},
         {}},
        {Material::Test,
         u"Drukuj &sprawdzian…",
         "printTestAction",
         u"Zapisz sp&rawdzian jako PDF…",
         "saveTestPdfAction",
         {},
         {}},
    };
    for (const auto& d : documents) {
        // The slots outlive this local table, so they capture a copy of the material and not a
        // reference to the row.
        const Material material = d.material;
        vexilo::connectGuarded(action(file, QString::fromUtf16(d.print), d.printName, d.printKeys),
                               &QAction::triggered, this,
                               [this, material] { m_materials.print(material); });
        vexilo::connectGuarded(action(file, QString::fromUtf16(d.save), d.saveName, d.saveKeys),
                               &QAction::triggered, this,
                               [this, material] { m_materials.savePdfAs(material); });
        file->addSeparator();
    }
    vexilo::connectGuarded(
        action(file, QStringLiteral("Raport k&lasy…"), "classReportAction"), &QAction::triggered,
        this, [this] {
            // After the press has returned (a press through the
            // accessibility bus gets its answer at once).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The queued call runs after the triggered slot has returned, outside whatever
                    // wraps that slot, so it is wrapped by itself.
                    vexilo::guarded([this] { createClassReport(m_reportFolder, m_output, this); });
                },
                Qt::QueuedConnection);
        });
    file->addSeparator();
    // The platform's list of quit keys may be empty or lack Ctrl+Q; it is added only when missing,
    // so that it is not listed twice.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    vexilo::connectGuarded(action(file, QStringLiteral("Za&kończ"), "quitAction", quitKeys),
                           &QAction::triggered, this, [this] { close(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Widok"));
    // On many keyboards plus is Shift with the equals key; Ctrl+= lets the zoom grow without
    // Shift.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    if (!zoomInKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)))
        zoomInKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    m_zoomIn = action(view, QStringLiteral("Po&większ"), "zoomInAction", zoomInKeys);
    m_zoomOut = action(view, QStringLiteral("Po&mniejsz"), "zoomOutAction",
                       QKeySequence::keyBindings(QKeySequence::ZoomOut));
    m_zoomReset = action(view, QStringLiteral("&Zwykły rozmiar"), "zoomResetAction",
                         {QKeySequence(Qt::CTRL | Qt::Key_0)});
    vexilo::connectGuarded(m_zoomIn, &QAction::triggered, this, [this] { m_chart->zoomIn(); });
    vexilo::connectGuarded(m_zoomOut, &QAction::triggered, this, [this] { m_chart->zoomOut(); });
    vexilo::connectGuarded(m_zoomReset, &QAction::triggered, this,
                           [this] { m_chart->setZoom(100); });
    view->addSeparator();
    m_hideNames = action(view, QStringLiteral("&Ukryj nazwy"), "hideNamesAction",
                         {QKeySequence(Qt::CTRL | Qt::Key_H)});
    m_hideNames->setCheckable(true);
    // The toggled signal, unlike triggered, also comes when code changes the check mark, so the
    // chart follows the mark however it was set.
    connect(m_hideNames, &QAction::toggled, this, [this](bool hidden) {
        vexilo::guarded([this, hidden] { m_chart->setNamesHidden(hidden); });
    });

    QMenu* drills = menuBar()->addMenu(QStringLiteral("Ćw&iczenia"));
    vexilo::connectGuarded(
        action(drills, QStringLiteral("&Znajdź flagę (findflag)"), "startFindflagAction"),
        &QAction::triggered, this, [this] { startTrainer(QStringLiteral("findflag")); });
    vexilo::connectGuarded(
        action(drills, QStringLiteral("&Nazwij flagę (nameflag)"), "startNameflagAction"),
        &QAction::triggered, this, [this] { startTrainer(QStringLiteral("nameflag")); });
    m_practice = new PracticeLauncher(m_pictures, this);
    m_practice->addActions(drills);
    // While a series runs the chart's names are out of sight (and the chart
    // out of reach: the series window is modal over it).
    connect(m_practice, &PracticeLauncher::seriesShown, this, [this](bool shown) {
        // As a series ends, names come back only if the menu does not hide them: with shown false
        // and "Ukryj nazwy" checked they stay hidden.
        vexilo::guarded(
            [this, shown] { m_chart->setNamesHidden(shown || m_hideNames->isChecked()); });
    });
    connect(m_practice, &PracticeLauncher::levelsChanged, this,
            [this](const QList<int>& levels) { m_chart->setLevels(levels); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    vexilo::connectGuarded(action(help, QStringLiteral("&O programie"), "aboutAction"),
                           &QAction::triggered, this, [this] { m_about.show(); });
}

// Must run after each change of zoom, or the items would offer steps the chart cannot take. The
// reset is offered at any zoom but 100.
void MainWindow::updateZoomActions() {
    m_zoomIn->setEnabled(m_chart->canZoomIn());
    m_zoomOut->setEnabled(m_chart->canZoomOut());
    m_zoomReset->setEnabled(m_chart->zoom() != 100);
}

// The file is checked before the start, so that a missing program and one that cannot be run each
// get a reason of their own; errors of the start itself come from QProcess.
bool MainWindow::startTrainer(const QString& program) {
    const QString file = QDir(m_trainerFolder).filePath(program);
    const QFileInfo info(file);
    QString reason;
    if (!info.exists()) {
        reason = QStringLiteral("nie ma pliku %1").arg(QDir::toNativeSeparators(file));
    } else if (!info.isFile() || !info.isExecutable()) {
        // A folder can carry the executable permission too, hence the separate test for a plain
        // file.
        reason = QStringLiteral("plik %1 nie jest programem").arg(QDir::toNativeSeparators(file));
    } else {
        QProcess process;
        process.setProgram(file);
        // Detached, the trainer lives on after this local QProcess and after learnflag itself.
        // True means that it was started, not that it ended well.
        if (process.startDetached()) {
            qCDebug(lcEvents, "start %s", qUtf8Printable(program));
            return true;
        }
        reason = process.errorString();
    }
    qCDebug(lcEvents, "start failed %s: %s", qUtf8Printable(program), qUtf8Printable(reason));
    vexilo::showErrorTitledProgram(
        QStringLiteral("Nie udało się uruchomić programu %1: %2.").arg(program, reason));
    return false;
}

// The menu's quit item calls close() and so comes through here as well, which keeps one order for
// both ways out: the practice is closed first, while the window still stands, and the program
// ended last.
void MainWindow::closeEvent(QCloseEvent* event) {
    // A series under way is recorded as far as it went; its answers are
    // written already.
    m_practice->close();
    event->accept();
    qCDebug(lcEvents, "exit");
    vexilo::endProgram();
}

} // namespace learnflag
