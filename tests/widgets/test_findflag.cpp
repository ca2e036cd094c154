#include "aboutwindow.h"
#include "answerwindow.h"
#include "bmpfixture.h"
#include "controls.h"
#include "flagcatalogue.h"
#include "fonts.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "picturefolder.h"
#include "platform.h"
#include "scriptedrandom.h"
#include "verdict.h"
#include "widgettest.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace findflag;
using namespace vexilo;
using widgettest::BoxCloser;
using widgettest::EventLog;

namespace {

// Every flag's picture has a colour of its own, so a picture on screen tells
// which flag it is.
QColor colourOf(int flag) {
    return QColor(flag * 7, 90, 160);
}

// The flag (FindIndex) whose picture the box holds; 0 for an empty box.
int flagIn(const PictureHolder* box) {
    if (box->picture().isNull())
        return 0;
    const QColor colour = box->picture().pixelColor(0, 0);
    for (int flag = 1; flag <= FlagCount; ++flag)
        if (colourOf(flag) == colour)
            return flag;
    return -1;
}

QString fileOf(const QString& folder, int flag) {
    return PictureFolder(folder).fileFor(entryByFindIndex(flag).picturePath());
}

void writePictures(const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("nato!"));
    for (int flag = 1; flag <= FlagCount; ++flag)
        if (!bmpfixture::write(fileOf(folder, flag), bmpfixture::makeBmp(6, 4, colourOf(flag))))
            qFatal("cannot write the picture of flag %d", flag);
}

QString nameOf(int flag) {
    return entryByFindIndex(flag).displayName();
}

// The flag that a scripted round (below) puts at place k: the target at its
// place, and the flags after the target, one by one, at the other places.
int flagAt(int target, int place, int k) {
    if (k == place)
        return target;
    const int j = k < place ? k : k - 1;
    return (target - 1 + j) % FlagCount + 1;
}

// The draws of a round with the target at place: the target, the place and
// one distractor for each other place.
std::vector<int> round(int target, int place) {
    std::vector<int> draws{target, place};
    for (int k = 1; k <= PlaceCount; ++k)
        if (k != place)
            draws.push_back(flagAt(target, place, k));
    return draws;
}

// The draws of a round whose first picture fails to load: nothing is drawn
// after place 1.
std::vector<int> roundFailingAtPlace1(int target, int place) {
    std::vector<int> draws{target, place};
    if (place != 1)
        draws.push_back(flagAt(target, place, 1));
    return draws;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QList<int> roundFlags(int target, int place) {
    QList<int> flags;
    for (int k = 1; k <= PlaceCount; ++k)
        flags.append(flagAt(target, place, k));
    return flags;
}

struct Round {
    int target;
    int place;
};

QString roundEvent(int target, int place) {
    return QStringLiteral("round target=%1 place=%2").arg(target).arg(place);
}

// A percentage as the user's locale writes it.
QString percent(QString text) {
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The program's three windows, made in the order of its start-up, with a
// scripted random source and a picture folder of the test's own.
struct Program {
    explicit Program(const QString& dataFolder, std::vector<int> script)
        : random(std::move(script))
        , mainWindow(random, PictureFolder(dataFolder))
        , answerWindow(&mainWindow, PictureFolder(dataFolder))
        , aboutWindow(FindFlagAbout) {
        mainWindow.setAnswerWindow(&answerWindow);
        mainWindow.setAboutWindow(&aboutWindow);
    }

    // Shows the main window as the message loop does; its first activation
    // sets up the first round.
    bool start() {
        mainWindow.show();
        mainWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mainWindow);
    }

    QStringList score() const {
        return {mainWindow.askedValue()->caption(), mainWindow.rightValue()->caption(),
                mainWindow.wrongValue()->caption(), mainWindow.percentValue()->caption()};
    }

    QList<int> places() const {
        QList<int> flags;
        for (int k = 1; k <= PlaceCount; ++k)
            flags.append(flagIn(mainWindow.place(k)));
        return flags;
    }

    void click(int k) { QTest::mouseClick(mainWindow.place(k), Qt::LeftButton); }

    ScriptedRandom random;
    MainWindow mainWindow;
    AnswerWindow answerWindow;
    AboutWindow aboutWindow;
};

} // namespace

