/*
 * Runs the nameflag program, with its real main window and about window, through simulated mouse
 * and keyboard input and compares the screen, the score, the random draws and the event log with
 * expected values. The tests build a Program from a picture folder and a scripted list of numbers,
 * so the target of each round is known beforehand and its picture is recognised by colour.
 * initTestCase writes those pictures once, and init puts a counter in the place of the program's
 * end, so that leaving can be tested without ending the test process. An EventLog is made before
 * the Program it listens to, and a BoxCloser before the input that opens a message box, because
 * the box is closed and recorded within that input.
 */
#include "aboutwindow.h"
#include "bmpfixture.h"
#include "controls.h"
#include "flagcatalogue.h"
#include "fonts.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "picturefolder.h"
#include "scriptedrandom.h"
#include "verdict.h"
#include "widgettest.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QLocale>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vexilo;
using nameflag::MainWindow;
using widgettest::BoxCloser;
using widgettest::EventLog;

namespace {

// Each flag's test picture has a colour of its own.
QColor colourOf(int k) {
    // Flag 5 gives (35, 220, 100) and flag 32 gives (224, 31, 100). The formula stays within 0 to
    // 255 up to k = 36; with k = 37 the red part would be 259 and the colour invalid.
    return QColor(k * 7, 255 - k * 7, 100);
}

// The blank in front belongs to the expected text, and unlike the folder message there is none at
// the end. The caption is decoded as UTF-8 because some button captions hold Polish letters.
QString wrongAnswer(const char* caption) {
    return QString::fromUtf8(" BŁĄD !! powinno być : ") + QString::fromUtf8(caption);
}

// The folder error box names the folder the pictures are read from.
QString folderError(const QString& dataFolder) {
    // The folder part is written with the platform's separators, so a data folder /tmp/x gives "
    // Błąd w folderze /tmp/x/nato! " on Linux. The blanks at both ends are part of the text
    // compared.
    return QString::fromUtf8(" Błąd w folderze ") +
           QDir::toNativeSeparators(QDir(dataFolder).filePath(QStringLiteral("nato!"))) +
           QLatin1Char(' ');
}

// nameflag as its main() puts it together, with a scripted random source
// and a picture folder of the test's own.
struct Program {
    // The script holds the targets in the order of the rounds. It needs one number for the start
    // and one for each answer or return from the about window that sets up a round.
    Program(const QString& dataFolder, std::vector<int> script)
        : random(std::move(script))
        , mainWindow(random, PictureFolder(dataFolder))
        , aboutWindow(NameFlagAbout) {
        // Done in the body because aboutWindow is constructed after mainWindow. The main window
        // receives the address of a member, so a Program has to stay where it was built.
        mainWindow.setAboutWindow(&aboutWindow);
    }
    // Becoming active is what sets up the first round, so the first scripted number is used here.
    // The result is false when the window does not become active in time, and callers check it
    // with QVERIFY.
    bool start() {
        mainWindow.show();
        mainWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mainWindow);
    }
    // The colour in the middle of the picture box.
    QColor shown() const { return mainWindow.picture()->grab().toImage().pixelColor(104, 60); }
    // The order is asked, right, wrong, percent. One right answer out of two reads {"2", "1", "1",
    // "50"}, and the expected lists of the tests follow the same order.
    QStringList displays() const {
        return {mainWindow.askedValue()->caption(), mainWindow.rightValue()->caption(),
                mainWindow.wrongValue()->caption(), mainWindow.percentValue()->caption()};
    }

    // Declared before mainWindow because members are constructed in the order of declaration and
    // the window is handed this object. The tests read the reseeds, the bounds and the draws left
    // from it afterwards.
    ScriptedRandom random;
    MainWindow mainWindow;
    AboutWindow aboutWindow;
};

// Keeps the lines that contain the given words, so "round target=5" stays while "answer 5 right"
// and "activate" drop out. The size of the result is the number of rounds set up.
QStringList rounds(const QStringList& log) {
    return log.filter(QStringLiteral("round target="));
}

} // namespace

