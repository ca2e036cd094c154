#include "aboutwindow.h"
#include "badpictures.h"
#include "bmpfixture.h"
#include "chart.h"
#include "chartpage.h"
#include "chartpictures.h"
#include "chartview.h"
#include "controls.h"
#include "documents.h"
#include "flagcatalogue.h"
#include "learnerstore.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "picturefolder.h"
#include "reportdialog.h"
#include "testdialog.h"
#include "testpages.h"
#include "verdict.h"
#include "widgettest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <optional>

using namespace vexilo;
using learnflag::Chart;
using learnflag::FlagGroup;
using learnflag::FlagGroups;
using learnflag::LearnerStore;
using learnflag::MainWindow;
using learnflag::Material;
using learnflag::ReportDialog;
using learnflag::TestDialog;
using widgettest::BoxCloser;
using widgettest::colourOf;
using widgettest::EventLog;
using widgettest::near;
using widgettest::writePictures;

namespace {

// The folder of a data folder's pictures.
QString natoFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("nato!"));
}

// Runs a program to its end; its standard output, or nothing when it could
// not be run or failed.
std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// learnflag as its main() puts it together, with a picture folder of the
// test's own.
struct Program {
    explicit Program(const QString& dataFolder)
        : mainWindow(PictureFolder(dataFolder))
        , aboutWindow(LearnFlagAbout) {
        mainWindow.setAboutWindow(&aboutWindow);
    }
    bool start(QSize size = QSize(1000, 800)) {
        mainWindow.resize(size);
        mainWindow.show();
        mainWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mainWindow);
    }
    Chart* chart() const { return mainWindow.chart(); }
    QAction* action(const char* name) const {
        return mainWindow.findChild<QAction*>(QLatin1String(name));
    }
    // A click in the middle of place k's picture.
    void click(int k) const {
        QTest::mouseClick(chart(), Qt::LeftButton, {}, chart()->pictureRect(k).center());
    }
    QStringList shownNames() const {
        QStringList names;
        for (int k = 1; k <= FlagCount; ++k)
            names.append(chart()->shownName(k));
        return names;
    }

    MainWindow mainWindow;
    AboutWindow aboutWindow;
};

// The names of all places in reading order, as findflag shows them.
QStringList allNames() {
    QStringList names;
    for (int k = 1; k <= FlagCount; ++k)
        names.append(entryByNameIndex(k).displayName());
    return names;
}

// Prints through the print dialog into a file: the dialog's file printer
// chosen, the file's name typed, then accepted as its Print button does.
// False when the dialog did not show.
bool printToFileThroughDialog(QAction* printAction, const QString& file) {
    QTimer answer;
    bool asked = false;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || asked)
            return;
        asked = true;
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !name) {
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1); // the file printer
        name->setText(file);
        dialog->accept();
    });
    answer.start(5);
    printAction->trigger();
    return asked;
}

// Answers the dialogs (but message boxes) that open while it lives, one
// answer each, in turn; a dialog beyond the answers is cancelled. An answer
// must close its dialog. seen has the titles of all that opened.
class DialogAnswers {
public:
    using Answer = std::function<void(QDialog*)>;
    explicit DialogAnswers(QList<Answer> answers)
        : m_answers(std::move(answers)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    QStringList seen;

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog) || !dialog->isVisible() ||
            dialog == m_last)
            return;
        m_last = dialog;
        seen.append(dialog->windowTitle());
        if (m_answers.isEmpty())
            dialog->reject();
        else
            m_answers.takeFirst()(dialog);
    }

    QList<Answer> m_answers;
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// A file dialog's answer: file chosen, as its Save button does.
DialogAnswers::Answer saveAs(const QString& file) {
    return [file](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->setDirectory(QFileInfo(file).absolutePath());
            files->selectFile(QFileInfo(file).fileName());
        }
        dialog->accept();
    };
}

// The text of a PDF file's pages first..last.
QString pdfText(const QString& file, int first = 1, int last = 0) {
    QStringList arguments{QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments + QStringList{file, QStringLiteral("-")})
        .value_or(QString());
}

int pdfPages(const QString& file) {
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The files that the program holds open inside the folder, deleted ones too.
QStringList filesOpenIn(const QString& folder) {
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder + QLatin1Char('/')))
            open.append(target);
    }
    return open;
}

} // namespace

// learnflag on the offscreen platform: its chart, self-test, zoom,
// accessibility, PDF and printing, the start of the trainers and bad
// pictures.
class TestLearnFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowSettings();
    void actions_data();
    void actions();
    void chartOrder();
    void groups_data();
    void groups();
    void reflow_data();
    void reflow();
    void zoom();
    void sharpPictures();
    void hideAndReveal();
    void keys_data();
    void keys();
    void accessibleTree();
    void pdf();
    void pdfThroughDialog_data();
    void pdfThroughDialog();
    void printToFile();
    void fullDisk();
    void pdfUnwritable_data();
    void pdfUnwritable();
    void startTrainer_data();
    void startTrainer();
    void aboutWindow();
    void aboutWindowMadeWhenAsked();
    void closing();
    void badPictures();
    void fileMenu();
    void testDialog_data();
    void testDialog();
    void testThroughTheMenu();
    void pagesOnAPrinter_data();
    void pagesOnAPrinter();
    void pagesPastTheDocument_data();
    void pagesPastTheDocument();
    void printDialogOffersTheDocumentsPages_data();
    void printDialogOffersTheDocumentsPages();
    void printDialogInPolish();
    void missingPictures_data();
    void missingPictures();
    void classReportDialog();
    void classReportThroughTheMenu();

private:
    QTemporaryDir m_data;
    int m_ends = 0;
};

void TestLearnFlag::initTestCase() {
    widgettest::initPlatform();
    learnflag::useDesktopFont();
    QVERIFY(m_data.isValid());
    QVERIFY(writePictures(m_data.path()));
}

void TestLearnFlag::init() {
    m_ends = 0;
    setProgramEnd([this] { ++m_ends; });
}

void TestLearnFlag::cleanup() {
    setProgramEnd([] {});
}

void TestLearnFlag::windowSettings() {
    EventLog log;
    Program program(m_data.path());
    MainWindow& window = program.mainWindow;
    QCOMPARE(window.windowTitle(), QString::fromUtf8("Vexilo – tablica flag"));
    QCOMPARE(window.objectName(), QStringLiteral("learnflagWindow"));
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("statusBar"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(program.chart()->objectName(), QStringLiteral("chart"));
    QCOMPARE(window.findChild<Chart*>(QStringLiteral("chart")), program.chart());
    QVERIFY(!window.pictureProblem()); // every picture read
    QCOMPARE(log.lines, QStringList{QStringLiteral("chart pictures=32 unreadable=0")});

    QVERIFY(program.start());
    QCOMPARE(QApplication::focusWidget(), program.chart());
}

void TestLearnFlag::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key"); // one of its shortcuts; empty: none
    const QKeySequence none;
    QTest::newRow("print") << "printAction"
                           << "&Plik" << QString::fromUtf8("&Drukuj tablicę…")
                           << QKeySequence(QKeySequence::Print);
    QTest::newRow("pdf") << "savePdfAction"
                         << "&Plik" << QString::fromUtf8("Zapisz tablicę jako &PDF…")
                         << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("print cards") << "printCardsAction"
                                 << "&Plik" << QString::fromUtf8("Drukuj &fiszki…") << none;
    QTest::newRow("cards pdf") << "saveCardsPdfAction"
                               << "&Plik" << QString::fromUtf8("Zapisz f&iszki jako PDF…") << none;
    QTest::newRow("print test") << "printTestAction"
                                << "&Plik" << QString::fromUtf8("Drukuj &sprawdzian…") << none;
    QTest::newRow("test pdf") << "saveTestPdfAction"
                              << "&Plik" << QString::fromUtf8("Zapisz sp&rawdzian jako PDF…")
                              << none;
    QTest::newRow("quit") << "quitAction"
                          << "&Plik" << QString::fromUtf8("Za&kończ")
                          << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("zoom in") << "zoomInAction"
                             << "&Widok" << QString::fromUtf8("Po&większ")
                             << QKeySequence(Qt::CTRL | Qt::Key_Plus);
    QTest::newRow("zoom in, =") << "zoomInAction"
                                << "&Widok" << QString::fromUtf8("Po&większ")
                                << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    QTest::newRow("zoom out") << "zoomOutAction"
                              << "&Widok"
                              << "Po&mniejsz" << QKeySequence(Qt::CTRL | Qt::Key_Minus);
    QTest::newRow("zoom reset") << "zoomResetAction"
                                << "&Widok" << QString::fromUtf8("&Zwykły rozmiar")
                                << QKeySequence(Qt::CTRL | Qt::Key_0);
    QTest::newRow("hide names") << "hideNamesAction"
                                << "&Widok"
                                << "&Ukryj nazwy" << QKeySequence(Qt::CTRL | Qt::Key_H);
    QTest::newRow("findflag") << "startFindflagAction" << QString::fromUtf8("Ćw&iczenia")
                              << QString::fromUtf8("&Znajdź flagę (findflag)") << none;
    QTest::newRow("nameflag") << "startNameflagAction" << QString::fromUtf8("Ćw&iczenia")
                              << QString::fromUtf8("&Nazwij flagę (nameflag)") << none;
    QTest::newRow("about") << "aboutAction"
                           << "Pomo&c"
                           << "&O programie" << none;
}

