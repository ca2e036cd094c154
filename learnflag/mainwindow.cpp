#include "mainwindow.h"

#include "aboutwindow.h"
#include "chart.h"
#include "chartview.h"
#include "classreport.h"
#include "confusionsview.h"
#include "documentfile.h"
#include "documents.h"
#include "events.h"
#include "flagcatalogue.h"
#include "learnerdialog.h"
#include "learnerstore.h"
#include "likeness.h"
#include "messages.h"
#include "platform.h"
#include "programtitle.h"
#include "reportdialog.h"
#include "reportpages.h"
#include "serieswindow.h"
#include "testdialog.h"
#include "verdict.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace learnflag {

void useDesktopFont() {
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

namespace {

// How long a message of the status bar shows.
constexpr int StatusMessageMs = 5000;

// What the File menu and its dialogs call each document.
struct MaterialTexts {
    const char16_t* saveTitle; // the file dialog's title
    const char16_t* fileName;  // the name it proposes (the test's: testFileName())
    const char16_t* what;      // in "Nie udało się wydrukować ..."
};

const MaterialTexts& textsOf(Material material) {
    static constexpr MaterialTexts texts[] = {
        {u"Zapisz tablicę jako PDF", u"tablica-flag.pdf", u"tablicy flag"},
        {u"Zapisz fiszki jako PDF", u"fiszki-flag.pdf", u"fiszek"},
        {u"Zapisz sprawdzian jako PDF", nullptr, u"sprawdzianu"},
    };
    return texts[int(material)];
}

// The range of pages a printer's dialog chose.
PageRange rangeOf(const QPagedPaintDevice& device) {
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!printer || printer->printRange() != QPrinter::PageRange || printer->fromPage() < 1)
        return {};
    return {printer->fromPage(), printer->toPage()};
}

// "1 stronę", "2 strony", "5 stron", "22 strony", as in "dokument ma tylko ...".
QString pageCountText(int n) {
    const int tens = n % 100;
    const char* word = n == 1                                                   ? "stronę"
                       : n % 10 >= 2 && n % 10 <= 4 && (tens < 12 || tens > 14) ? "strony"
                                                                                : "stron";
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(word));
}