// The findflag program on real widgets: its windows, its rounds as the user
// plays them, the folder problems and the ways out.
class TestFindFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void layout_data();
    void layout();
    void startUp();
    void rightClick_data();
    void rightClick();
    void wrongClick_data();
    void wrongClick();
    void clickWhileAnswerWindowOpen_data();
    void clickWhileAnswerWindowOpen();
    void pressFromAnotherWindow_data();
    void pressFromAnotherWindow();
    void doubleClickOnAWrongPicture();
    void digitKeys_data();
    void digitKeys();
    void pressThroughAccessibility_data();
    void pressThroughAccessibility();
    void aboutWindow_data();
    void aboutWindow();
    void folderMissing_data();
    void folderMissing();
    void answerPictureMissing();
    void pictureMissingMidRound_data();
    void pictureMissingMidRound();
    void exitRoutes_data();
    void exitRoutes();

private:
    QTemporaryDir m_pictures; // all 32 pictures
    QTemporaryDir m_empty;    // no picture folder at all
};

void TestFindFlag::initTestCase() {
    widgettest::initPlatform();
    QVERIFY(m_pictures.isValid());
    QVERIFY(m_empty.isValid());
    writePictures(m_pictures.path());
    setProgramEnd([] {});
}

void TestFindFlag::cleanup() {
    setProgramEnd([] {});
}

// ---- The windows as designed

void TestFindFlag::layout_data() {
    // A label's width and height follow its text: only its place counts.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    const int window = PixelsFor8pt;
    const QString none;
    const char* const scoreNames[] = {"asked", "right", "wrong", "percent"};
    const QString labels[] = {"Zadano :", "Dobre :", QString::fromUtf8("Złe :"), "Procent :"};
    for (int k = 1; k <= PlaceCount; ++k)
        QTest::addRow("place%d", k) << "main" << QStringLiteral("place%1").arg(k)
                                    << QRect(16 + (k - 1) % 3 * 144, 64 + (k - 1) / 3 * 96, 129, 89)
                                    << window << false << none;
    QTest::newRow("searchLabel") << "main"
                                 << "searchLabel" << QRect(8, 22, 0, 0) << int(PixelsFor14pt)
                                 << true << "SZUKAMY:";
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("scoreFrame%d", i + 1)
            << "main" << QStringLiteral("scoreFrame%1").arg(i + 1)
            << QRect(16, 352 + 32 * i, 161, 33) << window << false << none;
        QTest::addRow("%sCaption", scoreNames[i])
            << "main" << QLatin1String(scoreNames[i]) + QLatin1String("Caption")
            << QRect(24, 360 + 32 * i, 0, 0) << int(PixelsFor12pt) << false << labels[i];
        QTest::addRow("%sValue", scoreNames[i])
            << "main" << QLatin1String(scoreNames[i]) + QLatin1String("Value")
            << QRect(104, 360 + 32 * i, 0, 0) << int(PixelsFor12pt) << false << "0";
    }
    QTest::newRow("targetName") << "main"
                                << "targetName" << QRect(120, 8, 313, 41) << int(PixelsFor14pt)
                                << true << none;
    QTest::newRow("exitButton") << "main"
                                << "exitButton" << QRect(368, 456, 75, 25) << window << false
                                << QString::fromUtf8("&Wyjdź");
    QTest::newRow("aboutButton") << "main"
                                 << "aboutButton" << QRect(288, 456, 75, 25) << window << false
                                 << "&O mnie";
    QTest::newRow("answer picture")
        << "answer"
        << "picture" << QRect(16, 64, 345, 241) << window << false << none;
    QTest::newRow("answer flagName")
        << "answer"
        << "flagName" << QRect(24, 8, 329, 41) << int(PixelsFor17pt) << true << none;
    QTest::newRow("answer okButton")
        << "answer"
        << "okButton" << QRect(160, 320, 75, 25) << window << false << "OK";
}

void TestFindFlag::layout() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    Program program(m_pictures.path(), {});
    const QWidget* form = window == QLatin1String("main")
                              ? static_cast<QWidget*>(&program.mainWindow)
                              : &program.answerWindow;
    const auto* component = form->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(component);
    if (geometry.size().isEmpty())
        QCOMPARE(component->pos(), geometry.topLeft());
    else
        QCOMPARE(component->geometry(), geometry);
    QCOMPARE(QFontInfo(component->font()).pixelSize(), pixels);
    QCOMPARE(component->font().bold(), bold);
    QCOMPARE(
        QFontInfo(component->font()).family(),
        widgettest::shownFamily(QString::fromUtf16(SansSerif), QStringLiteral("Liberation Sans")));
    if (const auto* label = dynamic_cast<const TextLine*>(component))
        QCOMPARE(label->caption(), text);
    else if (const auto* panel = dynamic_cast<const CaptionFrame*>(component))
        QCOMPARE(panel->caption(), text);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(component))
        QCOMPARE(button->text(), text);
}