void TestLearnFlag::actions() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    Program program(m_data.path());
    QAction* action = program.mainWindow.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isCheckable(), name == QLatin1String("hideNamesAction"));
    if (key.isEmpty())
        QVERIFY(action->shortcuts().isEmpty());
    else
        QVERIFY2(action->shortcuts().contains(key), qPrintable(key.toString()));
    // In its menu on the menu bar.
    const QList<QObject*> menus = action->associatedObjects();
    QVERIFY(std::any_of(menus.begin(), menus.end(), [&](QObject* o) {
        auto* m = qobject_cast<QMenu*>(o);
        return m && m->title() == menu &&
               program.mainWindow.menuBar()->actions().contains(m->menuAction());
    }));
}

void TestLearnFlag::chartOrder() {
    Program program(m_data.path());
    QVERIFY(program.start());
    // nameflag's answer buttons: numerals, substitutes, special flags.
    const QStringList expected = {
        "1 (ONE)",          "2 (TWO)",     "3 (THREE)",      "4 (FOUR)",
        "5 (FIVE)",         "6 (SIX)",     "7 (SEVEN)",      "8 (EIGHT)",
        "9 (NINE)",         "0 (ZERO)",    "1 ZASTĘPCZA",    "2 ZASTĘPCZA",
        "3 ZASTĘPCZA",      "4 ZASTĘPCZA", "CODE or ANSWER", "SCREEN",
        "CORPEN",           "DESIGNATION", "DIVISION",       "EMERGENCY",
        "GROUP / FLOTILLA", "FORMATION",   "INTERROGATIVE",  "NEGATIVE",
        "PREPARATIVE",      "PORT",        "SPEED",          "SQUADRON",
        "STARBOARD",        "STATION",     "SUBDIVISION",    "TURN"};
    QCOMPARE(program.shownNames(), expected);
    // Each place shows its own flag's picture.
    const QImage shot = program.chart()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (int k = 1; k <= FlagCount; ++k) {
        const QPoint centre = program.chart()->pictureRect(k).center();
        QVERIFY2(near(shot.pixelColor((QPointF(centre) * ratio).toPoint()), colourOf(k), 2),
                 qPrintable(QString::number(k)));
    }
}

void TestLearnFlag::groups_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("numerals") << 0 << "Proporce cyfrowe" << 1 << 10;
    QTest::newRow("substitutes") << 1 << QString::fromUtf8("Proporce zastępcze") << 11 << 14;
    QTest::newRow("special flags") << 2 << "Flagi specjalne" << 15 << 32;
}

void TestLearnFlag::groups() {
    QFETCH(int, group);
    QFETCH(QString, heading);
    QFETCH(int, first);
    QFETCH(int, last);
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(QString::fromUtf16(learnflag::ChartGroups.at(group).heading), heading);
    // The group's flags lie under its heading and above the next one; its
    // first flag starts a row at the heading's left.
    const QRect top = chart->headingRect(group);
    const int bottom = group < 2 ? chart->headingRect(group + 1).top() : chart->height();
    for (int k = first; k <= last; ++k) {
        QVERIFY(chart->cellRect(k).top() > top.bottom());
        QVERIFY(chart->cellRect(k).bottom() < bottom);
    }
    QCOMPARE(chart->cellRect(first).left(), top.left());
    // The heading is a label of its own in its place, over the chart.
    auto* view = qobject_cast<learnflag::ChartView*>(program.mainWindow.scrollArea()->widget());
    QVERIFY(view);
    QCOMPARE(view->chart(), chart);
    QLabel* label = view->heading(group);
    QCOMPARE(label->text(), heading);
    QVERIFY(label->isVisible());
    QCOMPARE(QRect(chart->mapFrom(view, label->pos()), label->size()), top);
    QVERIFY(label->font().bold());
    QVERIFY(label->font().pointSizeF() > chart->font().pointSizeF());
    // The heading is drawn: something dark at its left.
    const QImage shot = view->grab(QRect(chart->mapTo(view, top.topLeft()), top.size())).toImage();
    bool ink = false;
    for (int x = 0; x < shot.width() / 2 && !ink; ++x)
        for (int y = 0; y < shot.height() && !ink; ++y)
            ink = shot.pixelColor(x, y).lightness() < 128;
    QVERIFY(ink);
}

void TestLearnFlag::reflow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("horizontalScroll");
    QTest::newRow("wide") << 1400 << false;
    QTest::newRow("normal") << 1000 << false;
    QTest::newRow("narrow") << 500 << false;
    QTest::newRow("narrower than one flag") << 120 << true;
}

void TestLearnFlag::reflow() {
    QFETCH(int, width);
    QFETCH(bool, horizontalScroll);
    Program program(m_data.path());
    QVERIFY(program.start(QSize(width, 600)));
    Chart* chart = program.chart();
    QScrollArea* area = program.mainWindow.scrollArea();
    QTRY_COMPARE(chart->width() > area->viewport()->width(), horizontalScroll);
    if (!horizontalScroll)
        QCOMPARE(chart->width(), area->viewport()->width());
    // Every flag inside the chart, none overlapping the next, in rows read
    // left to right and top to bottom, as many to a row as fit.
    const int columns = chart->columns();
    QVERIFY(columns >= 1);
    int widest = 0;
    for (int k = 1; k <= FlagCount; ++k) {
        const QRect cell = chart->cellRect(k);
        QVERIFY(chart->rect().contains(cell));
        widest = std::max(widest, cell.right());
        if (k > 1) {
            const QRect before = chart->cellRect(k - 1);
            QVERIFY(cell.top() > before.bottom() ||
                    (cell.top() == before.top() && cell.left() > before.right()));
        }
    }
    QCOMPARE(chart->cellRect(columns).top(), chart->cellRect(1).top()); // a full first row
    if (columns < 10)
        QVERIFY(chart->cellRect(columns + 1).top() > chart->cellRect(1).bottom());
    if (columns > 1 && columns < 10) {
        // Another column would not have fitted.
        const int step = chart->cellRect(2).left() - chart->cellRect(1).left();
        QVERIFY(widest + step >= chart->width() - 12);
    }
    // The whole chart can be scrolled to: it is as high as its rows.
    QCOMPARE(chart->height(), chart->heightForWidth(chart->width()));
    QVERIFY(chart->cellRect(32).bottom() < chart->height());

    // Resizing the window reflows the rows.
    const int before = columns;
    program.mainWindow.resize(width + 400, 600);
    QTRY_VERIFY(chart->columns() > before || before >= 8);
}