// The nameflag program on the offscreen platform: its window, rounds,
// keyboard, about window, message boxes and verdict.
class TestNameFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once before the tests, and init and cleanup round each run of a
    // test function, which means once per data row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data is not a test of its own: it fills the table whose rows are
    // passed, one run each, to the test named without the ending.
    void layout_data();
    void layout();
    void windowSettings();
    void startUp();
    void tabOrder();
    void answers_data();
    void answers();
    void keyboardAnswers_data();
    void keyboardAnswers();
    void leaving_data();
    void leaving();
    void aboutWindow_data();
    void aboutWindow();
    void pressFromTheAboutWindow_data();
    void pressFromTheAboutWindow();
    void heldEnterInTheWrongAnswerBox();
    void doubleClickIsOneAnswer();
    void missingFolder();
    void badPictureLeavesTheBoxEmpty();

private:
    // Holds the pictures of all the flags. The tests only read from it, so it is written once and
    // shared.
    QTemporaryDir m_data;
    // Has no nato! folder inside, which is what missingFolder relies on; nothing may be written
    // here.
    QTemporaryDir m_empty;
    // How often the program has asked to end since init last set the count to 0.
    int m_ends = 0;
};

// Numbers run from 1 as the answer buttons and colourOf do. Each picture has a single colour, so
// however it is stretched to the box, the pixel that shown() reads keeps that colour.
void TestNameFlag::initTestCase() {
    widgettest::initPlatform();
    QVERIFY(m_data.isValid() && m_empty.isValid());
    // The folder must exist before the pictures are written into it, and its name must agree with
    // the paths PictureFolder builds and with the text in folderError.
    QVERIFY(QDir(m_data.path()).mkdir(QStringLiteral("nato!")));
    const PictureFolder folder(m_data.path());
    for (int k = 1; k <= FlagCount; ++k)
        QVERIFY(bmpfixture::write(folder.fileFor(entryByNameIndex(k).picturePath()),
                                  bmpfixture::makeBmp(40, 20, colourOf(k))));
}

// The function installed here replaces the real end of the program, so leaving adds one to m_ends
// and the test goes on to look at the result.
void TestNameFlag::init() {
    m_ends = 0;
    setProgramEnd([this] { ++m_ends; });
}

// The function from init refers to this object, so it is taken out again after each run and
// replaced by one that does nothing.
void TestNameFlag::cleanup() {
    setProgramEnd([] {});
}

