/*
 * Drives the learnflag main window from outside, by keys and menu actions, and checks what can be
 * seen afterwards: window states, dialog titles, message boxes and log lines. One temporary folder
 * is prepared before the first test, and the tests build their windows on its path. The end of the
 * program is replaced by a counter around each test, so a quit can be observed while the test
 * process runs on. Logs and dialog catchers have to exist before the step they watch, because they
 * are read straight after it.
 */
#include "aboutwindow.h"
#include "bmpfixture.h"
#include "chart.h"
#include "controls.h"
#include "learnflagtest.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "verdict.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;
using namespace learnflagtest;
using learnflag::Chart;
using learnflag::MainWindow;
using widgettest::BoxCloser;
using widgettest::EventLog;

// learnflag's main window: its settings, its menus and their shortcuts, the
// start of the trainers, "O programie" and the end of the program.
class TestLearnFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowSettings();
    void shortcuts_data();
    void shortcuts();
    void startTrainer_data();
    void startTrainer();
    void aboutWindow();
    void aboutWindowMadeWhenAsked();
    void closing();
    void fileMenu();

private:
    // Shared by all tests and prepared once; it lives as long as the test object, so its path
    // stays valid for every window built on it.
    QTemporaryDir m_data;
    // Calls of the program's end since init(), which sets it back to 0 before each test function
    // and each data row.
    int m_ends = 0;
};

void TestLearnFlag::initTestCase() {
    // A failure here makes Qt Test skip the test functions, so none of them runs without its
    // folder.
    QVERIFY(learnflagtest::setUp(m_data));
}

void TestLearnFlag::init() {
    m_ends = 0;
    // Quitting only raises the count, which leaves the test able to go on and look at the window.
    setProgramEnd([this] { ++m_ends; });
}

void TestLearnFlag::cleanup() {
    // The handler set in init() holds this object's pointer; an empty one takes its place so that
    // no later call reaches the counter.
    setProgramEnd([] {});
}

void TestLearnFlag::windowSettings() {
    // Made before the program, since the line about the pictures is written while the window is
    // being built, before start().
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
    // Compares the whole log, so a second line written during construction would fail as well.
    QCOMPARE(log.lines, QStringList{QStringLiteral("chart pictures=32 unreadable=0")});

    QVERIFY(program.start());
    QCOMPARE(QApplication::focusWidget(), program.chart());
}

void TestLearnFlag::shortcuts_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("state");     // after the key, from zoom 125, names shown
    QTest::addColumn<QStringList>("shown"); // the dialogs it opened, in turn
    // The state each row starts from. Rows whose dialog is cancelled expect it back unchanged.
    const QString before = QStringLiteral("zoom 125, names shown, running");
    QTest::newRow("save as PDF") << QKeySequence(Qt::CTRL | Qt::Key_S) << before
                                 << QStringList{QString::fromUtf8("Zapisz tablicę jako PDF")};
    // The platform's standard print key, where the other rows spell out their keys.
    QTest::newRow("print") << QKeySequence(QKeySequence::Print) << before
                           << QStringList{QStringLiteral("Drukowanie")};
    QTest::newRow("quit") << QKeySequence(Qt::CTRL | Qt::Key_Q)
                          << QStringLiteral("zoom 125, names shown, ended") << QStringList();
    // One zoom step is 25: from 125 this key gives 150, and Ctrl+Minus gives 100.
    QTest::newRow("zoom in") << QKeySequence(Qt::CTRL | Qt::Key_Plus)
                             << QStringLiteral("zoom 150, names shown, running") << QStringList();
    QTest::newRow("zoom in, =") << QKeySequence(Qt::CTRL | Qt::Key_Equal)
                                << QStringLiteral("zoom 150, names shown, running")
                                << QStringList();
    QTest::newRow("zoom out") << QKeySequence(Qt::CTRL | Qt::Key_Minus)
                              << QStringLiteral("zoom 100, names shown, running") << QStringList();
    QTest::newRow("zoom reset") << QKeySequence(Qt::CTRL | Qt::Key_0)
                                << QStringLiteral("zoom 100, names shown, running")
                                << QStringList();
    QTest::newRow("hide names") << QKeySequence(Qt::CTRL | Qt::Key_H)
                                << QStringLiteral("zoom 125, names hidden, running")
                                << QStringList();
    QTest::newRow("practice") << QKeySequence(Qt::CTRL | Qt::Key_R) << before
                              << QStringList{QString::fromUtf8("Kto ćwiczy?")};
}