void TestLearnFlag::zoom() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(chart->zoom(), 100);
    const int normal = chart->pictureRect(1).width();
    QCOMPARE(normal, learnflag::NormalPictureWidth);
    // The pictures keep their files' proportions (69 x 48).
    QCOMPARE(chart->pictureRect(1).height(), qRound(normal * 48.0 / 69));

    QTest::keyClick(chart, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 125);
    QCOMPARE(chart->pictureRect(1).width(), qRound(normal * 1.25));
    QTest::keyClick(chart, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 150);
    QTest::keyClick(chart, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 100);
    QCOMPARE(chart->pictureRect(1).width(), normal);
    QTest::keyClick(chart, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 80);
    QCOMPARE(chart->pictureRect(1).width(), qRound(normal * 0.8));

    // Down to the smallest step and up to the largest, where the action
    // that would go further is off.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(chart, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 50);
    QVERIFY(!program.action("zoomOutAction")->isEnabled());
    QVERIFY(program.action("zoomInAction")->isEnabled());
    for (int i = 0; i < 12; ++i)
        program.action("zoomInAction")->trigger();
    QCOMPARE(chart->zoom(), 300);
    QCOMPARE(chart->pictureRect(1).width(), normal * 3);
    QVERIFY(!program.action("zoomInAction")->isEnabled());
    // The picture as drawn is stretched to its new size.
    QCOMPARE(chart->shownPicture(1).deviceIndependentSize().toSize(), chart->pictureRect(1).size());
    QTRY_VERIFY(program.mainWindow.scrollArea()->verticalScrollBar()->maximum() > 0);

    QCOMPARE(log.lines.filter(QStringLiteral("zoom ")),
             (QStringList{"zoom 125", "zoom 150", "zoom 100", "zoom 80", "zoom 67", "zoom 50",
                          "zoom 67", "zoom 80", "zoom 100", "zoom 125", "zoom 150", "zoom 200",
                          "zoom 250", "zoom 300"}));
}

void TestLearnFlag::sharpPictures() {
    // At scale 2 or 1.5 (test_learnflag_scaled..., through
    // VEXILO_TEST_SCALE_FACTOR) the pictures are stretched to that many
    // times their size in pixels; at 1 to their size.
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    const qreal ratio = chart->devicePixelRatioF();
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    for (int k : {1, 11, 32}) {
        const QPixmap shown = chart->shownPicture(k);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), (QSizeF(chart->pictureRect(k).size()) * ratio).toSize());
    }
    // Drawn pixel for pixel: the picture's colour right up to its edges.
    const QImage shot = chart->grab().toImage();
    const QRect picture = chart->pictureRect(5);
    const QRect inDevice((QPointF(picture.topLeft()) * ratio).toPoint(),
                         chart->shownPicture(5).size());
    QVERIFY(widgettest::allPixels(shot.copy(inDevice), colourOf(5).rgb()));
}

void TestLearnFlag::hideAndReveal() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(program.shownNames(), allNames());
    // A click selects a flag but reveals nothing while the names show.
    program.click(7);
    QCOMPARE(chart->selected(), 7);
    QCOMPARE(program.shownNames(), allNames());

    QTest::keyClick(&program.mainWindow, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(program.action("hideNamesAction")->isChecked());
    QVERIFY(chart->namesHidden());
    QCOMPARE(program.shownNames(), QStringList(FlagCount, QStringLiteral("?")));

    // By mouse: a click reveals, a second one conceals.
    program.click(5);
    QCOMPARE(chart->selected(), 5);
    QCOMPARE(chart->shownName(5), QStringLiteral("5 (FIVE)"));
    QCOMPARE(program.shownNames().count(QStringLiteral("?")), FlagCount - 1);
    program.click(20);
    QCOMPARE(chart->shownName(20), QStringLiteral("EMERGENCY"));
    program.click(5);
    QCOMPARE(chart->shownName(5), QStringLiteral("?"));
    // By keys: Enter and Space on the selected flag.
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->selected(), 6);
    QTest::keyClick(chart, Qt::Key_Return);
    QCOMPARE(chart->shownName(6), QStringLiteral("6 (SIX)"));
    QTest::keyClick(chart, Qt::Key_Space);
    QCOMPARE(chart->shownName(6), QStringLiteral("?"));
    QTest::keyClick(chart, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(chart->shownName(6), QStringLiteral("6 (SIX)"));
    // A click beside the flags changes nothing.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(chart->selected(), 6);

    // What is drawn under a hidden flag is not its name: the strip under
    // flag 5 now looks the same as under every other hidden flag.
    const QImage shot = chart->grab().toImage();
    QCOMPARE(shot.copy(chart->nameRect(5)), shot.copy(chart->nameRect(4)));
    QVERIFY(shot.copy(chart->nameRect(20)) != shot.copy(chart->nameRect(4)));

    // Showing the names and hiding them again leaves nothing revealed.
    QTest::keyClick(&program.mainWindow, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(program.shownNames(), allNames());
    program.action("hideNamesAction")->trigger();
    QCOMPARE(program.shownNames(), QStringList(FlagCount, QStringLiteral("?")));

    QCOMPARE(log.lines.mid(1),
             (QStringList{"names hidden", "reveal 5", "reveal 20", "conceal 5", "reveal 6",
                          "conceal 6", "reveal 6", "names shown", "names hidden"}));
}

void TestLearnFlag::keys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // 0: the flag under "from", in the next row
    QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("right into the next group") << 10 << int(Qt::Key_Right) << 11;
    QTest::newRow("right at the end") << 32 << int(Qt::Key_Right) << 32;
    QTest::newRow("left") << 15 << int(Qt::Key_Left) << 14;
    QTest::newRow("left at the start") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("home") << 20 << int(Qt::Key_Home) << 1;
    QTest::newRow("end") << 3 << int(Qt::Key_End) << 32;
    QTest::newRow("down") << 15 << int(Qt::Key_Down) << 0;
    QTest::newRow("down at the end") << 32 << int(Qt::Key_Down) << 32;
    QTest::newRow("up at the start") << 2 << int(Qt::Key_Up) << 2;
}

void TestLearnFlag::keys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Program program(m_data.path());
    QVERIFY(program.start(QSize(700, 400))); // a few columns, more rows than fit
    Chart* chart = program.chart();
    const int columns = chart->columns();
    QVERIFY(columns >= 2 && columns < 10);
    if (to == 0)
        to = from + columns; // special flags: a full row below
    chart->setSelected(from);
    QTest::keyClick(chart, Qt::Key(key));
    QCOMPARE(chart->selected(), to);
    // Up goes back where down came from.
    if (key == Qt::Key_Down && to != from) {
        QTest::keyClick(chart, Qt::Key_Up);
        QCOMPARE(chart->selected(), from);
        QTest::keyClick(chart, Qt::Key_Down);
    }
    // The selected flag is scrolled into view and framed.
    const QWidget* viewport = program.mainWindow.scrollArea()->viewport();
    const QRect seen(chart->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    QTRY_VERIFY(seen.contains(chart->cellRect(to)));
    const QImage shot = chart->grab().toImage();
    const QRect frame = chart->cellRect(to).adjusted(-3, -3, 3, 3);
    QCOMPARE(shot.pixelColor(frame.left(), frame.center().y()),
             chart->palette().color(QPalette::Highlight));
}

void TestLearnFlag::accessibleTree() {
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(chart);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), FlagCount);
    auto names = [list] {
        QStringList n;
        for (int i = 0; i < list->childCount(); ++i)
            n.append(list->child(i)->text(QAccessible::Name));
        return n;
    };
    for (int i = 0; i < FlagCount; ++i) {
        QAccessibleInterface* item = list->child(i);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), i);
        QCOMPARE(list->child(i), item); // the same object every time
        QCOMPARE(item->rect().size(), chart->cellRect(i + 1).size());
        QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    QCOMPARE(names(), allNames());
    // The headings are not among the items: they are labels beside the
    // list, before it, with the headings' names.
    for (const auto& group : learnflag::ChartGroups)
        QVERIFY(!names().contains(QString::fromUtf16(group.heading)));
    QAccessibleInterface* around = list->parent();
    QVERIFY(around);
    QStringList beside;
    for (int i = 0; i < around->childCount(); ++i) {
        QAccessibleInterface* sibling = around->child(i);
        if (sibling == list)
            break;
        QCOMPARE(sibling->role(), QAccessible::StaticText);
        QCOMPARE(sibling->parent(), around);
        QCOMPARE(list->indexOfChild(sibling), -1);
        QVERIFY(!sibling->state().invisible);
        beside.append(sibling->text(QAccessible::Name));
    }
    QStringList headings;
    for (const auto& group : learnflag::ChartGroups)
        headings.append(QString::fromUtf16(group.heading));
    QCOMPARE(beside, headings);

    // The selected item, focused with the chart.
    chart->setSelected(3);
    QVERIFY(list->child(2)->state().selected);
    QVERIFY(list->child(2)->state().focused);
    QVERIFY(!list->child(3)->state().selected);
    QCOMPARE(list->focusChild(), list->child(2));

    // Hidden names: "Flaga N", and nothing else about an item names it.
    program.action("hideNamesAction")->trigger();
    QStringList hidden;
    for (int k = 1; k <= FlagCount; ++k)
        hidden.append(QStringLiteral("Flaga %1").arg(k));
    QCOMPARE(names(), hidden);
    const QStringList flagNames = allNames();
    for (QAccessibleInterface* iface : {list, list->child(4)}) {
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                    QAccessible::Help, QAccessible::Accelerator})
            for (const QString& name : flagNames)
                QVERIFY2(!iface->text(t).contains(name), qPrintable(name));
    }
    QVERIFY(chart->toolTip().isEmpty());

    // Pressing an item reveals its name, as a click does.
    QAccessibleActionInterface* press = list->child(4)->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chart->selected(), 5);
    QCOMPARE(list->child(4)->text(QAccessible::Name), QStringLiteral("5 (FIVE)"));
    QCOMPARE(list->child(5)->text(QAccessible::Name), QStringLiteral("Flaga 6"));
}