// A row carries the object name, the place and the caption of one component. The picture has no
// caption, and its empty string is not compared.
void TestNameFlag::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // labels: height 0, sized to their text
    QTest::addColumn<QString>("caption");
    QTest::newRow("picture") << "picture" << QRect(40, 16, 209, 121) << QString();
    QTest::newRow("askedCaption") << "askedCaption" << QRect(264, 25, 0, 0) << "Zadano :";
    QTest::newRow("rightCaption") << "rightCaption" << QRect(264, 48, 0, 0) << "Dobre :";
    QTest::newRow("wrongCaption") << "wrongCaption" << QRect(264, 72, 0, 0)
                                  << QString::fromUtf8("Złe :");
    QTest::newRow("percentCaption") << "percentCaption" << QRect(264, 96, 0, 0) << "Procent :";
    QTest::newRow("askedValue") << "askedValue" << QRect(344, 24, 0, 0) << "0";
    QTest::newRow("rightValue") << "rightValue" << QRect(344, 48, 0, 0) << "0";
    QTest::newRow("wrongValue") << "wrongValue" << QRect(344, 72, 0, 0) << "0";
    QTest::newRow("percentValue") << "percentValue" << QRect(344, 96, 0, 0) << "0";
    // The place in this table gives the number of the button and with it the flag: "1 ZASTĘPCZA"
    // is the eleventh entry, so it must be answer11, and "Turn" is the last, answer32. Moving an
    // entry changes the expected names of those after it.
    const struct {
        int left, top, width;
        const char* caption;
    } buttons[] = {
        {8, 160, 75, "1 (ONE)"},         {80, 160, 75, "2 (TWO)"},
        {152, 160, 75, "3 (THREE)"},     {224, 160, 75, "4 (FOUR)"},
        {296, 160, 75, "5 (FIVE)"},      {8, 184, 75, "6 (SIX)"},
        {80, 184, 75, "7 (SEVEN)"},      {152, 184, 75, "8 (EIGHT)"},
        {224, 184, 75, "9 (NINE)"},      {296, 184, 75, "0 (ZERO)"},
        {8, 216, 80, "1 ZASTĘPCZA"},     {98, 216, 80, "2 ZASTĘPCZA"},
        {192, 216, 80, "3 ZASTĘPCZA"},   {288, 216, 80, "4 ZASTĘPCZA"},
        {8, 248, 89, "Code/Answer"},     {96, 248, 89, "Screen"},
        {184, 248, 89, "Corpen"},        {272, 248, 89, "Designation"},
        {360, 248, 89, "Division"},      {8, 272, 89, "Emergency"},
        {96, 272, 89, "Group/Flotilla"}, {184, 272, 89, "Formation"},
        {272, 272, 89, "Interrogative"}, {360, 272, 89, "Negative"},
        {8, 296, 89, "Preparative"},     {96, 296, 89, "Port"},
        {184, 296, 89, "Speed"},         {272, 296, 89, "Squadron"},
        {360, 296, 89, "Starboard"},     {8, 320, 89, "Station"},
        {96, 320, 89, "Subdivision"},    {184, 320, 89, "Turn"},
    };
    int k = 0;
    for (const auto& b : buttons) {
        // The counter is raised before use, so the names start at answer1 and not at answer0.
        const QString name = QStringLiteral("answer%1").arg(++k);
        QTest::newRow(qPrintable(name))
            << name << QRect(b.left, b.top, b.width, 25) << QString::fromUtf8(b.caption);
    }
    QTest::newRow("exitButton") << "exitButton" << QRect(376, 368, 75, 25) << "&Koniec";
    QTest::newRow("aboutButton") << "aboutButton" << QRect(296, 368, 75, 25) << "&O mnie";
}

void TestNameFlag::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    // The window is built but never shown. Rounds begin with activation, so none is drawn and an
    // empty script is enough.
    Program program(m_data.path(), {});
    auto* component = program.mainWindow.findChild<QWidget*>(name);
    QVERIFY(component);
    // The geometry of a widget is relative to its parent, so the numbers in the table mean
    // something only when the component sits directly in the main window.
    QCOMPARE(component->parentWidget(), &program.mainWindow);
    // For a label only the corner from the table counts. The size is worked out from the font in
    // use, so that the test holds for whatever font the machine supplies at that pixel size.
    if (auto* label = qobject_cast<TextLine*>(component)) {
        QCOMPARE(label->caption(), caption);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), int(PixelsFor12pt));
        const QFontMetrics metrics(label->font());
        QCOMPARE(
            label->geometry(),
            QRect(geometry.topLeft(), QSize(metrics.horizontalAdvance(caption), metrics.height())));
    } else {
        // The picture and the buttons have fixed sizes, so the whole rectangle must agree.
        QCOMPARE(component->geometry(), geometry);
    }
    if (auto* button = qobject_cast<QPushButton*>(component)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(QFontInfo(button->font()).pixelSize(), int(PixelsFor8pt));
    }
}

void TestNameFlag::windowSettings() {
    Program program(m_data.path(), {});
    MainWindow& form = program.mainWindow;
    QCOMPARE(form.windowTitle(), QStringLiteral("Vexilo v.2.0"));
    // The size without the window frame; the component positions in layout_data are relative to
    // this area.
    QCOMPARE(form.size(), QSize(458, 402));
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The exit button is also the cancel button, which is why Escape leaves the program in the
    // leaving test.
    QCOMPARE(form.cancelButton(), form.exitButton());
    QCOMPARE(form.exitButton()->stockIcon(), StockIcon::Cancel);
    QCOMPARE(form.aboutButton()->stockIcon(), StockIcon::Help);
    QCOMPARE(form.exitButton()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.exitButton()->toolTip(), QString::fromUtf8("Wyjście z programu"));
    QCOMPARE(form.aboutButton()->toolTip(), QStringLiteral("Informacje o programie"));
    for (QWidget* hinted : {form.exitButton(), form.aboutButton()})
        QCOMPARE(hinted->toolTipDuration(), HintDurationMs);
    QCOMPARE(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), HintDelayMs);
    // Every button of the window can be seen and pressed: the 32 answers,
    // the exit and the about button, nothing hidden.
    const QList<QAbstractButton*> buttons = form.findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), FlagCount + 2);
    for (const QAbstractButton* button : buttons) {
        // The window itself is not shown in this test, so isVisible() would be false for each
        // button. isVisibleTo asks whether the button would appear once the window does.
        QVERIFY(button->isVisibleTo(&form));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    }
    QVERIFY(program.aboutWindow.isHidden());
}