// ---- Rounds

void TestFindFlag::startUp() {
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3));
    QCOMPARE(program.mainWindow.windowTitle(), QStringLiteral("Vexilo i USNavy v.1.0"));
    QCOMPARE(program.mainWindow.size(), QSize(455, 493));
    QVERIFY(!program.mainWindow.windowIcon().isNull());
    QCOMPARE(program.answerWindow.windowTitle(), QString::fromUtf8("Prawidłowa odpowiedź"));
    QCOMPARE(program.answerWindow.size(), QSize(377, 358));
    QCOMPARE(program.score(), (QStringList{"0", "0", "0", "0"}));
    QVERIFY(program.mainWindow.targetName()->caption().isEmpty());

    QVERIFY(program.start());
    QCOMPARE(log.lines, (QStringList{"activate", roundEvent(11, 3)}));
    QCOMPARE(program.random.reseeds, 1);
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QCOMPARE(program.score(), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("CODE or ANSWER"));
    QCOMPARE(program.places(), roundFlags(11, 3));
    QCOMPARE(program.places().count(11), 1);
    QVERIFY(program.answerWindow.isHidden());
    QVERIFY(program.aboutWindow.isHidden());
    QVERIFY(closer.boxes.isEmpty());

    // The two buttons are the only tab stops; the exit button comes first.
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.exitButton());
    QTest::keyClick(program.mainWindow.exitButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.aboutButton());
    QTest::keyClick(program.mainWindow.aboutButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.exitButton());
}

void TestFindFlag::rightClick_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click, judged once") << true;
}

void TestFindFlag::rightClick() {
    QFETCH(bool, doubleClick);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 9));
    QVERIFY(program.start());

    QWidget* place = program.mainWindow.place(3);
    if (doubleClick) {
        QTest::mousePress(place, Qt::LeftButton);
        QTest::mouseRelease(place, Qt::LeftButton);
        QTest::mouseDClick(place, Qt::LeftButton);
        QTest::mouseRelease(place, Qt::LeftButton);
    } else {
        QTest::mouseClick(place, Qt::LeftButton);
    }
    QStringList events{"activate", roundEvent(11, 3), "click 3 right", roundEvent(20, 9)};
    if (doubleClick)
        events.append(QStringLiteral("second input"));
    QCOMPARE(log.lines, events);
    QCOMPARE(program.score(), (QStringList{"1", "1", "0", "100"}));
    QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("NEGATIVE"));
    QCOMPARE(program.places(), roundFlags(20, 9));
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(program.answerWindow.isHidden());
    QVERIFY(program.mainWindow.isActiveWindow());
    QVERIFY(closer.boxes.isEmpty());
}

void TestFindFlag::wrongClick_data() {
    QTest::addColumn<QString>("putAway");
    QTest::newRow("OK button") << "OK button";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("close box") << "close box";
}

void TestFindFlag::wrongClick() {
    QFETCH(QString, putAway);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 5) + round(7, 9));
    QVERIFY(program.start());

    program.click(1);
    // The answer window opens in front with the name and the picture of the
    // flag just missed; behind it the score and the next round are shown.
    QVERIFY(program.answerWindow.isVisible());
    QTRY_VERIFY(program.answerWindow.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), program.answerWindow.okButton());
    QCOMPARE(program.answerWindow.pos(), QPoint(200, 108));
    QCOMPARE(program.answerWindow.flagName()->caption(), QStringLiteral("CODE or ANSWER"));
    QCOMPARE(flagIn(program.answerWindow.picture()), 11);
    QCOMPARE(program.score(), (QStringList{"1", "0", "1", "0"}));
    QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("NEGATIVE"));
    QCOMPARE(program.places(), roundFlags(20, 5));
    QCOMPARE(log.lines,
             (QStringList{"activate", roundEvent(11, 3), "click 1 wrong", roundEvent(20, 5)}));

    // Putting it away gives the main window the focus back: one more round,
    // the same score.
    if (putAway == QLatin1String("OK button"))
        QTest::mouseClick(program.answerWindow.okButton(), Qt::LeftButton);
    else if (putAway == QLatin1String("Enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        program.answerWindow.close();
    QVERIFY(program.answerWindow.isHidden());
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QTRY_COMPARE(log.lines.mid(4), (QStringList{"activate", roundEvent(7, 9)}));
    QCOMPARE(program.places(), roundFlags(7, 9));
    QCOMPARE(program.score(), (QStringList{"1", "0", "1", "0"}));
    QCOMPARE(program.random.reseeds, 2);
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(closer.boxes.isEmpty());

    // Shown again, it is where the user left it.
    program.answerWindow.move(240, 150);
    program.answerWindow.hide();
    program.answerWindow.showAnswer(entryByFindIndex(20));
    QCOMPARE(program.answerWindow.pos(), QPoint(240, 150));
}

void TestFindFlag::clickWhileAnswerWindowOpen_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("score");
    QTest::addColumn<int>("answerShows");
    // The round on screen when the click comes: target 7 at place 9.
    QTest::newRow("wrong click") << 1 << QStringList{"2", "0", "2", "0"} << 7;
    QTest::newRow("right click") << 9 << QStringList{"2", "1", "1", "50"} << 11;
}