void TestLearnFlag::shortcuts() {
    // Each shortcut does its item's job, pressed in the main window.
    QFETCH(QKeySequence, key);
    QFETCH(QString, state);
    QFETCH(QStringList, shown);
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    // Starting off 100 lets the reset show as a change, and leaves room for a step both ways.
    chart->setZoom(125);
    QStringList opened;
    // Notes the title, then rejects the dialog as Cancel would, so nothing gets printed or saved.
    // The list is declared first because the handler keeps a reference to it and must not outlive
    // it.
    const widgettest::WhenShown<QDialog> cancel([&opened](QDialog* dialog) {
        opened.append(dialog->windowTitle());
        dialog->reject();
    });
    QTest::keySequence(&program.mainWindow, key);
    // What it opens opens once the press has returned.
    QCoreApplication::processEvents();
    // Folds zoom, names and end into one text, so that a key which also changes something else
    // fails. Ctrl+H, for example, must give "zoom 125, names hidden, running".
    QCOMPARE(QStringLiteral("zoom %1, names %2, %3")
                 .arg(chart->zoom())
                 .arg(QLatin1String(chart->namesHidden() ? "hidden" : "shown"))
                 .arg(QLatin1String(m_ends ? "ended" : "running")),
             state);
    // Rows with an empty list also prove that no dialog came up.
    QCOMPARE(opened, shown);
}

void TestLearnFlag::startTrainer_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("kind"); // "missing", "not executable", "folder", "program"
    // The expected cause, with %1 for the file's full path. An empty one means that the start must
    // succeed.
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
    // A new folder for each row, so a mark left by an earlier start cannot be mistaken for this
    // one's.
    QTemporaryDir bin;
    const QString file = bin.filePath(program);
    const QString started = bin.filePath(QStringLiteral("started"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(bin.path()).mkdir(program));
    } else if (kind != QLatin1String("missing")) {
        // A stand-in that leaves a mark and ends at once.
        QVERIFY(
            bmpfixture::write(file, "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/started\"\n"));
        // Both kinds get the same script; the owner's execute permission alone separates "program"
        // from "not executable".
        if (kind == QLatin1String("program"))
            QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner));
    }
    EventLog log;
    Program learn(m_data.path());
    learn.mainWindow.setTrainerFolder(bin.path());
    QVERIFY(learn.start());
    // Has to be in place before the action is triggered, as its boxes are counted right after.
    BoxCloser closer;
    const char* action =
        program == QLatin1String("findflag") ? "startFindflagAction" : "startNameflagAction";
    learn.action(action)->trigger();
    if (reason.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
        QCOMPARE(log.lines.last(), QStringLiteral("start ") + program);
        QTRY_VERIFY(QFile::exists(started));
        // The shell creates the mark before echo fills it, so existence alone is too early. The
        // full size is the path in UTF-8 bytes plus a newline: "/tmp/x/findflag" is 15 bytes,
        // which makes 16. Waiting for it also keeps the folder until the script has written.
        QTRY_COMPARE(QFile(started).size(), qint64(file.toUtf8().size() + 1));
    } else {
        const QString why = reason.arg(file);
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
        // The two-argument form fills %1 and %2 in one pass, so a percent sign inside the path is
        // not taken for a placeholder.
        QCOMPARE(closer.boxes.first().text,
                 QStringLiteral("Nie udało się uruchomić programu %1: %2.").arg(program, why));
        // Exactly one line about starting is allowed, which rules out a success being logged
        // beside the failure.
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
    // Activation comes from the window system and may arrive after the trigger has returned, hence
    // the wait.
    QVERIFY(QTest::qWaitForWindowActive(&program.aboutWindow));
    QCOMPARE(program.aboutWindow.windowTitle(), QStringLiteral("O programie"));
    QCOMPARE(program.aboutWindow.productName()->caption(), QStringLiteral("Vexilo"));
    // One version, the build's, as --version prints it.
    QCOMPARE(program.aboutWindow.version()->caption(), QStringLiteral("v." VEXILO_VERSION));
    // Its own icon, not the stand-in for a missing one.
    const QImage icon = program.aboutWindow.icon()->picture();
    QCOMPARE(icon, QImage(QStringLiteral(":/icons/learnflag.xpm")));
    // Two null images compare equal, so without this check a missing resource would pass the
    // comparison above.
    QVERIFY(!icon.isNull());
    program.aboutWindow.okButton()->click();
    QVERIFY(program.aboutWindow.isHidden());
    QVERIFY(program.mainWindow.isVisible());
}

