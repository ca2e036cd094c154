#include "aboutwindow.h"
#include "answerwindow.h"
#include "controls.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "programtitle.h"
#include "soak.h"
#include "verdict.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>

using namespace vexilo;
using findflag::AnswerWindow;
using findflag::MainWindow;
using findflag::PlaceCount;

namespace {

// Which window of the program had the focus last, as the main window's
// activation rule counts them.
enum class Focused { Main, Answer, About };

// What the driver expects of a round set up: its target and place, and
// whether one of its pictures failed to load.
struct Round {
    int target = 0; // FindIndex
    int place = 0;
    bool failed = false;
};

} // namespace

// findflag's windows through a long drill: right and wrong clicks, the
// answer window put away at once or left open, visits to the about window
// left by OK or by clicking straight into the main window, and stretches in
// which one picture is missing. The driver keeps its own account of every
// round, picture, box and answer and compares it with what the windows
// show.
class SoakFindFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void longDrill();
};

void SoakFindFlag::initTestCase() {
    soak::prepare();
}

void SoakFindFlag::longDrill() {
    // The common course; a picture missing for 500 answers of each stretch.
    soak::Course course(500, 5, 3);
    const int Answers = course.answers();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // Of the boxes' own size, so that nothing is stretched: nine loads a click
    // are cost enough.
    soak::PictureFolder pictures(data.path(), QSize(129, 89));
    soak::RecordingRandom random(20240611);
    MainWindow mainWindow(random, pictures.folder());
    AnswerWindow answerWindow(&mainWindow, pictures.folder());
    AboutWindow aboutWindow(FindFlagAbout);
    mainWindow.setAnswerWindow(&answerWindow);
    mainWindow.setAboutWindow(&aboutWindow);
    int programEnds = 0;
    setProgramEnd([&] { ++programEnds; });

    // The driver's own account.
    std::int64_t right = 0, wrong = 0, rounds = 0;
    std::int64_t folderMessages = 0, errorReports = 0; // expected
    int activations = 0;
    Round onScreen;
    std::array<int, PlaceCount> shown; // catalogue index in each place
    shown.fill(-1);
    int answerShows = -1; // catalogue index in the answer window
    Focused focused = Focused::Main;

    const auto isMissing = [&](int findIndex) {
        return entryByFindIndex(findIndex).picturePath() == pictures.missing();
    };

    // Every box as it opens: what it says must be what the driver expects.
    soak::FastBoxCloser closer;
    std::int64_t seenFolderMessages = 0, seenErrorReports = 0, verdicts = 0;
    QStringList unexpected;
    const QString folderText = findflag::folderProblemText(pictures.folder());
    QString verdictText;
    closer.seen = [&](const QMessageBox& box) {
        const bool ours = box.windowTitle() == programTitle();
        if (ours && box.icon() == QMessageBox::NoIcon && box.text() == folderText)
            ++seenFolderMessages;
        else if (ours && box.icon() == QMessageBox::Critical && !pictures.missing().isEmpty() &&
                 box.text().contains(pictures.folder().fileFor(pictures.missing())))
            ++seenErrorReports;
        else if (ours && box.text() == verdictText)
            ++verdicts;
        else if (unexpected.size() < 5)
            unexpected.append(box.windowTitle() + QLatin1String(": ") + box.text());
    };

    // The rounds set up since the last look, read from the draws: the
    // target, the place, then for each other place a distractor drawn until
    // it is not the target. A picture that fails to load ends the round at
    // its place, with no more draws; that place and the places after it
    // are left empty.
    const auto takeRounds = [&] {
        std::vector<Round> taken;
        const auto& draws = random.draws;
        std::size_t at = 0;
        const auto next = [&](int bound) {
            if (at >= draws.size() || draws[at].bound != bound)
                qFatal("round %lld: the draws do not follow a set-up", qlonglong(rounds));
            return draws[at++].value;
        };
        while (at < draws.size()) {
            Round round;
            round.target = next(FlagCount);
            round.place = next(PlaceCount);
            for (int k = 1; k <= PlaceCount && !round.failed; ++k) {
                int flag = round.target;
                if (k != round.place)
                    do
                        flag = next(FlagCount);
                    while (flag == round.target);
                round.failed = isMissing(flag);
                if (round.failed)
                    std::fill(shown.begin() + (k - 1), shown.end(), -1);
                else
                    shown[k - 1] = flag - 1;
            }
            ++rounds;
            onScreen = round;
            taken.push_back(round);
        }
        random.draws.clear();
        return taken;
    };
    // A round set up as the main window takes the focus: a failure is the
    // folder message.
    const auto activationRound = [&](const Round& round) {
        ++activations;
        folderMessages += round.failed;
    };
    // A press into the main window while another window of the program had
    // the focus activates it first (on a picture: without a round), and the
    // window manager makes it the active window before the button is
    // released.
    const auto pressIntoMain = [&](QWidget* where) {
        const bool activates = focused != Focused::Main;
        QTest::mousePress(where, Qt::LeftButton);
        if (activates) {
            focused = Focused::Main;
            mainWindow.activateWindow();
            if (!soak::settleUntil([&] { return mainWindow.isActiveWindow(); }))
                qFatal("the main window did not become active");
        }
        QTest::mouseRelease(where, Qt::LeftButton);
        return activates;
    };
    // Puts a window away with its OK button, as the user does: it takes the
    // focus first if it does not have it; the main window then takes it
    // back and sets up a round.
    const auto putAway = [&](QWidget& window, QAbstractButton* ok) {
        if (!window.isActiveWindow()) {
            window.activateWindow();
            if (!soak::settleUntil([&] { return window.isActiveWindow(); }))
                return false;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        if (!soak::settleUntil(
                [&] { return mainWindow.isActiveWindow() && random.reseeds == activations + 1; }))
            return false;
        focused = Focused::Main;
        const std::vector<Round> taken = takeRounds();
        if (taken.size() != 1)
            return false;
        activationRound(taken[0]);
        return true;
    };

    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    {
        const std::vector<Round> taken = takeRounds();
        QCOMPARE(taken.size(), std::size_t(1));
        activationRound(taken[0]);
    }

    std::mt19937 user(11); // what the user does next
    for (int i = 0; i < Answers; ++i) {
        course.changePictures(i, pictures);

        if (soak::Course::visitsAbout(i)) {
            if (pressIntoMain(mainWindow.aboutButton())) {
                const std::vector<Round> taken = takeRounds();
                QCOMPARE(taken.size(), std::size_t(1));
                activationRound(taken[0]);
            }
            QVERIFY(soak::settleUntil([&] { return aboutWindow.isActiveWindow(); }));
            focused = Focused::About;
            // OK, or the next click goes straight into the main window.
            if (soak::Course::leavesAboutByOk(i))
                QVERIFY(putAway(aboutWindow, aboutWindow.okButton()));
        }

        // A click, also from another window of the program, is judged
        // against the round on screen: the main window takes the focus
        // without a round of its own.
        const Round judged = onScreen;
        const bool answerRight = soak::Course::answersRight(user);
        const int k = answerRight ? judged.place : judged.place % PlaceCount + 1;
        const bool answerWasOpen = answerWindow.isVisible();
        pressIntoMain(mainWindow.place(k));
        (answerRight ? right : wrong) += 1;

        // The answer window, after a wrong click, shows the flag just missed;
        // if its picture fails, the click sets up no round.
        const bool answerFailed = !answerRight && isMissing(judged.target);
        errorReports += answerFailed;
        if (!answerRight)
            answerShows = answerFailed ? -1 : judged.target - 1;
        const std::vector<Round> taken = takeRounds();
        QCOMPARE(taken.size(), std::size_t(!answerFailed));
        if (!answerFailed)
            errorReports += taken.back().failed;

        if (!answerRight) {
            QCOMPARE(answerWindow.flagName()->caption(),
                     entryByFindIndex(judged.target).displayName());
            QCOMPARE(soak::flagShown(answerWindow.picture()->picture()), answerShows);
            if (!answerWasOpen) { // it opens with the focus
                QVERIFY(soak::settleUntil([&] { return answerWindow.isActiveWindow(); }));
                focused = Focused::Answer;
            } else { // it stays behind
                QVERIFY(!answerWindow.isActiveWindow());
            }
            // Put away, or left open for the next click.
            if (wrong % 2 == 0)
                QVERIFY(putAway(answerWindow, answerWindow.okButton()));
        }
        QCoreApplication::processEvents(); // paint, as between two clicks

        QCOMPARE(mainWindow.rounds().targetIndex(), onScreen.target);
        QCOMPARE(mainWindow.rounds().targetPlace(), onScreen.place);
        QCOMPARE(mainWindow.targetName()->caption(),
                 entryByFindIndex(onScreen.target).displayName());
        for (int place = 1; place <= PlaceCount; ++place)
            QCOMPARE(soak::flagShown(mainWindow.place(place)->picture()), shown[place - 1]);

        course.answered(i);
    }
    QCoreApplication::processEvents();
    course.ended();

    soak::checkScore(mainWindow, right, wrong, Answers);
    const QString percent = mainWindow.percentValue()->caption();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(unexpected, QStringList());
    QCOMPARE(seenFolderMessages, folderMessages);
    QCOMPARE(seenErrorReports, errorReports);
    QVERIFY2(folderMessages > 0 && errorReports > 0,
             qPrintable(QStringLiteral("%1 folder messages, %2 error reports")
                            .arg(folderMessages)
                            .arg(errorReports)));
    QCOMPARE(random.reseeds, activations);

    // The verdict quotes the percentage on display.
    verdictText =
        QString::fromUtf8(" Twój wynik: ") + percent +
        QString::fromUtf8(100 * right > 89 * (right + wrong) ? " %   ZALICZONE!" : " %   POĆWICZ!");
    if (pressIntoMain(mainWindow.exitButton()))
        activationRound(takeRounds().at(0));
    QCOMPARE(verdicts, 1);
    QCOMPARE(programEnds, 1);
    QCOMPARE(unexpected, QStringList());

    qInfo("%d clicks (%lld right, %lld wrong), %lld rounds, %d activations, %lld folder "
          "messages, %lld error reports; resident %ld KiB after %d clicks, %ld KiB at the end",
          Answers, qlonglong(right), qlonglong(wrong), qlonglong(rounds), activations,
          qlonglong(folderMessages), qlonglong(errorReports), course.settledKb(),
          soak::Course::SettledAfter, course.endKb());
    course.checkGrowth();
}

QTEST_MAIN(SoakFindFlag)

#include "soak_findflag.moc"