void TestFindFlag::clickWhileAnswerWindowOpen() {
    QFETCH(int, place);
    QFETCH(QStringList, score);
    QFETCH(int, answerShows);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 5) + round(7, 9) + round(15, 2));
    QVERIFY(program.start());
    program.click(1);
    QTRY_VERIFY(program.answerWindow.isActiveWindow());
    program.answerWindow.move(250, 160); // the user moved it

    // Back to the main window (a new round), the answer window stays open.
    program.mainWindow.activateWindow();
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QTRY_COMPARE(log.lines.mid(4), (QStringList{"activate", roundEvent(7, 9)}));

    program.click(place);
    QCOMPARE(
        log.lines.mid(6),
        (QStringList{QStringLiteral("click %1 %2").arg(place).arg(place == 9 ? "right" : "wrong"),
                     roundEvent(15, 2)}));
    QCOMPARE(program.score(), score);
    QCOMPARE(program.places(), roundFlags(15, 2));
    QCOMPARE(program.answerWindow.flagName()->caption(), nameOf(answerShows));
    QCOMPARE(flagIn(program.answerWindow.picture()), answerShows);
    // It neither moves nor takes the focus, and no further round follows.
    QVERIFY(program.answerWindow.isVisible());
    QCOMPARE(program.answerWindow.pos(), QPoint(250, 160));
    QTest::qWait(50);
    QVERIFY(program.mainWindow.isActiveWindow());
    QCOMPARE(log.lines.size(), 8);
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(closer.boxes.isEmpty());
}

void TestFindFlag::pressFromAnotherWindow_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("focusFirst");
    // The window manager hands the main window the focus before or after it
    // passes the click on.
    QTest::newRow("answer window, press first") << "answer" << false;
    QTest::newRow("answer window, focus first") << "answer" << true;
    QTest::newRow("about window, press first") << "about" << false;
    QTest::newRow("about window, focus first") << "about" << true;
}

// A click on a picture while another window of the program has the focus:
// the main window takes the focus without a round of its own, and the
// click is judged against the round on screen.
void TestFindFlag::pressFromAnotherWindow() {
    QFETCH(QString, from);
    QFETCH(bool, focusFirst);
    EventLog log;
    BoxCloser closer;
    const bool answer = from == QLatin1String("answer");
    Program program(m_pictures.path(), answer ? round(11, 3) + round(20, 5) + round(7, 9)
                                              : round(11, 3) + round(20, 5));
    QVERIFY(program.start());
    QWidget* other = answer ? static_cast<QWidget*>(&program.answerWindow) : &program.aboutWindow;
    if (answer)
        program.click(1);
    else
        QTest::mouseClick(program.mainWindow.aboutButton(), Qt::LeftButton);
    QTRY_VERIFY(other->isActiveWindow());
    const qsizetype before = log.lines.size();
    const Round onScreen = answer ? Round{20, 5} : Round{11, 3};

    QVERIFY(
        widgettest::clickIntoInactiveWindow(program.mainWindow.place(onScreen.place), focusFirst));

    const Round next = answer ? Round{7, 9} : Round{20, 5};
    QCOMPARE(log.lines.mid(before),
             (QStringList{QStringLiteral("click %1 right").arg(onScreen.place),
                          roundEvent(next.target, next.place)}));
    const QStringList score =
        answer ? QStringList{"2", "1", "1", "50"} : QStringList{"1", "1", "0", "100"};
    QCOMPARE(program.score(), score);
    QCOMPARE(program.random.reseeds, 1);
    QVERIFY(other->isVisible());
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(closer.boxes.isEmpty());
}