void TestLearnFlag::pdf() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    // Hidden names and zoom do not touch the page.
    program.action("hideNamesAction")->trigger();
    program.action("zoomInAction")->trigger();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("tablica.pdf"));
    QVERIFY(program.mainWindow.savePdf(file));
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + file);
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"tablica.pdf"});

    // One page, A4 portrait.
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    QVERIFY2(!info.isEmpty(), "pdfinfo");
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    QVERIFY(info.contains(QString::fromUtf8("Vexilo – tablica flag")));

    // The names as text: the title, the headings and every flag.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .value_or(QString());
    QVERIFY2(!text.isEmpty(), "pdftotext");
    QVERIFY(text.contains(QString::fromUtf8("Vexilo – tablica flag")));
    for (const auto& group : learnflag::ChartGroups)
        QVERIFY2(text.contains(QString::fromUtf16(group.heading)),
                 qPrintable(QString::fromUtf16(group.heading)));
    for (const QString& name : allNames())
        QVERIFY2(text.contains(name), qPrintable(name));

    // The pictures: every flag's colour on the rendered page, large enough,
    // and in reading order.
    const QString png = out.filePath(QStringLiteral("page"));
    QVERIFY(run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                 QStringLiteral("-singlefile"), file, png}));
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() < page.height(), true);
    QPointF previous(-1, -1);
    for (int k = 1; k <= FlagCount; ++k) {
        QRect found;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (near(page.pixelColor(x, y), colourOf(k), 6))
                    found |= QRect(x, y, 1, 1);
        // At 50 dpi, a centimetre is about 20 pixels: pictures several
        // centimetres wide.
        QVERIFY2(found.width() >= 50,
                 qPrintable(QStringLiteral("flag %1: %2 px wide").arg(k).arg(found.width())));
        const QPointF centre = QRectF(found).center();
        QVERIFY(centre.y() > previous.y() + 5 ||
                (std::abs(centre.y() - previous.y()) <= 5 && centre.x() > previous.x()));
        previous = centre;
    }
}

void TestLearnFlag::pdfThroughDialog_data() {
    QTest::addColumn<QString>("typed");    // the name typed into the dialog
    QTest::addColumn<bool>("exists");      // a file of the name written is there
    QTest::addColumn<int>("answer");       // the key that answers a question
    QTest::addColumn<QString>("question"); // the question asked, if any
    QTest::addColumn<QString>("written");  // the file written, if any
    const QString replace = QString::fromUtf8("Plik %1 już istnieje.\nCzy zastąpić go nowym?");
    QTest::newRow("without an ending") << "moja tablica" << false << 0 << ""
                                       << "moja tablica.pdf";
    QTest::newRow("ending in .pdf") << "tablica.pdf" << false << 0 << ""
                                    << "tablica.pdf";
    QTest::newRow("another ending") << "flagi.v2" << false << 0 << ""
                                    << "flagi.v2.pdf";
    QTest::newRow("another ending, file kept")
        << "flagi.v2" << true << int(Qt::Key_Escape) << replace << "";
    QTest::newRow("another ending, file replaced")
        << "flagi.v2" << true << int(Qt::Key_Return) << replace << "flagi.v2.pdf";
}

void TestLearnFlag::pdfThroughDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, written);
    QTemporaryDir out;
    const QString target =
        out.filePath(typed.endsWith(QLatin1String(".pdf")) ? typed : typed + QLatin1String(".pdf"));
    if (exists)
        QVERIFY(bmpfixture::write(target, "kept"));
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTimer answerDialog;
    bool asked = false;
    connect(&answerDialog, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || asked)
            return;
        asked = true;
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Zapisz tablicę jako PDF"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->setDirectory(out.path());
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    answerDialog.start(5);
    BoxCloser closer(answer ? answer : int(Qt::Key_Return));
    QTest::keyClick(&program.mainWindow, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(asked);

    if (question.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
    } else {
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().text, question.arg(target));
        QCOMPARE(closer.boxes.first().buttons, (QStringList{"Tak", "Nie"}));
    }
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (written.isEmpty()) {
        QCOMPARE(file.readAll(), QByteArray("kept"));
        QVERIFY(log.lines.filter(QRegularExpression(QStringLiteral("^pdf "))).isEmpty());
        QVERIFY(program.mainWindow.statusBar()->currentMessage().isEmpty());
    } else {
        QCOMPARE(target, out.filePath(written));
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + target);
        // Where it went, in the status bar.
        QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
                 QStringLiteral("Zapisano w pliku ") + target);
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QFileInfo(target).fileName()});
}

void TestLearnFlag::printToFile() {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    if (!printToFileThroughDialog(program.action("printAction"), file))
        QFAIL("no print dialog");
    // The way of Save as PDF: the whole document in place, said where.
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + file);
    QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
             QStringLiteral("Zapisano w pliku ") + file);
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"druk.pdf"});
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
}

void TestLearnFlag::fullDisk() {
    // A filesystem of a few hundred kilobytes that the test may fill: see
    // test_learnflag_full_disk.
    const QString folder = qEnvironmentVariable("VEXILO_TEST_FULL_DISK");
    if (folder.isEmpty())
        QSKIP("needs a small filesystem of its own (test_learnflag_full_disk)");
    const QString kept = folder + QStringLiteral("/tablica.pdf");
    QVERIFY(bmpfixture::write(kept, "kept"));
    // Filled but for a few kilobytes, less than any page takes.
    {
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const qint64 fill = QStorageInfo(folder).bytesAvailable() - 8192;
        QVERIFY(fill > 0);
        QVERIFY(filler.write(QByteArray(fill, '\0')) == fill);
    }
    const QStringList before = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const qint64 freeBefore = QStorageInfo(folder).bytesAvailable();

    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    BoxCloser closer;
    qint64 freeWhileOpen = -1;
    QStringList openWhileOpen;
    closer.whileOpen = [&](const widgettest::SeenBox&) {
        freeWhileOpen = QStorageInfo(folder).bytesAvailable();
        openWhileOpen = filesOpenIn(folder);
    };
    const QString reason = QString::fromUtf8(": brak miejsca na dysku.");

    // Save as PDF over a file that is there: the file stays as it was.
    QVERIFY(!program.mainWindow.savePdf(kept));
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes.last().text,
             QStringLiteral("Nie udało się zapisać pliku ") + kept + reason);
    // The space that the partial file took is free again as the box shows.
    QCOMPARE(freeWhileOpen, freeBefore);
    QCOMPARE(openWhileOpen, QStringList());
    QCOMPARE(log.lines.last(), QStringLiteral("message closed"));
    QVERIFY(log.lines.contains(QStringLiteral("pdf failed ") + kept));

    // Printing to a file goes the same way.
    const QString printed = folder + QStringLiteral("/druk.pdf");
    QVERIFY(printToFileThroughDialog(program.action("printAction"), printed));
    QCOMPARE(closer.boxes.size(), 2);
    QCOMPARE(closer.boxes.last().text,
             QStringLiteral("Nie udało się zapisać pliku ") + printed + reason);
    QCOMPARE(freeWhileOpen, freeBefore);
    QVERIFY(!log.lines.contains(QStringLiteral("printed")));
    QVERIFY(program.mainWindow.statusBar()->currentMessage().isEmpty());

    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