void TestLearnFlag::aboutWindowMadeWhenAsked() {
    // Made when "O programie" is first chosen, and the same window every
    // time after; gone with the main window.
    const auto aboutWindows = widgettest::topLevelWidgetsOf<AboutWindow>;
    // The count is taken anew at each call. It must be 0 here for the later counts to mean this
    // window's own.
    QCOMPARE(aboutWindows().size(), 0);
    {
        // Lives in a block of its own, so that it is destroyed before the last count below.
        MainWindow window{PictureFolder(m_data.path())};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(aboutWindows().size(), 0);
        QAction* action = window.findChild<QAction*>(QStringLiteral("aboutAction"));
        AboutWindow* first = nullptr;
        // The first round remembers the window's address, the second must find the same one. The
        // count of 1 in both shows that no further window was made.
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
            // OK hides the window without destroying it, which is what lets the next round find it
            // again.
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
    // Exactly one end for one key press, where the shortcut rows only ask whether there was any.
    QCOMPARE(m_ends, 1);
    QCOMPARE(log.lines.last(), QStringLiteral("exit"));
}

void TestLearnFlag::fileMenu() {
    // Each document printed and saved, one after the other, and every
    // item with a letter of its own.
    Program program(m_data.path());
    // Reaches the menu through its quit item, taking the first object the action was added to.
    // With no such object, or one that is not a menu, the pointer is null and the next check stops
    // the test.
    QMenu* file = program.action("quitAction")->associatedObjects().isEmpty()
                      ? nullptr
                      : qobject_cast<QMenu*>(program.action("quitAction")->associatedObjects()[0]);
    QVERIFY(file);
    QStringList items;
    QString letters;
    for (QAction* action : file->actions()) {
        items.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // The letter after the ampersand is the item's mnemonic; "&Print" would give "p". Without
        // an ampersand the index is -1 and the position after it would wrongly be the first
        // letter, so that is checked before reading.
        const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
        if (!action->isSeparator()) {
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            const QChar letter = action->text().at(amp + 1).toLower();
            // Letters are compared in lower case, since a mnemonic works regardless of case.
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters.append(letter);
        }
    }
    // Order and grouping count too, with "-" for each separator.
    QCOMPARE(items, (QStringList{"printAction", "savePdfAction", "-", "printCardsAction",
                                 "saveCardsPdfAction", "-", "printTestAction", "saveTestPdfAction",
                                 "-", "classReportAction", "-", "quitAction"}));
}

// Supplies a main() that creates the QApplication these widgets need. The include after it brings
// in the meta-object code, required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLearnFlag)
#include "test_learnflag.moc"