// The second press of a double click on a wrong picture lands on the main
// window beside the answer window that the first one opened: it is no
// click, and the answer window keeps the focus.
void TestFindFlag::doubleClickOnAWrongPicture() {
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 5));
    QVERIFY(program.start());
    program.click(1);
    QTRY_VERIFY(program.answerWindow.isActiveWindow());
    QTest::mouseDClick(program.mainWindow.place(1), Qt::LeftButton);
    QTest::mouseRelease(program.mainWindow.place(1), Qt::LeftButton);
    widgettest::settle();
    QCOMPARE(log.lines, (QStringList{"activate", roundEvent(11, 3), "click 1 wrong",
                                     roundEvent(20, 5), "second input"}));
    QVERIFY(program.answerWindow.isActiveWindow());
    QCOMPARE(program.score(), (QStringList{"1", "0", "1", "0"}));
}

// ---- Without the mouse

void TestFindFlag::digitKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("place"); // the place pressed; 0: none
    // The round on screen: target 11 at place 3.
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("3, right") << int(Qt::Key_3) << none << 3;
    QTest::newRow("keypad 3, right") << int(Qt::Key_3) << keypad << 3;
    QTest::newRow("1, wrong") << int(Qt::Key_1) << none << 1;
    QTest::newRow("keypad 9, wrong") << int(Qt::Key_9) << keypad << 9;
    // Shift: keyboards whose digits are shifted, and the keypad with Num
    // Lock off.
    QTest::newRow("Shift+7, wrong") << int(Qt::Key_7) << int(Qt::ShiftModifier) << 7;
    QTest::newRow("0, nothing") << int(Qt::Key_0) << none << 0;
    QTest::newRow("keypad 0, nothing") << int(Qt::Key_0) << keypad << 0;
    QTest::newRow("Ctrl+3, nothing") << int(Qt::Key_3) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+3, nothing") << int(Qt::Key_3) << int(Qt::AltModifier) << 0;
    QTest::newRow("keypad End, nothing") << int(Qt::Key_End) << keypad << 0;
}

// A digit pressed in the main window, wherever its focus is, is a click on
// its place: judged, counted, a new round; a wrong one opens the answer
// window. A key held down presses once. Other keys press nothing.
void TestFindFlag::digitKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, place);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + (place ? round(20, 5) : std::vector<int>{}));
    QVERIFY(program.start());

    for (QWidget* focus : {static_cast<QWidget*>(program.mainWindow.exitButton()),
                           static_cast<QWidget*>(program.mainWindow.aboutButton())}) {
        focus->setFocus();
        QKeyEvent held(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QApplication::sendEvent(focus, &held);
    }
    QCOMPARE(log.lines.size(), 2);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!place) {
        QCOMPARE(log.lines.size(), 2);
        QCOMPARE(program.score(), (QStringList{"0", "0", "0", "0"}));
        QVERIFY(program.answerWindow.isHidden());
        QVERIFY(closer.boxes.isEmpty());
        return;
    }
    const bool right = place == 3;
    QCOMPARE(log.lines.mid(2),
             (QStringList{QStringLiteral("click %1 %2").arg(place).arg(right ? "right" : "wrong"),
                          roundEvent(20, 5)}));
    const QStringList score =
        right ? QStringList{"1", "1", "0", "100"} : QStringList{"1", "0", "1", "0"};
    QCOMPARE(program.score(), score);
    QCOMPARE(program.answerWindow.isVisible(), !right);
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(closer.boxes.isEmpty());
}

void TestFindFlag::pressThroughAccessibility_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("score");
    // The first round: target 11 at place 3; the next ones: 20 at 5, 7 at 9.
    QTest::newRow("right") << "main" << 3 << QStringList{"click 3 right", roundEvent(20, 5)}
                           << QStringList{"1", "1", "0", "100"};
    QTest::newRow("wrong") << "main" << 8 << QStringList{"click 8 wrong", roundEvent(20, 5)}
                           << QStringList{"1", "0", "1", "0"};
    // The main window's activation comes first; the press is judged against
    // the round it sets up.
    QTest::newRow("from the about window")
        << "about" << 5
        << QStringList{"activate", roundEvent(20, 5), "click 5 right", roundEvent(7, 9)}
        << QStringList{"1", "1", "0", "100"};
}