void TestLearnFlag::pdfUnwritable_data() {
    QTest::addColumn<QString>("where"); // inside the test's folder
    QTest::newRow("folder that is a file") << "plik/tablica.pdf";
    QTest::newRow("no such folder") << "brak/tablica.pdf";
    QTest::newRow("a folder by that name") << "folder.pdf";
}

void TestLearnFlag::pdfUnwritable() {
    QFETCH(QString, where);
    QTemporaryDir out;
    QVERIFY(bmpfixture::write(out.filePath(QStringLiteral("plik")), "not a folder"));
    QVERIFY(QDir(out.path()).mkdir(QStringLiteral("folder.pdf")));
    const QStringList before = QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const QString file = out.filePath(where);
    BoxCloser closer;
    QVERIFY(!program.mainWindow.savePdf(file));
    QCOMPARE(closer.boxes.size(), 1);
    const widgettest::SeenBox box = closer.boxes.first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith(QStringLiteral("Nie udało się zapisać pliku ") + file + ": "),
             qPrintable(box.text));
    QVERIFY2(box.text.size() >
                 QStringLiteral("Nie udało się zapisać pliku : ").size() + file.size(),
             "the reason is given");
    QVERIFY(log.lines.contains(QStringLiteral("pdf failed ") + file));
    // Nothing written, no temporary file left.
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QVERIFY(QDir(out.filePath(QStringLiteral("folder.pdf"))).isEmpty());
}

void TestLearnFlag::startTrainer_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("kind"); // "missing", "not executable", "folder", "program"
    QTest::addColumn<QString>("reason");
    QTest::newRow("findflag missing") << "findflag"
                                      << "missing"
                                      << "nie ma pliku %1";
    QTest::newRow("nameflag missing") << "nameflag"
                                      << "missing"
                                      << "nie ma pliku %1";
    QTest::newRow("not executable") << "findflag"
                                    << "not executable"
                                    << "plik %1 nie jest programem";
    QTest::newRow("a folder") << "nameflag"
                              << "folder"
                              << "plik %1 nie jest programem";
    QTest::newRow("findflag") << "findflag"
                              << "program"
                              << "";
    QTest::newRow("nameflag") << "nameflag"
                              << "program"
                              << "";
}

void TestLearnFlag::startTrainer() {
    QFETCH(QString, program);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir bin;
    const QString file = bin.filePath(program);
    const QString started = bin.filePath(QStringLiteral("started"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(bin.path()).mkdir(program));
    } else if (kind != QLatin1String("missing")) {
        // A stand-in that leaves a mark and ends at once.
        QVERIFY(
            bmpfixture::write(file, "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/started\"\n"));
        if (kind == QLatin1String("program"))
            QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner));
    }
    EventLog log;
    Program learn(m_data.path());
    learn.mainWindow.setTrainerFolder(bin.path());
    QVERIFY(learn.start());
    BoxCloser closer;
    const char* action =
        program == QLatin1String("findflag") ? "startFindflagAction" : "startNameflagAction";
    learn.action(action)->trigger();
    if (reason.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
        QCOMPARE(log.lines.last(), QStringLiteral("start ") + program);
        QTRY_VERIFY(QFile::exists(started));
        QTRY_COMPARE(QFile(started).size(), qint64(file.toUtf8().size() + 1));
    } else {
        const QString why = reason.arg(file);
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(closer.boxes.first().text,
                 QStringLiteral("Nie udało się uruchomić programu %1: %2.").arg(program, why));
        QCOMPARE(log.lines.filter(QStringLiteral("start")),
                 QStringList{QStringLiteral("start failed %1: %2").arg(program, why)});
        QVERIFY(!QFile::exists(started));
    }
}

void TestLearnFlag::aboutWindow() {
    Program program(m_data.path());
    QVERIFY(program.start());
    QVERIFY(program.aboutWindow.isHidden());
    program.action("aboutAction")->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&program.aboutWindow));
    QCOMPARE(program.aboutWindow.windowTitle(), QStringLiteral("O programie"));
    QCOMPARE(program.aboutWindow.productName()->caption(), QStringLiteral("Vexilo"));
    // One version, the build's, as --version prints it.
    QCOMPARE(program.aboutWindow.version()->caption(), QStringLiteral("v." VEXILO_VERSION));
    // Its own icon, not the stand-in for a missing one.
    const QImage icon = program.aboutWindow.icon()->picture();
    QCOMPARE(icon, QImage(QStringLiteral(":/icons/learnflag.xpm")));
    QVERIFY(!icon.isNull());
    program.aboutWindow.okButton()->click();
    QVERIFY(program.aboutWindow.isHidden());
    QVERIFY(program.mainWindow.isVisible());
}

void TestLearnFlag::aboutWindowMadeWhenAsked() {
    // Made when "O programie" is first chosen, and the same window every
    // time after; gone with the main window.
    const auto aboutWindows = widgettest::topLevelWidgetsOf<AboutWindow>;
    QCOMPARE(aboutWindows().size(), 0);
    {
        MainWindow window{PictureFolder(m_data.path())};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(aboutWindows().size(), 0);
        QAction* action = window.findChild<QAction*>(QStringLiteral("aboutAction"));
        AboutWindow* first = nullptr;
        for (int time = 1; time <= 2; ++time) {
            action->trigger();
            const QList<AboutWindow*> made = aboutWindows();
            QCOMPARE(made.size(), 1);
            AboutWindow* about = made.first();
            if (!first)
                first = about;
            QCOMPARE(about, first);
            QVERIFY(QTest::qWaitForWindowActive(about));
            QCOMPARE(about->windowTitle(), QStringLiteral("O programie"));
            QCOMPARE(about->version()->caption(), QStringLiteral("v." VEXILO_VERSION));
            about->okButton()->click();
            QVERIFY(about->isHidden());
        }
    }
    QCOMPARE(aboutWindows().size(), 0);
}

void TestLearnFlag::closing() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTest::keyClick(&program.mainWindow, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(program.mainWindow.isHidden());
    QCOMPARE(m_ends, 1);
    QCOMPARE(log.lines.last(), QStringLiteral("exit"));
}

void TestLearnFlag::badPictures() {
    QTemporaryDir data;
    QVERIFY(writePictures(data.path()));
    // Bad files of every kind in some places: malformed bitmaps, a missing
    // file, a folder, links, a named pipe, a device. (Not the file without
    // read permission: it can be read where the tests run as root.)
    QList<corpus::Entry> bad;
    int malformed = 0;
    for (const corpus::Entry& entry : corpus::entries()) {
        if (entry.valid() || entry.kind == corpus::Kind::Unreadable)
            continue;
        if (entry.kind == corpus::Kind::File && ++malformed > 3)
            continue;
        bad.append(entry);
    }
    QVERIFY(bad.size() >= 8);
    const QList<int> places = {2, 5, 11, 14, 15, 20, 24, 28, 31, 32};
    QVERIFY(bad.size() <= places.size());
    const PictureFolder folder(data.path());
    QList<int> badPlaces;
    for (int i = 0; i < bad.size(); ++i) {
        const int k = places.at(i);
        corpus::Entry entry = bad.at(i);
        entry.name = QFileInfo(folder.fileFor(entryByNameIndex(k).picturePath())).fileName();
        QVERIFY(QFile::remove(natoFolder(data.path()) + QLatin1Char('/') + entry.name));
        QString error;
        if (!corpus::create(entry, natoFolder(data.path()), &error))
            QSKIP(qPrintable(error));
        badPlaces.append(k);
    }

    EventLog log;
    Program program(data.path());
    QVERIFY(program.start());
    QCOMPARE(log.lines.first(), QStringLiteral("chart pictures=32 unreadable=%1").arg(bad.size()));
    QLabel* problem = program.mainWindow.pictureProblem();
    QVERIFY(problem);
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), QStringLiteral("Nie udało się odczytać %1 z 32 plików z folderu %2")
                                  .arg(bad.size())
                                  .arg(natoFolder(data.path())));
    // Its tool tip: each file's reason, in Polish, in the order of the chart.
    const QStringList reasons = problem->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(reasons.size(), bad.size());
    for (int i = 0; i < bad.size(); ++i) {
        const QString start =
            QString::fromUtf8("Nie można wczytać obrazu „%1”: ")
                .arg(folder.fileFor(entryByNameIndex(badPlaces[i]).picturePath()));
        QVERIFY2(reasons[i].startsWith(start) && reasons[i].contains(bad[i].reason),
                 qPrintable(reasons[i]));
    }

    Chart* chart = program.chart();
    const QImage shot = chart->grab().toImage();
    for (int k = 1; k <= FlagCount; ++k) {
        const bool empty = badPlaces.contains(k);
        QCOMPARE(chart->shownPicture(k).isNull(), empty);
        QCOMPARE(chart->pictures().at(k).readable(), !empty);
        // An empty frame: no picture colour inside, its name still under it.
        QCOMPARE(
            near(shot.pixelColor(chart->pictureRect(k).topLeft() + QPoint(3, 3)), colourOf(k), 2),
            !empty);
        QCOMPARE(chart->shownName(k), entryByNameIndex(k).displayName());
    }

    // The page still has every name and, in the empty frames, the files'
    // names.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    {
        QPdfWriter writer(file);
        learnflag::setUpChartPage(writer);
        QVERIFY(program.mainWindow.printOn(writer));
    }
    QCOMPARE(log.lines.last(), QStringLiteral("printed"));
    const QString text =
        run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).value_or(QString());
    for (const QString& name : allNames())
        QVERIFY2(text.contains(name), qPrintable(name));
    for (int k : badPlaces)
        QVERIFY2(text.contains(chart->pictures().at(k).fileName()), qPrintable(text));
}