// The size a picture is first shown at: the chart's normal zoom on the
// main screen, where the window is first shown.
QSize startSize(QSize pictureSize) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return Chart::shownSize(pictureSize, Chart::pictureArea(100),
                            screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace

MainWindow::MainWindow(const vexilo::PictureFolder& folder)
    : m_pictures(folder, startSize)
    , m_trainerFolder(QCoreApplication::applicationDirPath())
    , m_pdfFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    , m_reportFolder(LearnerStore::userFolder()) {
    if (!QFileInfo(m_pdfFolder).isDir())
        m_pdfFolder = QDir::homePath();
    setObjectName(QStringLiteral("learnflagWindow"));
    setWindowTitle(QString::fromUtf16(WindowTitle));
    setWindowIcon(
        QIcon(QPixmap::fromImage(vexilo::programIcon(QStringLiteral(":/icons/learnflag.xpm")))));

    // The menus while the pictures are being read, then the chart.
    createMenus();
    auto* view = new ChartView(m_pictures);
    m_chart = view->chart();
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("chartScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidget(view);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_scrollArea);
    connect(m_chart, &Chart::selectionMoved, this, [this, view](const QRect& rect) {
        const QPoint centre = m_chart->mapTo(view, rect.center());
        m_scrollArea->ensureVisible(centre.x(), centre.y(), rect.width() / 2, rect.height() / 2);
    });
    connect(m_chart, &Chart::zoomChanged, this, [this] { updateZoomActions(); });
    updateZoomActions();

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    if (const int unreadable = m_pictures.unreadableCount()) {
        m_pictureProblem =
            new QLabel(QStringLiteral("Nie udało się odczytać %1 z %2 plików z folderu %3")
                           .arg(unreadable)
                           .arg(vexilo::FlagCount)
                           .arg(QDir::toNativeSeparators(m_pictures.folder())));
        m_pictureProblem->setObjectName(QStringLiteral("pictureProblem"));
        QStringList reasons;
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
    const QSize room = where ? where->availableGeometry().size() * 9 / 10 : QSize(1200, 860);
    resize((m_chart->sizeHint() + QSize(24, 60)).boundedTo(room));
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenus() {
    auto action = [this](QMenu* menu, const QString& text, const char* name,
                         const QList<QKeySequence>& keys = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        return a;
    };

    // Each document: to the printer and to a PDF file.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Plik"));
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
        const Material material = d.material;
        vexilo::connectGuarded(action(file, QString::fromUtf16(d.print), d.printName, d.printKeys),
                               &QAction::triggered, this, [this, material] { print(material); });
        vexilo::connectGuarded(action(file, QString::fromUtf16(d.save), d.saveName, d.saveKeys),
                               &QAction::triggered, this,
                               [this, material] { savePdfAs(material); });
        file->addSeparator();
    }
    vexilo::connectGuarded(action(file, QStringLiteral("Raport k&lasy…"), "classReportAction"),
                           &QAction::triggered, this, [this] { createClassReport(); });
    file->addSeparator();
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    vexilo::connectGuarded(action(file, QStringLiteral("Za&kończ"), "quitAction", quitKeys),
                           &QAction::triggered, this, [this] { close(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Widok"));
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
    createPracticeActions(drills);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    vexilo::connectGuarded(action(help, QStringLiteral("&O programie"), "aboutAction"),
                           &QAction::triggered, this, [this] { m_about.show(); });
}

void MainWindow::updateZoomActions() {
    m_zoomIn->setEnabled(m_chart->canZoomIn());
    m_zoomOut->setEnabled(m_chart->canZoomOut());
    m_zoomReset->setEnabled(m_chart->zoom() != 100);
}

bool MainWindow::prepare(Material material, DrawnTest& test) {
    if (material == Material::Test) {
        TestDialog dialog(m_testChoice, m_lastVariant, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        m_testChoice = dialog.choice();
        TestChoice drawn = m_testChoice;
        if (drawn.variant == 0)
            drawn.variant = newVariant();
        test = drawTest(drawn);
        m_lastVariant = test.variant;
        qCDebug(lcEvents, "test variant=%d count=%d", test.variant, int(test.places.size()));
    }
    if (material == Material::Chart)
        return true; // an empty frame where a picture is missing, as on screen
    const QList<int> missing = missingPictures(material, m_pictures, test);
    if (missing.isEmpty())
        return true;
    const QString what = QString::fromUtf16(textsOf(material).what);
    vexilo::showErrorReport(
        missing.size() == 1
            ? QStringLiteral("Nie można przygotować %1: nie da się odczytać obrazka %2.")
                  .arg(what, QDir::toNativeSeparators(m_pictures.at(missing.first()).file))
            : QStringLiteral("Nie można przygotować %1: nie da się odczytać %2 obrazków flag z "
                             "folderu %3.")
                  .arg(what)
                  .arg(missing.size())
                  .arg(QDir::toNativeSeparators(m_pictures.folder())));
    return false;
}

void MainWindow::print(Material material) {
    DrawnTest test;
    if (!prepare(material, test))
        return;
    const Document document = makeDocument(material, m_pictures, test);
    QPrinter printer(QPrinter::HighResolution);
    document.setUp(printer);
    printer.setDocName(document.title);
    QPrintDialog dialog(&printer, this);
    // The chart is one page; of the others, a class may want some pages
    // more often than others (the test) or again (the cards): the dialog
    // offers the document's pages, and no others.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, material != Material::Chart);
    dialog.setMinMax(1, document.pageCount(printer));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing to a file goes the way of Save as PDF, written aside and put
    // in place whole; the dialog has asked before replacing a file.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (rangeFits(printer, document, material))
            saveDocument(makeDocument(material, m_pictures, test, rangeOf(printer)),
                         printer.outputFileName());
        return;
    }
    printOn(printer, material, test);
}

bool MainWindow::printOn(QPagedPaintDevice& device, Material material, const DrawnTest& test) {
    const Document document = makeDocument(material, m_pictures, test, rangeOf(device));
    return rangeFits(device, document, material) &&
           printDocument(device, document, QString::fromUtf16(textsOf(material).what));
}

bool MainWindow::rangeFits(const QPagedPaintDevice& device, const Document& document,
                           Material material) {
    // The dialog's spin boxes keep to the document's pages; a list of
    // pages typed ("4" or "3-5") may not.
    const PageRange range = rangeOf(device);
    const int pages = document.pageCount(device);
    if (range.first <= pages)
        return true;
    vexilo::showErrorReport(
        QStringLiteral("Nie można wydrukować %1 od strony %2: dokument ma tylko %3.")
            .arg(QString::fromUtf16(textsOf(material).what))
            .arg(range.first)
            .arg(pageCountText(pages)));
    return false;
}

bool MainWindow::printDocument(QPagedPaintDevice& device, const Document& document,
                               const QString& what) {
    // A printer that took the pages but failed to pass them on says so in
    // its state; one that could not be opened takes no page at all.
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!document.paint(device) || (printer && printer->printerState() == QPrinter::Error)) {
        vexilo::showErrorReport(
            printer && !printer->printerName().isEmpty()
                ? QStringLiteral("Nie udało się wydrukować %1: drukarka %2 nie przyjęła "
                                 "dokumentu.")
                      .arg(what, printer->printerName())
                : QStringLiteral("Nie udało się wydrukować %1: drukarka nie przyjęła dokumentu.")
                      .arg(what));
        return false;
    }
    qCDebug(lcEvents, "printed");
    if (printer && !printer->printerName().isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Wysłano do drukarki %1").arg(printer->printerName()), StatusMessageMs);
    return true;
}

void MainWindow::savePdfAs(Material material) {
    DrawnTest test;
    if (!prepare(material, test))
        return;
    const MaterialTexts& texts = textsOf(material);
    // The variant names the test's file, as the command line under its key
    // has it.
    const QString name = material == Material::Test ? testFileName(test.variant)
                                                    : QString::fromUtf16(texts.fileName);
    const QString file = choosePdfFile(QString::fromUtf16(texts.saveTitle), name);
    if (!file.isEmpty())
        savePdf(file, material, test);
}

QString MainWindow::choosePdfFile(const QString& title, const QString& proposed) {
    QFileDialog dialog(this, title, m_pdfFolder, QStringLiteral("Dokumenty PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    m_pdfFolder = QFileInfo(chosen).absolutePath();
    // The dialog adds ".pdf" only to a name without any ending, and asks
    // before replacing the file it names. A name with another ending
    // ("flagi.v2") gets ".pdf" here, so the question about replacing that
    // file is asked here.
    QString file = chosen;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        file += QLatin1String(".pdf");
        if (QFileInfo::exists(file) &&
            !vexilo::askYesNo(QStringLiteral("Plik %1 już istnieje.\nCzy zastąpić go nowym?")
                                  .arg(QDir::toNativeSeparators(file))))
            return {};
    }
    return file;
}

void MainWindow::createClassReport() {
    ReportDialog dialog(m_reportFolder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ClassReport report = makeClassReport(dialog.sources(), QDate::currentDate());
    qCDebug(lcEvents, "report learners=%d unreadable=%d", int(report.learners.size()),
            int(report.unreadable.size()));
    if (report.learners.isEmpty()) {
        // The files could have changed since the dialog counted them.
        vexilo::showErrorReport(
            QStringLiteral("Nie można przygotować raportu klasy: żadnego z wybranych plików nie "
                           "da się odczytać jako pliku postępów."));
        return;
    }
    const Document document = makeReportDocument(report);
    if (dialog.output() == ReportDialog::Output::Pdf) {
        const QString file = choosePdfFile(
            QStringLiteral("Zapisz raport klasy jako PDF"),
            QStringLiteral("raport-klasy-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
        if (!file.isEmpty())
            saveDocument(document, file);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    document.setUp(printer);
    printer.setDocName(document.title);
    QPrintDialog printDialog(&printer, this);
    printDialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (printDialog.exec() != QDialog::Accepted)
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        saveDocument(document, printer.outputFileName());
        return;
    }
    printDocument(printer, document, QStringLiteral("raportu klasy"));
}

bool MainWindow::savePdf(const QString& file, Material material, const DrawnTest& test) {
    return saveDocument(makeDocument(material, m_pictures, test), file);
}

bool MainWindow::saveDocument(const Document& document, const QString& file) {
    const QString reason = writePdf(document, file);
    if (reason.isEmpty()) {
        qCDebug(lcEvents, "pdf saved %s", qUtf8Printable(file));
        statusBar()->showMessage(
            QStringLiteral("Zapisano w pliku %1").arg(QDir::toNativeSeparators(file)),
            StatusMessageMs);
        return true;
    }
    qCDebug(lcEvents, "pdf failed %s", qUtf8Printable(file));
    vexilo::showErrorReport(QStringLiteral("Nie udało się zapisać pliku %1: %2.")
                                .arg(QDir::toNativeSeparators(file), reason));
    return false;
}

bool MainWindow::startTrainer(const QString& program) {
    const QString file = QDir(m_trainerFolder).filePath(program);
    const QFileInfo info(file);
    QString reason;
    if (!info.exists()) {
        reason = QStringLiteral("nie ma pliku %1").arg(QDir::toNativeSeparators(file));
    } else if (!info.isFile() || !info.isExecutable()) {
        reason = QStringLiteral("plik %1 nie jest programem").arg(QDir::toNativeSeparators(file));
    } else {
        QProcess process;
        process.setProgram(file);
        if (process.startDetached()) {
            qCDebug(lcEvents, "start %s", qUtf8Printable(program));
            return true;
        }
        reason = process.errorString();
    }
    qCDebug(lcEvents, "start failed %s: %s", qUtf8Printable(program), qUtf8Printable(reason));
    vexilo::showErrorReport(
        QStringLiteral("Nie udało się uruchomić programu %1: %2.").arg(program, reason));
    return false;
}

void MainWindow::createPracticeActions(QMenu* menu) {
    // Before the trainers: the practice that remembers comes first.
    QAction* before = menu->actions().value(0);
    auto* practice = new QAction(QStringLiteral("&Powtórki"), this);
    practice->setObjectName(QStringLiteral("practiceAction"));
    practice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    practice->setToolTip(QStringLiteral("Ćwicz flagi, które trzeba powtórzyć"));
    vexilo::connectGuarded(practice, &QAction::triggered, this, [this] { startPractice(); });
    auto* confusions = new QAction(QStringLiteral("&Twoje pomyłki"), this);
    confusions->setObjectName(QStringLiteral("confusionsAction"));
    confusions->setToolTip(QStringLiteral("Flagi, które mylisz"));
    vexilo::connectGuarded(confusions, &QAction::triggered, this, [this] { showConfusions(); });
    menu->insertAction(before, practice);
    menu->insertAction(before, confusions);
    menu->insertSeparator(before);

    // The way in that a first-time user sees.
    QToolBar* bar = addToolBar(QStringLiteral("Ćwiczenia"));
    bar->setObjectName(QStringLiteral("practiceBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(practice);
    bar->addAction(confusions);
}

namespace {

// Where the series length is kept for next time.
constexpr char SeriesLengthKey[] = "practice/seriesLength";

// learnflag's settings: $XDG_CONFIG_HOME/vexilo/learnflag.ini.
int keptSeriesLength() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vexilo"),
                             QStringLiteral("learnflag"));
    return std::clamp(settings.value(QLatin1String(SeriesLengthKey), DefaultSeriesLength).toInt(),
                      MinSeriesLength, MaxSeriesLength);
}

void keepSeriesLength(int length) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vexilo"),
                       QStringLiteral("learnflag"));
    settings.setValue(QLatin1String(SeriesLengthKey), length);
}

} // namespace

std::optional<Progress> MainWindow::chooseLearner() {
    LearnerStore store = LearnerStore::forUser();
    // The last learner is proposed even when their file cannot be read
    // now: going on tells them why, and offers to start afresh.
    const QString last = m_learner.isEmpty() ? store.lastLearner() : m_learner;
    QStringList known = store.learners();
    if (!last.isEmpty() && !known.contains(last))
        known.append(last);
    LearnerDialog dialog(known, last, keptSeriesLength(), this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString learner = LearnerStore::normalisedName(dialog.learner());
    keepSeriesLength(dialog.seriesLength());
    store.setLastLearner(learner);
    qCDebug(lcEvents, "learner %s", qUtf8Printable(learner));

    LearnerStore::Result read = store.load(learner);
    if (read.status == LearnerStore::Status::NotAFile ||
        read.status == LearnerStore::Status::Unreadable) {
        // Nothing to set aside: what stands there is not learnflag's to move.
        vexilo::showErrorReport(read.message);
        return std::nullopt;
    }
    if (!read.ok()) {
        // Never written over unasked: the learner starts afresh only by
        // saying so, and the old file is set aside, not lost.
        QMessageBox box(QMessageBox::Warning, vexilo::programTitle(),
                        read.message + QStringLiteral("\n\nMożna zacząć od nowa: obecny plik "
                                                      "zostanie odłożony pod inną nazwą."),
                        QMessageBox::NoButton, this);
        QPushButton* afresh =
            box.addButton(QStringLiteral("Zacznij od &nowa"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        qCDebug(lcEvents, "message \"%s\" \"%s\"", qUtf8Printable(box.windowTitle()),
                qUtf8Printable(box.text()));
        box.exec();
        qCDebug(lcEvents, "message closed");
        if (box.clickedButton() != afresh)
            return std::nullopt;
        // Set aside only when it is still the file the learner was told of:
        // another window may have set it aside or started afresh meanwhile.
        const LearnerStore::Result setAside = store.startAfresh(learner, read.digest);
        if (!setAside.ok()) {
            vexilo::showErrorReport(setAside.message);
            return std::nullopt;
        }
        if (!setAside.message.isEmpty())
            vexilo::showMessage(setAside.message);
        read = store.load(learner);
        if (!read.ok()) {
            vexilo::showErrorReport(read.message);
            return std::nullopt;
        }
    }
    m_learner = learner;
    showLevels(read.progress);
    return read.progress;
}

void MainWindow::showLevels(const Progress& progress) {
    QList<int> levels;
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        levels.append(progress.box(k));
    m_chart->setLevels(levels);
}

void MainWindow::startPractice() {
    if (m_seriesWindow && m_seriesWindow->isVisible() && !m_seriesWindow->atEnd()) {
        m_seriesWindow->raise();
        m_seriesWindow->activateWindow();
        return;
    }
    const std::optional<Progress> progress = chooseLearner();
    if (!progress)
        return;
    if (!m_likeness)
        m_likeness = std::make_unique<Likeness>(Likeness::fromPictures(m_pictures));
    if (!m_seriesWindow) {
        m_seriesWindow = new SeriesWindow(m_pictures, *m_likeness, LearnerStore::forUser(),
                                          std::make_unique<vexilo::StdRandomSource>(), this);
        // Ctrl+Q ends the program from the series window too.
        if (auto* quit = findChild<QAction*>(QStringLiteral("quitAction")))
            m_seriesWindow->addAction(quit);
        connect(m_seriesWindow, &SeriesWindow::progressChanged, this,
                [this](const Progress& progress) {
                    if (progress.learner == m_learner)
                        showLevels(progress);
                });
    }
    m_seriesWindow->start(*progress, keptSeriesLength());
    if (!m_seriesWindow->isVisible()) {
        // Over the chart, in the middle of it.
        m_seriesWindow->adjustSize();
        QRect place(QPoint(), m_seriesWindow->size());
        place.moveCenter(geometry().center());
        if (const QScreen* where = screen()) {
            const QRect room = where->availableGeometry();
            place.moveLeft(
                std::max(room.left(), std::min(place.left(), room.right() - place.width())));
            place.moveTop(
                std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
        }
        m_seriesWindow->move(place.topLeft());
    }
    m_seriesWindow->show();
    m_seriesWindow->raise();
    m_seriesWindow->activateWindow();
}

void MainWindow::showConfusions() {
    Progress progress;
    if (m_learner.isEmpty()) {
        const std::optional<Progress> chosen = chooseLearner();
        if (!chosen)
            return;
        progress = *chosen;
    } else {
        const LearnerStore::Result read = LearnerStore::forUser().load(m_learner);
        if (!read.ok()) {
            vexilo::showErrorReport(read.message);
            return;
        }
        progress = read.progress;
        showLevels(progress);
    }
    ConfusionsView view(progress.learner, confusionsOf(progress), m_pictures, this);
    view.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A series under way is recorded as far as it went; its answers are
    // written already.
    if (m_seriesWindow)
        m_seriesWindow->close();
    event->accept();
    qCDebug(lcEvents, "exit");
    vexilo::endProgram();
}

} // namespace learnflag