// Fixes what a start does and nothing more: one activation, one reseed, one draw and one round,
// with the score untouched and the first answer button focused.
void TestNameFlag::startUp() {
    EventLog log;
    Program program(m_data.path(), {5});
    QVERIFY(program.start());
    MainWindow& form = program.mainWindow;
    QCOMPARE(log.lines, (QStringList{"activate", "round target=5"}));
    QCOMPARE(program.random.reseeds, 1);
    // A single entry means a single draw, and its value shows the range asked for. The scripted 5
    // becomes target 5 directly.
    QCOMPARE(program.random.bounds, std::vector<int>{FlagCount});
    QCOMPARE(form.rounds().targetIndex(), 5);
    // 0 means that no answer has been given yet, as answers are numbered from 1.
    QCOMPARE(form.rounds().answerIndex(), 0);
    QCOMPARE(program.shown(), colourOf(5));
    QCOMPARE(program.displays(), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(QApplication::focusWidget(), form.answerButton(1));
    QVERIFY(program.aboutWindow.isHidden());
}

void TestNameFlag::tabOrder() {
    Program program(m_data.path(), {5});
    QVERIFY(program.start());
    QStringList forward;
    // 34 steps go once round the window: from answer1 over the 31 other answers, the exit and the
    // about button, and back to answer1. The focused widget is looked up again for each key
    // because the key before has moved it.
    for (int i = 0; i < 34; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected;
    for (int k = 2; k <= 32; ++k)
        expected.append(QStringLiteral("answer%1").arg(k));
    expected << "exitButton"
             << "aboutButton"
             << "answer1";
    QCOMPARE(forward, expected);
    // From answer1 one step back wraps round to the last control, the about button. Up then goes
    // one further back, to the exit button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.aboutButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.exitButton());
}

// Each row needs one more target than it has answers, because an answer is followed at once by the
// next round.
void TestNameFlag::answers_data() {
    QTest::addColumn<QList<int>>("targets"); // the first is drawn at start-up
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("displays");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("right") << QList<int>{5, 9} << QList<int>{5} << QStringList{"1", "1", "0", "100"}
                           << QStringList();
    QTest::newRow("wrong") << QList<int>{5, 9} << QList<int>{3} << QStringList{"1", "0", "1", "0"}
                           << QStringList{wrongAnswer("5 (FIVE)")};
    // Targets 1 and 15 are answered rightly, and 1 is pressed while 32 is shown. That makes 3
    // asked, 2 right, 1 wrong and 200 / 3 = 66.67 percent, written with the decimal point of the
    // system's locale.
    QTest::newRow("right, right, wrong")
        << QList<int>{1, 15, 32, 2} << QList<int>{1, 15, 1}
        << QStringList{"3", "2", "1", "66" + QLocale::system().decimalPoint() + "67"}
        << QStringList{wrongAnswer("Turn")};
    // Button 16 is pressed for flag 15 and button 12 for flag 11, and the boxes must name the
    // flags shown, 15 and 11, not the buttons pressed.
    QTest::newRow("wrong names the target's caption")
        << QList<int>{15, 11, 4} << QList<int>{16, 12} << QStringList{"2", "0", "2", "0"}
        << QStringList{wrongAnswer("Code/Answer"), wrongAnswer("1 ZASTĘPCZA")};
    // Two draws in a row may give the same flag. The second counts as a round of its own and is
    // not drawn again.
    QTest::newRow("the same flag twice") << QList<int>{7, 7, 3} << QList<int>{7, 7}
                                         << QStringList{"2", "2", "0", "100"} << QStringList();
}

void TestNameFlag::answers() {
    QFETCH(QList<int>, targets);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, displays);
    QFETCH(QStringList, boxes);
    EventLog log;
    Program program(m_data.path(), std::vector<int>(targets.begin(), targets.end()));
    QVERIFY(program.start());
    MainWindow& form = program.mainWindow;

    // While a wrong-answer box is open, the new score is on screen and the
    // flag just answered is still shown.
    BoxCloser closer;
    QStringList seen;
    // Runs inside the mouseClick further down, while the box is still open. The next round is set
    // up only after the box has closed, so targetIndex() still gives the flag just answered.
    closer.whileOpen = [&](const widgettest::SeenBox& box) {
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        // Appended before the counts are compared, so seen.size() is the number of wrong answers
        // with this one included. In the third row it is 1, plus 2 right answers, and the asked
        // label must show 3.
        seen.append(box.text);
        QCOMPARE(program.shown(), colourOf(form.rounds().targetIndex()));
        QCOMPARE(form.askedValue()->caption(),
                 QString::number(seen.size() + form.rounds().score().rightCount));
        QCOMPARE(form.wrongValue()->caption(), QString::number(seen.size()));
        QCOMPARE(form.percentValue()->caption(),
                 formatPercent(form.rounds().score().percent, QLocale().decimalPoint()));
    };
    QStringList judged;
    for (int i = 0; i < answers.size(); ++i) {
        const int k = answers[i];
        judged.append(
            QStringLiteral("answer %1 %2").arg(k).arg(k == targets[i] ? "right" : "wrong"));
        QTest::mouseClick(form.answerButton(k), Qt::LeftButton);
        // The last answer is still kept although the next round already stands.
        QCOMPARE(form.rounds().answerIndex(), k);
        // The index i + 1 is valid because targets is one longer than answers.
        QCOMPARE(form.rounds().targetIndex(), targets[i + 1]);
        QCOMPARE(program.shown(), colourOf(targets[i + 1]));
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(program.displays(), displays);
    // After a box has closed, the focus may come back to the window a little later, so this waits
    // instead of checking once.
    QTRY_VERIFY(form.isActiveWindow());
    QCOMPARE(log.lines.filter(QStringLiteral("answer ")), judged);
    // One round per answer, and no activation after closing a box.
    QCOMPARE(rounds(log.lines).size(), targets.size());
    QCOMPARE(log.lines.count(QStringLiteral("activate")), 1);
    // The script is used up exactly, so no round made a second draw.
    QCOMPARE(program.random.drawsLeft(), std::size_t(0));
}

void TestNameFlag::keyboardAnswers_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << 1;
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << 1;
    QTest::newRow("Space") << QList<int>{Qt::Key_Space} << 1;
    QTest::newRow("Right, Enter") << QList<int>{Qt::Key_Right, Qt::Key_Return} << 2;
    // From answer1, Up goes to the about button, Left to the exit button and Up to answer32. Down
    // returns to the exit button, Left goes to answer32 again, and Space presses it.
    QTest::newRow("backward to the last answer button")
        << QList<int>{Qt::Key_Up,   Qt::Key_Left, Qt::Key_Up,
                      Qt::Key_Down, Qt::Key_Left, Qt::Key_Space}
        << 32;
}

void TestNameFlag::keyboardAnswers() {
    QFETCH(QList<int>, keys);
    QFETCH(int, answer);
    EventLog log;
    // The first target equals the button that the keys should reach, so the answer is right only
    // if they reached it. The 1 is for the round that follows.
    Program program(m_data.path(), {answer, 1});
    QVERIFY(program.start());
    // No box is expected. Should one open, it is closed and recorded, and the last check fails
    // instead of the test hanging.
    BoxCloser closer;
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(log.lines.filter(QStringLiteral("answer ")),
             QStringList{QStringLiteral("answer %1 right").arg(answer)});
    QCOMPARE(program.displays(), (QStringList{"1", "1", "0", "100"}));
    QCOMPARE(closer.boxes.size(), 0);
}

void TestNameFlag::leaving_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("rightFirst");
    QTest::addColumn<QString>("verdict");
    // Without an answer the score is 0 percent, and a single right answer makes it 100, so the
    // rows cover both wordings of the verdict.
    const QString practise = QString::fromUtf8(" Twój wynik : 0 % - poćwicz !!");
    const QString passed = QString::fromUtf8(" Twój wynik : 100 % - zaliczone !!");
    for (const char* how : {"Escape", "K", "k", "Alt+K", "exit button", "Enter on the exit button",
                            "Space on the exit button", "close box"})
        QTest::newRow(how) << how << false << practise;
    QTest::newRow("exit button after a right answer") << "exit button" << true << passed;
    QTest::newRow("close box after a right answer") << "close box" << true << passed;
}