// Each place is a button "Flaga <k>" with Qt's press action, which is one
// click on it, under the same activation rule.
void TestFindFlag::pressThroughAccessibility() {
    QFETCH(QString, from);
    QFETCH(int, place);
    QFETCH(QStringList, events);
    QFETCH(QStringList, score);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 5) + round(7, 9));
    QVERIFY(program.start());
    if (from == QLatin1String("about")) {
        QTest::mouseClick(program.mainWindow.aboutButton(), Qt::LeftButton);
        QTRY_VERIFY(program.aboutWindow.isActiveWindow());
    }
    const qsizetype before = log.lines.size();

    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(program.mainWindow.place(place));
    QCOMPARE(picture->role(), QAccessible::Button);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Flaga %1").arg(place));
    QCOMPARE(picture->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Qt's button clicks as its press comes up, a tenth of a second later.
    QTRY_COMPARE(log.lines.mid(before), events);
    QTest::qWait(200);
    QCOMPARE(log.lines.mid(before), events);
    QCOMPARE(program.score(), score);
    QTRY_VERIFY((place == 8 ? static_cast<QWidget*>(&program.answerWindow) : &program.mainWindow)
                    ->isActiveWindow());
    QVERIFY(closer.boxes.isEmpty());
}

void TestFindFlag::aboutWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("about button") << 0 << 0;
    QTest::newRow("O") << int(Qt::Key_O) << int(Qt::NoModifier);
    QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier);
}

void TestFindFlag::aboutWindow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    EventLog log;
    BoxCloser closer;
    Program program(m_pictures.path(), round(11, 3) + round(20, 5) + round(7, 9));
    QVERIFY(program.start());
    program.click(3);

    if (key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    else
        QTest::mouseClick(program.mainWindow.aboutButton(), Qt::LeftButton);
    QVERIFY(program.aboutWindow.isVisible());
    QTRY_VERIFY(program.aboutWindow.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), program.aboutWindow.okButton());
    QCOMPARE(program.aboutWindow.productName()->caption(), QStringLiteral("VEXILO"));
    QCOMPARE(log.lines.size(), 4); // no round of its own

    // Closing it gives the main window the focus back: a new round, the
    // same score.
    QTest::mouseClick(program.aboutWindow.okButton(), Qt::LeftButton);
    QVERIFY(program.aboutWindow.isHidden());
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QTRY_COMPARE(log.lines.mid(4), (QStringList{"activate", roundEvent(7, 9)}));
    QCOMPARE(program.score(), (QStringList{"1", "1", "0", "100"}));
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QVERIFY(closer.boxes.isEmpty());
}

// ---- Folder problems

// One picture missing in the middle of a round, set up after a click or as
// the main window takes the focus back: the places before it show the new
// round, it and the places after it are empty (not the old round's flags,
// which the new name is not), nothing more is drawn, and the next click is
// judged against the new round.
void TestFindFlag::pictureMissingMidRound_data() {
    QTest::addColumn<bool>("onActivation");
    QTest::newRow("after a click") << false;
    QTest::newRow("on activation") << true;
}

