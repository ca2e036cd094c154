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

// learnflag's main window: its settings, its menus and their actions, the
// start of the trainers, "O programie" and the end of the program.
class TestLearnFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowSettings();
    void actions_data();
    void actions();
    void startTrainer_data();
    void startTrainer();
    void aboutWindow();
    void aboutWindowMadeWhenAsked();
    void closing();
    void fileMenu();

private:
    QTemporaryDir m_data;
    int m_ends = 0;
};

void TestLearnFlag::initTestCase() {
    QVERIFY(learnflagtest::setUp(m_data));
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

QTEST_MAIN(TestLearnFlag)
#include "test_learnflag.moc"