void TestLearnFlag::fileMenu() {
    // Each document printed and saved, one after the other, and every
    // item with a letter of its own.
    Program program(m_data.path());
    QMenu* file = program.action("quitAction")->associatedObjects().isEmpty()
                      ? nullptr
                      : qobject_cast<QMenu*>(program.action("quitAction")->associatedObjects()[0]);
    QVERIFY(file);
    QStringList items;
    QString letters;
    for (QAction* action : file->actions()) {
        items.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
        if (!action->isSeparator()) {
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            const QChar letter = action->text().at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters.append(letter);
        }
    }
    QCOMPARE(items, (QStringList{"printAction", "savePdfAction", "-", "printCardsAction",
                                 "saveCardsPdfAction", "-", "printTestAction", "saveTestPdfAction",
                                 "-", "classReportAction", "-", "quitAction"}));
}

void TestLearnFlag::testDialog_data() {
    QTest::addColumn<QList<int>>("groups"); // the groups checked (0..2)
    QTest::addColumn<int>("most");          // the count at most
    QTest::addColumn<bool>("ok");
    QTest::newRow("all") << QList<int>{0, 1, 2} << 32 << true;
    QTest::newRow("numeral pennants") << QList<int>{0} << 10 << true;
    QTest::newRow("substitutes") << QList<int>{1} << 4 << true;
    QTest::newRow("special flags") << QList<int>{2} << 18 << true;
    QTest::newRow("numerals and substitutes") << QList<int>{0, 1} << 14 << true;
    QTest::newRow("none") << QList<int>{} << 1 << false;
}

void TestLearnFlag::testDialog() {
    QFETCH(QList<int>, groups);
    QFETCH(int, most);
    QFETCH(bool, ok);
    TestDialog dialog(learnflag::TestChoice{}, 48213);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sprawdzian"));
    QPushButton* okButton = dialog.buttons()->button(QDialogButtonBox::Ok);
    QVERIFY(dialog.buttons()->button(QDialogButtonBox::Cancel));
    // As it starts: 20 of all the flags, a new variant.
    QCOMPARE(dialog.countBox()->value(), 20);
    QCOMPARE(dialog.countBox()->minimum(), 1);
    QCOMPARE(dialog.countBox()->maximum(), 32);
    QCOMPARE(QApplication::focusWidget(), dialog.countBox());
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.countBox())->text(QAccessible::Name),
             QStringLiteral("Liczba flag:"));
    QCOMPARE(dialog.groupBox(1)->text(), QString::fromUtf8("Proporce &zastępcze (4)"));
    QVERIFY(!dialog.variantGiven()->isChecked());
    QVERIFY(!dialog.variantBox()->isEnabled());
    QCOMPARE(dialog.variantBox()->value(), 48213); // the last, to make again
    QCOMPARE(dialog.choice().variant, 0);

    // The groups, by keys as the user would choose them (a button's key
    // presses it a moment later, as a click shows).
    const char keys[] = {'c', 'z', 's'};
    for (int g = 0; g < 3; ++g)
        if (!groups.contains(g))
            QTest::keyClick(QApplication::focusWidget(), keys[g], Qt::AltModifier);
    QTRY_COMPARE(dialog.countBox()->maximum(), most);
    QCOMPARE(dialog.countBox()->value(), std::min(20, most));
    QCOMPARE(okButton->isEnabled(), ok);
    const learnflag::TestChoice chosen = dialog.choice();
    QCOMPARE(chosen.count, std::min(20, most));
    for (int g = 0; g < 3; ++g)
        QCOMPARE(chosen.groups.testFlag(learnflag::groupAt(std::size_t(g))), groups.contains(g));

    // All the groups again: the count comes back to what was set.
    for (int g = 0; g < 3; ++g)
        dialog.groupBox(std::size_t(g))->setChecked(true);
    QCOMPARE(dialog.countBox()->value(), 20);
    QVERIFY(okButton->isEnabled());

    // A variant given.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(dialog.variantBox()->isEnabled());
    QCOMPARE(dialog.choice().variant, 48213);
    dialog.variantBox()->setValue(7);
    QCOMPARE(dialog.choice().variant, 7);
}

void TestLearnFlag::testThroughTheMenu() {
    // The test's dialog, then the file dialog: the test of the choices
    // made, which the dialog offers again the next time.
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("sprawdzian.pdf"));
    QStringList offered; // what the test dialog showed each time
    auto choose = [&offered](int count, QList<int> groups, int variant) {
        return [&offered, count, groups, variant](QDialog* dialog) {
            auto* test = qobject_cast<TestDialog*>(dialog);
            if (!test) {
                dialog->reject();
                return;
            }
            offered.append(QStringLiteral("%1 %2%3%4 %5 %6")
                               .arg(test->countBox()->value())
                               .arg(test->groupBox(0)->isChecked())
                               .arg(test->groupBox(1)->isChecked())
                               .arg(test->groupBox(2)->isChecked())
                               .arg(test->variantGiven()->isChecked())
                               .arg(test->variantBox()->value()));
            if (count == 0) {
                test->buttons()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            for (int g = 0; g < 3; ++g)
                test->groupBox(std::size_t(g))->setChecked(groups.contains(g));
            test->countBox()->setValue(count);
            test->variantGiven()->setChecked(variant > 0);
            if (variant > 0)
                test->variantBox()->setValue(variant);
            test->buttons()->button(QDialogButtonBox::Ok)->click();
        };
    };
    {
        DialogAnswers answers({choose(5, {0, 1}, 48213), saveAs(file)});
        program.action("saveTestPdfAction")->trigger();
        QCOMPARE(answers.seen,
                 (QStringList{"Sprawdzian", QString::fromUtf8("Zapisz sprawdzian jako PDF")}));
    }
    QCOMPARE(log.lines.mid(1), (QStringList{"test variant=48213 count=5", "pdf saved " + file}));
    // The key names the flags of the variant's draw, in order.
    const learnflag::DrawnTest drawn =
        learnflag::drawTest({5, FlagGroup::Numeral | FlagGroup::Substitute, 48213});
    QCOMPARE(pdfPages(file), 2);
    const QString key = pdfText(file, 2, 2);
    QVERIFY2(key.contains(QString::fromUtf16(learnflag::KeyHeading)), qPrintable(key));
    qsizetype at = 0;
    for (int i = 0; i < drawn.places.size(); ++i) {
        const QString line = QStringLiteral("%1. %2").arg(i + 1).arg(
            entryByNameIndex(drawn.places[i]).displayName());
        at = key.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral("\n") + key));
    }
    for (int page : {1, 2})
        QVERIFY(pdfText(file, page, page).contains(QStringLiteral("Wariant 48213")));

    // Offered again, and cancelled: nothing drawn, no file dialog.
    {
        DialogAnswers answers({choose(0, {}, 0)});
        program.action("printTestAction")->trigger();
        QCOMPARE(answers.seen, QStringList{"Sprawdzian"});
    }
    // Without a variant: a new one each time, which the dialog offers
    // after.
    const QString another = out.filePath(QStringLiteral("nowy.pdf"));
    {
        DialogAnswers answers({choose(3, {2}, 0), saveAs(another), choose(0, {}, 0)});
        program.action("saveTestPdfAction")->trigger();
        program.action("saveTestPdfAction")->trigger();
    }
    const QRegularExpressionMatch drawnAnew =
        QRegularExpression(QStringLiteral("^test variant=(\\d+) count=3$"))
            .match(log.lines.filter(QStringLiteral("test ")).last());
    QVERIFY(drawnAnew.hasMatch());
    const int variant = drawnAnew.captured(1).toInt();
    QVERIFY(variant >= 1 && variant <= learnflag::NewVariantLimit);
    QVERIFY(pdfText(another, 1, 1).contains(QStringLiteral("Wariant %1").arg(variant)));
    QCOMPARE(offered, (QStringList{"20 111 0 1", "5 110 1 48213", "5 110 1 48213",
                                   QStringLiteral("3 001 0 %1").arg(variant)}));
    QCOMPARE(program.mainWindow.testChoice().count, 3);
}