void TestFindFlag::pictureMissingMidRound() {
    QFETCH(bool, onActivation);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    writePictures(data.path());
    QVERIFY(QFile::remove(fileOf(data.path(), 25)));
    BoxCloser closer;
    // Round 1: target 4 at place 9. Round 2: target 20 at place 6, its
    // place 4 drawing flag 25. Round 3 follows at once.
    Program program(data.path(), round(4, 9) + std::vector<int>{20, 6, 1, 2, 3, 25} + round(7, 2));
    QVERIFY(program.start());
    QCOMPARE(program.places(), roundFlags(4, 9));

    if (onActivation) {
        QTest::mouseClick(program.mainWindow.aboutButton(), Qt::LeftButton);
        QTRY_VERIFY(program.aboutWindow.isActiveWindow());
        QTest::mouseClick(program.aboutWindow.okButton(), Qt::LeftButton);
        QTRY_VERIFY(program.mainWindow.isActiveWindow());
        QTRY_COMPARE(closer.boxes.size(), 1); // the activation's round
        QCOMPARE(closer.boxes[0].text,
                 "Problemy w folderze " +
                     QDir::toNativeSeparators(QDir(data.path()).filePath(QStringLiteral("nato!"))));
        QCOMPARE(program.score(), (QStringList{"0", "0", "0", "0"}));
    } else {
        program.click(9);
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(closer.boxes[0].text, QString::fromUtf8("Nie można wczytać obrazu „") +
                                           fileOf(data.path(), 25) +
                                           QString::fromUtf8("”: nie ma takiego pliku."));
        QCOMPARE(program.score(), (QStringList{"1", "1", "0", "100"}));
    }
    QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("NEGATIVE"));
    QCOMPARE(program.places(), (QList<int>{1, 2, 3, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(program.random.drawsLeft(), round(7, 2).size()); // nothing drawn after place 4
    QCOMPARE(program.mainWindow.rounds().targetIndex(), 20);
    QCOMPARE(program.mainWindow.rounds().targetPlace(), 6);

    program.click(6); // place 6 is empty, but holds round 2's target
    QCOMPARE(program.score(), onActivation ? (QStringList{"1", "1", "0", "100"})
                                           : (QStringList{"2", "2", "0", "100"}));
    QCOMPARE(program.places(), roundFlags(7, 2));
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QCOMPARE(closer.boxes.size(), 1);
}

void TestFindFlag::folderMissing_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("score");
    QTest::addColumn<int>("missing"); // the flag whose picture the report names
    // The first round: target 11 at place 3; the next one: target 20 at
    // place 5, its place 1 the first picture to fail (flag 21).
    QTest::newRow("right click") << 3 << QStringList{"1", "1", "0", "100"} << 21;
    QTest::newRow("wrong click") << 1 << QStringList{"1", "0", "1", "0"} << 11;
}

void TestFindFlag::folderMissing() {
    QFETCH(int, place);
    QFETCH(QStringList, score);
    QFETCH(int, missing);
    EventLog log;
    BoxCloser closer;
    const bool right = place == 3;
    Program program(m_empty.path(), roundFailingAtPlace1(11, 3) +
                                        (right ? roundFailingAtPlace1(20, 5) : std::vector<int>{}));
    QVERIFY(program.start());

    // The folder message, once, naming the folder the pictures are read
    // from; the name is shown, the places stay empty.
    const QString folderMessage =
        "Problemy w folderze " +
        QDir::toNativeSeparators(QDir(m_empty.path()).filePath(QStringLiteral("nato!")));
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_findflag"));
    QCOMPARE(closer.boxes[0].text, folderMessage);
    QCOMPARE(closer.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("CODE or ANSWER"));
    QCOMPARE(program.places(), QList<int>(PlaceCount, 0));
    QCOMPARE(program.score(), (QStringList{"0", "0", "0", "0"}));
    // Closing the message sets up no round.
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QCOMPARE(log.lines, (QStringList{"activate", roundEvent(11, 3),
                                     "message \"test_findflag\" \"" + folderMessage + "\"",
                                     "message closed"}));

    // The click is judged against the round as far as it got; the picture
    // that fails next goes to the default error report.
    program.click(place);
    QCOMPARE(closer.boxes.size(), 2);
    QCOMPARE(closer.boxes[1].title, QStringLiteral("test_findflag"));
    QCOMPARE(closer.boxes[1].icon, QMessageBox::Critical);
    QVERIFY2(closer.boxes[1].text.contains(fileOf(m_empty.path(), missing)),
             qPrintable(closer.boxes[1].text));
    QCOMPARE(program.score(), score);
    if (right) {
        QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("NEGATIVE"));
        QVERIFY(program.answerWindow.isHidden());
    } else {
        QCOMPARE(program.mainWindow.targetName()->caption(), QStringLiteral("CODE or ANSWER"));
        QCOMPARE(program.answerWindow.flagName()->caption(), QStringLiteral("CODE or ANSWER"));
        QCOMPARE(flagIn(program.answerWindow.picture()), 0);
        QVERIFY(program.answerWindow.isVisible());
    }
    QCOMPARE(log.lines.mid(4, 1),
             QStringList{QStringLiteral("click %1 %2").arg(place).arg(right ? "right" : "wrong")});
    // Closing the report sets up no round either.
    QTest::qWait(50);
    const QStringList after =
        (right ? QStringList{roundEvent(20, 5)} : QStringList{}) +
        QStringList{"message \"test_findflag\" \"" + closer.boxes[1].text + "\"", "message closed"};
    QCOMPARE(log.lines.mid(5), after);
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
    QCOMPARE(closer.boxes.size(), 2);
}