void TestNameFlag::leaving() {
    QFETCH(QString, how);
    QFETCH(bool, rightFirst);
    QFETCH(QString, verdict);
    EventLog log;
    // The 6 is drawn only in the rows that give a right answer first.
    Program program(m_data.path(), {5, 6});
    QVERIFY(program.start());
    MainWindow& form = program.mainWindow;
    if (rightFirst)
        QTest::mouseClick(form.answerButton(5), Qt::LeftButton);

    BoxCloser closer;
    // The keys go to whatever button has the focus, and none but the last two keyboard cases move
    // the focus to the exit button.
    QWidget* focus = QApplication::focusWidget();
    if (how == QLatin1String("Escape"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (how == QLatin1String("K"))
        QTest::keyClick(focus, Qt::Key_K, Qt::ShiftModifier);
    else if (how == QLatin1String("k"))
        QTest::keyClick(focus, Qt::Key_K);
    else if (how == QLatin1String("Alt+K"))
        QTest::keyClick(focus, Qt::Key_K, Qt::AltModifier);
    else if (how == QLatin1String("exit button"))
        QTest::mouseClick(form.exitButton(), Qt::LeftButton);
    else if (how.endsWith(QLatin1String("on the exit button"))) {
        form.exitButton()->setFocus();
        // Two rows end this way and differ in their first letter: "Enter on..." sends Return,
        // "Space on..." sends Space.
        QTest::keyClick(form.exitButton(), how.startsWith(u'E') ? Qt::Key_Return : Qt::Key_Space);
    } else
        form.close();

    QCOMPARE(closer.boxes.size(), 1);
    // The verdict box carries the title of the running program, which here is the name of the test
    // binary.
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_nameflag"));
    QCOMPARE(closer.boxes[0].text, verdict);
    QCOMPARE(closer.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(m_ends, 1);
    // The end comes after the verdict box has been closed, not while it is open, so "exit" must be
    // the last line.
    QCOMPARE(log.lines.mid(log.lines.size() - 3),
             (QStringList{QStringLiteral("message \"test_nameflag\" \"%1\"").arg(verdict),
                          "message closed", "exit"}));

    // However else the program is left afterwards, no second verdict.
    form.close();
    QTest::mouseClick(form.exitButton(), Qt::LeftButton);
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(m_ends, 1);
}

void TestNameFlag::aboutWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("putAway");
    // Three ways in and two ways out make six rows.
    for (const char* how : {"O", "Alt+O", "about button"})
        for (const char* putAway : {"OK", "close box"})
            QTest::addRow("%s, %s", how, putAway) << how << putAway;
}

void TestNameFlag::aboutWindow() {
    QFETCH(QString, how);
    QFETCH(QString, putAway);
    EventLog log;
    // 5 is the flag at the start, 9 follows the right answer, and 6 is for the round set up on the
    // return from the about window.
    Program program(m_data.path(), {5, 9, 6});
    QVERIFY(program.start());
    MainWindow& form = program.mainWindow;
    QTest::mouseClick(form.answerButton(5), Qt::LeftButton); // a right answer: score 1 of 1
    const QStringList displays = program.displays();
    // The click has left the focus on answer button 5. It is moved so that the check at the end
    // proves that the focus came back to where it was.
    form.answerButton(1)->setFocus();

    if (how == QLatin1String("O"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O);
    else if (how == QLatin1String("Alt+O"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    else
        QTest::mouseClick(form.aboutButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&program.aboutWindow));
    QCOMPARE(QApplication::focusWidget(), program.aboutWindow.okButton());
    // Opening the about window leaves the current round alone; only coming back sets up a new one.
    QCOMPARE(form.rounds().targetIndex(), 9);

    if (putAway == QLatin1String("OK"))
        QTest::keyClick(program.aboutWindow.okButton(), Qt::Key_Return);
    else
        program.aboutWindow.close();
    QVERIFY(program.aboutWindow.isHidden());
    QTRY_VERIFY(form.isActiveWindow());

    // Back in the main window: a new round, the score as it was.
    QTRY_COMPARE(log.lines.count(QStringLiteral("activate")), 2);
    QCOMPARE(rounds(log.lines).last(), QStringLiteral("round target=6"));
    QCOMPARE(form.rounds().targetIndex(), 6);
    QCOMPARE(program.shown(), colourOf(6));
    // Three rounds but two reseeds: the random source is reseeded on an activation, not on the
    // round that follows an answer.
    QCOMPARE(program.random.reseeds, 2);
    QCOMPARE(program.displays(), displays);
    // A click on the about button takes the focus with it, so the focus can be compared only in
    // the rows that use the keyboard.
    if (how != QLatin1String("about button"))
        QCOMPARE(QApplication::focusWidget(), form.answerButton(1));
}

void TestNameFlag::pressFromTheAboutWindow_data() {
    QTest::addColumn<bool>("focusFirst");
    // The window manager hands the main window the focus before or after it
    // passes the press on.
    QTest::newRow("press first") << false;
    QTest::newRow("focus first") << true;
}

// A press of an answer button while the about window has the focus is
// judged against the flag on screen; the main window takes the focus
// without a round of its own.
void TestNameFlag::pressFromTheAboutWindow() {
    QFETCH(bool, focusFirst);
    EventLog log;
    // There is one number for the start and one for the round after the answer. A round set up by
    // the change of focus would ask for a third.
    Program program(m_data.path(), {5, 7});
    QVERIFY(program.start());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O);
    QVERIFY(QTest::qWaitForWindowActive(&program.aboutWindow));

    QVERIFY(widgettest::clickIntoInactiveWindow(program.mainWindow.answerButton(5), focusFirst));
    // The first two lines belong to the start, "activate" and "round target=5". Another "activate"
    // after them would mean that the flag had changed before the press was judged.
    QCOMPARE(log.lines.mid(2), (QStringList{"answer 5 right", "round target=7"}));
    QCOMPARE(program.displays(), (QStringList{"1", "1", "0", "100"}));
    QCOMPARE(program.random.reseeds, 1);
    // The press neither closes nor hides the about window; it merely loses the focus.
    QVERIFY(program.aboutWindow.isVisible());
}

// Enter held down in the wrong-answer box closes it, and its repeats press
// nothing in the main window, whose focused answer button gave the wrong
// answer.
void TestNameFlag::heldEnterInTheWrongAnswerBox() {
    EventLog log;
    // The target is 5 and button 1 is pressed, so the answer is wrong and the box opens.
    Program program(m_data.path(), {5, 6});
    QVERIFY(program.start());
    BoxCloser closer; // with Enter, whose repeats follow
    program.mainWindow.answerButton(1)->setFocus();
    QTest::keyClick(program.mainWindow.answerButton(1), Qt::Key_Return);
    QCOMPARE(closer.boxes.size(), 1);
    QTRY_VERIFY(program.mainWindow.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), program.mainWindow.answerButton(1));
    for (int i = 0; i < 10; ++i) {
        // The last argument marks the event as an automatic repeat, which is how Qt tells a held
        // key from a new press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         true);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QCOMPARE(log.lines.filter(QStringLiteral("answer ")), QStringList{"answer 1 wrong"});
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(program.displays(), (QStringList{"1", "0", "1", "0"}));
}

void TestNameFlag::doubleClickIsOneAnswer() {
    EventLog log;
    Program program(m_data.path(), {5, 6});
    QVERIFY(program.start());
    QPushButton* answer = program.mainWindow.answerButton(5);
    QTest::mouseClick(answer, Qt::LeftButton);
    // The first click has already answered flag 5, and the button stays where it is. Without the
    // hold, this press would be judged against the new flag 6; it must leave "second input" in the
    // log instead.
    QTest::mouseDClick(answer, Qt::LeftButton);
    QTest::mouseRelease(answer, Qt::LeftButton);
    QCOMPARE(log.lines.mid(2), (QStringList{"answer 5 right", "round target=6", "second input"}));
    QCOMPARE(program.displays(), (QStringList{"1", "1", "0", "100"}));
}

void TestNameFlag::missingFolder() {
    EventLog log;
    // Made before the program starts, because already the first round fails to load its picture
    // and opens a box.
    BoxCloser closer;
    Program program(m_empty.path(), {5, 6, 7});
    QVERIFY(program.start());
    MainWindow& form = program.mainWindow;
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);
    const QString folderBox = folderError(m_empty.path());
    QCOMPARE(closer.boxes[0].text, folderBox);
    QVERIFY(form.picture()->picture().isNull());
    // The failed picture does not undo the round: the target stands and can be answered.
    QCOMPARE(form.rounds().targetIndex(), 5);

    // Answered blind: each answer brings one more folder box, after the
    // wrong-answer box when the answer was wrong.
    QTest::mouseClick(form.answerButton(5), Qt::LeftButton);
    QTest::mouseClick(form.answerButton(1), Qt::LeftButton);
    QStringList texts;
    for (const widgettest::SeenBox& box : closer.boxes)
        texts.append(box.text);
    // In order: the box of the start, the one after the right answer to 5, the wrong-answer box
    // for flag 6, and the box of the round with target 7.
    QCOMPARE(texts, (QStringList{folderBox, folderBox, wrongAnswer("6 (SIX)"), folderBox}));
    QCOMPARE(program.displays(), (QStringList{"2", "1", "1", "50"}));
    QTRY_VERIFY(form.isActiveWindow());
    QCOMPARE(log.lines.count(QStringLiteral("activate")), 1);
    QCOMPARE(rounds(log.lines).size(), 3);
    QCOMPARE(form.rounds().targetIndex(), 7);
}

// A picture that cannot be loaded leaves the box empty: the flag of the
// round before would be answered as the new target.
void TestNameFlag::badPictureLeavesTheBoxEmpty() {
    // A folder of its own, so that the broken picture does not spoil the shared one.
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("nato!")));
    const PictureFolder folder(data.path());
    QVERIFY(bmpfixture::write(folder.fileFor(entryByNameIndex(5).picturePath()),
                              bmpfixture::makeBmp(40, 20, colourOf(5))));
    // The file for flag 9 exists and holds a sound image, but in PNG format where a bitmap is
    // expected. The loading itself fails, not the search for the folder.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QVERIFY(bmpfixture::write(folder.fileFor(entryByNameIndex(9).picturePath()), png));

    EventLog log;
    Program program(data.path(), {5, 9, 5});
    QVERIFY(program.start());
    // The picture of flag 5 loads at the start, so the first box can only come from the round
    // after the answer.
    BoxCloser closer;
    QTest::mouseClick(program.mainWindow.answerButton(5), Qt::LeftButton);
    QCOMPARE(closer.boxes.size(), 1);
    // The message names the folder even though just one file in it is bad.
    QCOMPARE(closer.boxes[0].text, folderError(data.path()));
    QCOMPARE(program.mainWindow.rounds().targetIndex(), 9);
    QVERIFY(program.mainWindow.picture()->picture().isNull());
    // The colour of flag 5 must be gone as well: a cleared picture that was not repainted would
    // still show it.
    QVERIFY(program.shown() != colourOf(5));

    // The round stands with its new target.
    QTest::mouseClick(program.mainWindow.answerButton(9), Qt::LeftButton);
    QCOMPARE(log.lines.filter(QStringLiteral("answer ")),
             (QStringList{"answer 5 right", "answer 9 right"}));
}

// Expands to the main function with its QApplication. The moc output is included after it because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNameFlag)

#include "test_nameflag.moc"