void TestLearnFlag::pagesOnAPrinter_data() {
    QTest::addColumn<Material>("material");
    QTest::addColumn<int>("first"); // the print dialog's range; 0: all
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("pages"); // a text on each page printed
    const QString hint = QStringLiteral("Wydrukuj dwustronnie");
    const QStringList all = {hint, "2 (TWO)", hint, "1 ZASTĘPCZA", hint, "EMERGENCY", hint, "TURN"};
    QTest::newRow("the cards") << Material::Cards << 0 << 0 << all;
    QTest::newRow("a sheet of cards") << Material::Cards << 3 << 4 << all.mid(2, 2);
    QTest::newRow("to past the end") << Material::Cards << 7 << 99 << all.mid(6);
    const QString heading = QString::fromUtf16(learnflag::TestHeading);
    const QString key = QString::fromUtf16(learnflag::KeyHeading);
    // 32 flags: three pages of questions, twelve on the first, fourteen on
    // the next, then the key.
    QTest::newRow("the test") << Material::Test << 0 << 0
                              << QStringList{heading, "21.", "32.", key};
    QTest::newRow("the test without its key")
        << Material::Test << 1 << 3 << QStringList{heading, "21.", "32."};
    QTest::newRow("the key") << Material::Test << 4 << 4 << QStringList{key};
}

void TestLearnFlag::pagesOnAPrinter() {
    // A printer's dialog may choose some of the pages: a class gets the
    // test and a teacher its key, or one sheet of cards is printed again.
    QFETCH(Material, material);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, pages);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const learnflag::DrawnTest test = learnflag::drawTest({32, learnflag::AllGroups, 1});
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        learnflag::makeDocument(material, program.mainWindow.pictures(), test).setUp(printer);
        printer.setOutputFileName(file);
        if (first > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(first, last);
        }
        QVERIFY(program.mainWindow.printOn(printer, material, test));
    }
    QCOMPARE(log.lines.last(), QStringLiteral("printed"));
    QCOMPARE(pdfPages(file), pages.size());
    for (int page = 1; page <= pages.size(); ++page)
        QVERIFY2(pdfText(file, page, page).contains(pages[page - 1]),
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(pages[page - 1])));
}

void TestLearnFlag::pagesPastTheDocument_data() {
    QTest::addColumn<Material>("material");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("refusal");
    // A list of pages typed into the dialog ("4") is not held to the
    // document's pages as its spin boxes are: the error names the pages,
    // not a file.
    QTest::newRow("the test, from page 5")
        << Material::Test << 5
        << "Nie można wydrukować sprawdzianu od strony 5: dokument ma tylko 4 strony.";
    QTest::newRow("the cards, from page 9")
        << Material::Cards << 9
        << "Nie można wydrukować fiszek od strony 9: dokument ma tylko 8 stron.";
}

void TestLearnFlag::pagesPastTheDocument() {
    QFETCH(Material, material);
    QFETCH(int, first);
    QFETCH(QString, refusal);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const learnflag::DrawnTest test = learnflag::drawTest({32, learnflag::AllGroups, 1});
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    BoxCloser closer;
    {
        QPrinter printer(QPrinter::HighResolution);
        learnflag::makeDocument(material, program.mainWindow.pictures(), test).setUp(printer);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, first);
        QVERIFY(!program.mainWindow.printOn(printer, material, test));
    }
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes.first().text, refusal);
    QVERIFY(!log.lines.contains(QStringLiteral("printed")));
    QVERIFY(!QFileInfo::exists(file));
}

void TestLearnFlag::printDialogOffersTheDocumentsPages_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("pages");
    QTest::newRow("the cards") << "printCardsAction" << 8;
    // 32 flags: three pages of questions and the key.
    QTest::newRow("the test") << "printTestAction" << 4;
}

void TestLearnFlag::printDialogOffersTheDocumentsPages() {
    QFETCH(QString, action);
    QFETCH(int, pages);
    Program program(m_data.path());
    QVERIFY(program.start());
    int minimum = -1;
    int maximum = -1;
    QList<DialogAnswers::Answer> steps;
    if (action == QLatin1String("printTestAction"))
        steps << [](QDialog* dialog) { // the test's dialog: every flag
            if (auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("countBox")))
                count->setValue(32);
            dialog->accept();
        };
    steps << [&](QDialog* dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            minimum = print->minPage();
            maximum = print->maxPage();
        }
        dialog->reject();
    };
    DialogAnswers answers(steps);
    program.action(qPrintable(action))->trigger();
    QCOMPARE(minimum, 1);
    QCOMPARE(maximum, pages);
}

namespace {

// What a dialog says: its widgets' texts, titles, tips and list items,
// without the marks of their keys.
QStringList dialogTexts(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                // The names of paper sizes, as Polish has them too (A4,
                // Letter), but those made of words.
                if (box->objectName() != QLatin1String("pageSizeCombo") ||
                    box->itemText(i).contains(QRegularExpression(
                        QStringLiteral("Envelope|Koperta|Postcard|Pocztówka|Fan-fold|Składanka"))))
                    texts << box->itemText(i);
    }
    QStringList cleaned;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        if (!text.trimmed().isEmpty())
            cleaned << text;
    }
    cleaned.removeDuplicates();
    return cleaned;
}

// Qt's print dialog as learnflag opens it, with a range of pages.
// Qt's print dialog as learnflag opens it, with a range of pages, and the
// dialog of its printer's properties (the page and its layout).
QStringList printDialogTexts() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 4);
    QStringList texts = dialogTexts(&dialog);
    auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (!properties)
        return texts << QStringLiteral("(no properties button)");
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (shown && shown != &dialog && shown->isVisible()) {
            texts << dialogTexts(shown);
            shown->reject();
        }
    });
    answer.start(5);
    dialog.show();
    properties->click();
    dialog.reject();
    texts.removeDuplicates();
    return texts;
}

} // namespace

void TestLearnFlag::printDialogInPolish() {
    // The print dialog's texts as Qt has them, without any catalogue...
    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    QVERIFY(!translators.isEmpty());
    for (QTranslator* translator : translators)
        QCoreApplication::removeTranslator(translator);
    const QStringList english = printDialogTexts();
    for (QTranslator* translator : translators)
        QCoreApplication::installTranslator(translator);
    // ...and as the programs show it: none is left in English, but what
    // reads the same in Polish.
    const QStringList polish = printDialogTexts();
    // What reads the same in Polish: the names of units and of numbers of
    // pages to a sheet.
    QSet<QString> same{QStringLiteral("..."), QStringLiteral("OK"), QStringLiteral("Didot (DD)"),
                       QString::fromUtf8("Pica (P\u0338)")};
    for (const char* sheet : {"1 (1x1)", "2 (2x1)", "4 (2x2)", "6 (2x3)", "9 (3x3)", "16 (4x4)"})
        same.insert(QLatin1String(sheet));
    QStringList untranslated;
    for (const QString& text : polish)
        if (english.contains(text) && !same.contains(text))
            untranslated << text;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    for (const char* text :
         {"Druk dwustronny", "Strony", "Zaawansowane", "Koperta DL", "Pocztówka"})
        QVERIFY2(polish.contains(QString::fromUtf8(text)), text);
}