// The picture of the answer window fails to load after a wrong click: the
// failure is reported, the window shows the name without a picture (not
// the flag it showed before beside it), and the score still follows the
// counts, so that the verdict judges what the counts say. The round on
// screen stays.
void TestFindFlag::answerPictureMissing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePictures(folder.path());
    EventLog log;
    BoxCloser closer;
    int ends = 0;
    setProgramEnd([&] { ++ends; });

    // One wrong click, the answer window put away, then nine right ones:
    // 9 right of 10. Every round has its target at place 1.
    std::vector<int> script = round(1, 1) + round(2, 1) + round(3, 1);
    for (int flag = 4; flag <= 12; ++flag)
        script = script + round(flag, 1);
    Program program(folder.path(), script);
    QVERIFY(program.start());
    program.click(2);
    QTRY_VERIFY(program.answerWindow.isActiveWindow());
    QTest::mouseClick(program.answerWindow.okButton(), Qt::LeftButton);
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QTRY_COMPARE(program.mainWindow.targetName()->caption(), nameOf(3)); // the activation's round
    for (int i = 0; i < 9; ++i)
        program.click(1);
    QCOMPARE(program.score(), (QStringList{"10", "9", "1", "90"}));
    QCOMPARE(program.mainWindow.targetName()->caption(), nameOf(12));
    QCOMPARE(flagIn(program.answerWindow.picture()), 1);
    QVERIFY(closer.boxes.isEmpty());

    // The picture of flag 12 is gone; a wrong click.
    QVERIFY(QFile::remove(fileOf(folder.path(), 12)));
    const qsizetype before = log.lines.size();
    program.click(2);
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_findflag"));
    QVERIFY2(closer.boxes[0].text.contains(fileOf(folder.path(), 12)),
             qPrintable(closer.boxes[0].text));
    QCOMPARE(program.score(), (QStringList{"11", "9", "2", percent("81.82")}));
    QVERIFY(program.answerWindow.isVisible());
    QCOMPARE(program.answerWindow.flagName()->caption(), nameOf(12));
    QCOMPARE(flagIn(program.answerWindow.picture()), 0); // not the last flag's picture
    QCOMPARE(program.mainWindow.targetName()->caption(), nameOf(12));
    QCOMPARE(program.places(), roundFlags(12, 1));
    // No round after the click, and none when the report closes.
    QTRY_VERIFY(program.answerWindow.isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(
        log.lines.mid(before),
        (QStringList{"click 2 wrong", "message \"test_findflag\" \"" + closer.boxes[0].text + "\"",
                     "message closed"}));
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));

    // The verdict now: 81.82 fails.
    program.mainWindow.exitButton()->click();
    QCOMPARE(closer.boxes.size(), 2);
    QCOMPARE(closer.boxes[1].text, QString::fromUtf8(" Twój wynik: ") + percent("81.82") +
                                       QString::fromUtf8(" %   POĆWICZ!"));
    QCOMPARE(ends, 1);
}

// ---- Leaving

void TestFindFlag::exitRoutes_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("exit button") << "exit button";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Escape on the about button") << "Tab Escape";
    QTest::newRow("W") << "W";
    QTest::newRow("W on the about button") << "Tab W";
    QTest::newRow("Alt+W") << "Alt+W";
    QTest::newRow("Enter on the exit button") << "Enter";
    QTest::newRow("Space on the exit button") << "Space";
    QTest::newRow("close box") << "close box";
}

void TestFindFlag::exitRoutes() {
    QFETCH(QString, route);
    EventLog log;
    BoxCloser closer;
    int ends = 0;
    setProgramEnd([&] { ++ends; });
    Program program(m_pictures.path(), round(11, 3) + round(20, 5));
    QVERIFY(program.start());
    program.click(3);

    MainWindow& form = program.mainWindow;
    if (route.startsWith(QLatin1String("Tab "))) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.aboutButton());
        route = route.mid(4);
    }
    QWidget* focus = QApplication::focusWidget();
    if (route == QLatin1String("exit button"))
        QTest::mouseClick(form.exitButton(), Qt::LeftButton);
    else if (route == QLatin1String("Escape"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (route == QLatin1String("W"))
        QTest::keyClick(focus, Qt::Key_W);
    else if (route == QLatin1String("Alt+W"))
        QTest::keyClick(focus, Qt::Key_W, Qt::AltModifier);
    else if (route == QLatin1String("Enter"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (route == QLatin1String("Space"))
        QTest::keyClick(focus, Qt::Key_Space);
    else
        form.close();

    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_findflag"));
    QCOMPARE(closer.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(closer.boxes[0].text, QString::fromUtf8(" Twój wynik: 100 %   ZALICZONE!"));
    QCOMPARE(ends, 1);
    QCOMPARE(log.lines.last(), QStringLiteral("exit"));

    // However the program is left, the verdict comes once.
    form.close();
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(ends, 1);
}

QTEST_MAIN(TestFindFlag)

#include "test_findflag.moc"