void TestLearnFlag::missingPictures_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("groups"); // the test's; all its flags asked
    QTest::addColumn<QString>("refusal");   // the error box; empty: none
    const QString file = QStringLiteral("%1/nato!/emergency.bmp");
    QTest::newRow("the cards") << "saveCardsPdfAction" << QList<int>{}
                               << QString::fromUtf8(
                                      "Nie można przygotować fiszek: nie da się odczytać "
                                      "obrazka ") +
                                      file + ".";
    QTest::newRow("printed cards")
        << "printCardsAction" << QList<int>{}
        << QString::fromUtf8("Nie można przygotować fiszek: nie da się odczytać "
                             "obrazka ") +
               file + ".";
    QTest::newRow("a test with the flag")
        << "saveTestPdfAction" << QList<int>{2}
        << QString::fromUtf8("Nie można przygotować sprawdzianu: nie da się odczytać obrazka ") +
               file + ".";
    QTest::newRow("a test without it") << "saveTestPdfAction" << QList<int>{0, 1} << "";
    QTest::newRow("the chart, with an empty frame") << "savePdfAction" << QList<int>{} << "";
}

void TestLearnFlag::missingPictures() {
    // The cards and the test are of no use without a picture they show;
    // the chart shows an empty frame, as on screen.
    QFETCH(QString, action);
    QFETCH(QList<int>, groups);
    QFETCH(QString, refusal);
    QTemporaryDir data;
    QVERIFY(writePictures(data.path()));
    const QString missing = PictureFolder(data.path()).fileFor(entryByNameIndex(20).picturePath());
    QVERIFY(missing.endsWith(QLatin1String("emergency.bmp")));
    QVERIFY(QFile::remove(missing));
    Program program(data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("plik.pdf"));
    BoxCloser closer;
    // The test's dialog: all the flags of the groups. The print dialog
    // is cancelled.
    QList<DialogAnswers::Answer> dialogs = {saveAs(file)};
    if (action.contains(QLatin1String("Test")))
        dialogs.prepend([&groups](QDialog* dialog) {
            auto* test = qobject_cast<TestDialog*>(dialog);
            for (int g = 0; test && g < 3; ++g)
                test->groupBox(std::size_t(g))->setChecked(groups.contains(g));
            if (test)
                test->countBox()->setValue(32);
            dialog->accept();
        });
    {
        DialogAnswers answers(dialogs);
        program.action(action.toLatin1().constData())->trigger();
    }
    if (refusal.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
        if (action.startsWith(QLatin1String("save")))
            QVERIFY(QFile::exists(file));
    } else {
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(closer.boxes.first().text, refusal.arg(data.path()));
        QVERIFY(!QFile::exists(file));
    }
}

void TestLearnFlag::classReportDialog() {
    // What the report would hold, said as files come and go; its two ways
    // out only while a learner's file can be read.
    QTemporaryDir folder;
    const LearnerStore store(folder.filePath(QStringLiteral("postepy")));
    QVERIFY(store.recordAnswer(QStringLiteral("Ala"), {1, 1}, QDate(2026, 12, 18)).ok());
    const QString damaged = folder.filePath(QStringLiteral("zepsuty.json"));
    QVERIFY(bmpfixture::write(damaged, "{"));

    ReportDialog dialog(folder.filePath(QStringLiteral("nie-ma")));
    const auto state = [&] {
        return QStringLiteral("%1 | %2 %3")
            .arg(dialog.summary()->text())
            .arg(dialog.printButton()->isEnabled())
            .arg(dialog.saveButton()->isEnabled());
    };
    QCOMPARE(dialog.sources(), QStringList());
    QCOMPARE(state(), QString::fromUtf8("Dodaj pliki postępów uczniów albo folder z nimi. | 0 0"));
    dialog.setSources({damaged});
    QCOMPARE(state(), QString::fromUtf8("Żadnego z tych plików nie da się odczytać jako pliku "
                                        "postępów. | 0 0"));
    dialog.setSources({damaged, store.folder(), damaged, store.folder() + QStringLiteral("/")});
    QCOMPARE(dialog.sources(), (QStringList{damaged, store.folder()}));
    QCOMPARE(state(), QString::fromUtf8("W raporcie: 1 uczeń. Nie da się odczytać: 1 plik "
                                        "(raport je wymieni). | 1 1"));
    // Removed from the list by choosing it.
    dialog.list()->item(0)->setSelected(true);
    dialog.findChild<QPushButton*>(QStringLiteral("removeReportSource"))->click();
    QCOMPARE(dialog.sources(), QStringList{store.folder()});
    QCOMPARE(state(), QString::fromUtf8("W raporcie: 1 uczeń. | 1 1"));
    // A folder that is there is proposed at once, and Enter alone saves
    // its report.
    ReportDialog proposing(store.folder());
    QCOMPARE(proposing.sources(), QStringList{store.folder()});
    proposing.show();
    QVERIFY(QTest::qWaitForWindowActive(&proposing));
    QCOMPARE(QApplication::focusWidget(), proposing.list());
    QVERIFY(proposing.saveButton()->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(proposing.result(), int(QDialog::Accepted));
    QCOMPARE(proposing.output(), ReportDialog::Output::Pdf);
}

void TestLearnFlag::classReportThroughTheMenu() {
    // File → Raport klasy…: the learners' folder proposed, then the file
    // dialog, then the report, as the other documents are saved.
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldData); });
    const LearnerStore store = LearnerStore::forUser();
    QVERIFY(store.folder().startsWith(data.path()));
    for (const char* name : {"Ala Kowalska", "Żaneta Łęcka"})
        QVERIFY(store.recordAnswer(QString::fromUtf8(name), {1, 1}, QDate(2026, 12, 18)).ok());

    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("raport.pdf"));
    {
        QStringList proposed;
        DialogAnswers answers({[&](QDialog* dialog) {
                                   auto* report = qobject_cast<ReportDialog*>(dialog);
                                   QVERIFY(report);
                                   proposed = report->sources();
                                   report->saveButton()->click();
                               },
                               saveAs(file)});
        program.action("classReportAction")->trigger();
        QCOMPARE(answers.seen, (QStringList{QString::fromUtf8("Raport klasy"),
                                            QString::fromUtf8("Zapisz raport klasy jako PDF")}));
        QCOMPARE(proposed, QStringList{store.folder()});
        QCOMPARE(log.lines.filter(QStringLiteral("report ")),
                 QStringList{QStringLiteral("report learners=2 unreadable=0")});
        QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
                 QStringLiteral("Zapisano w pliku ") + file);
        const QString text = pdfText(file).replace(QChar::Nbsp, QLatin1Char(' '));
        for (const char* expected : {"Raport klasy", "Ala Kowalska", "Żaneta Łęcka", "1 (ONE)"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("raport.pdf")});

    // Printed, to a file: the way of Save as PDF again.
    const QString printed = out.filePath(QStringLiteral("druk.pdf"));
    DialogAnswers printing(
        {[](QDialog* dialog) {
             auto* report = qobject_cast<ReportDialog*>(dialog);
             QVERIFY(report);
             report->printButton()->click();
         },
         [&printed](QDialog* dialog) {
             auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
             auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
             QVERIFY(qobject_cast<QPrintDialog*>(dialog) && printers && name);
             printers->setCurrentIndex(printers->count() - 1); // the file printer
             name->setText(printed);
             dialog->accept();
         }});
    program.action("classReportAction")->trigger();
    QCOMPARE(printing.seen.size(), 2);
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + printed);
    QVERIFY(pdfText(printed).contains(QString::fromUtf8("Żaneta Łęcka")));
}

QTEST_MAIN(TestLearnFlag)
#include "test_learnflag.moc"
