#include "aboutwindow.h"
#include "controls.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "programtitle.h"
#include "soak.h"
#include "verdict.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;
using nameflag::MainWindow;

namespace {

int catalogueIndexOf(int nameIndex) {
    return int(&entryByNameIndex(nameIndex) - FlagCatalogue.data());
}

} // namespace

// nameflag's main window through a long drill: right and wrong answers with
// their boxes, visits to the about window left by OK or by answering
// straight away, and stretches in which one picture is missing. The driver
// keeps its own account of every round, box and answer and compares it with
// what the window shows.
class SoakNameFlag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void longDrill();
};

void SoakNameFlag::initTestCase() {
    soak::prepare();
}

void SoakNameFlag::longDrill() {
    // The common course; a picture missing for 1000 answers of each stretch.
    soak::Course course(1000, 7, 0);
    const int Answers = course.answers();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // A little larger than the picture box (209 x 121): each is shrunk to fit it.
    soak::PictureFolder pictures(data.path(), QSize(210, 122));
    soak::RecordingRandom random(20240607);
    MainWindow mainWindow(random, pictures.folder());
    AboutWindow aboutWindow(NameFlagAbout);
    mainWindow.setAboutWindow(&aboutWindow);
    int programEnds = 0;
    setProgramEnd([&] { ++programEnds; });

    // The driver's own account.
    std::int64_t right = 0, wrong = 0, rounds = 0, folderBoxes = 0;
    int activations = 0;
    int target = 0; // NameIndex of the round on screen
    int shown = -1; // catalogue index of the picture on show
    int judged = 0; // the target of the answer being judged
    bool aboutFocused = false;

    // Every box as it opens: what it says must be what the driver expects.
    soak::FastBoxCloser closer;
    std::int64_t wrongBoxes = 0, seenFolderBoxes = 0, verdicts = 0;
    QStringList unexpected;
    const QString folderText = nameflag::folderErrorText(pictures.folder());
    const QString wrongPrefix = QString::fromUtf16(nameflag::WrongAnswerPrefix);
    QString verdictText;
    closer.seen = [&](const QMessageBox& box) {
        const bool error =
            box.windowTitle() == QLatin1String("Error") && box.icon() == QMessageBox::Critical;
        if (error && box.text() == folderText)
            ++seenFolderBoxes;
        else if (error && box.text() == wrongPrefix + entryByNameIndex(judged).buttonCaption())
            ++wrongBoxes;
        else if (box.windowTitle() == programTitle() && box.text() == verdictText)
            ++verdicts;
        else if (unexpected.size() < 5)
            unexpected.append(box.windowTitle() + QLatin1String(": ") + box.text());
    };

    // The rounds drawn since the last look: one draw each.
    const auto takeRounds = [&] {
        for (const soak::RecordingRandom::Draw& draw : random.draws) {
            if (draw.bound != FlagCount)
                qFatal("a round drew from 1..%d", draw.bound);
            ++rounds;
            target = draw.value;
            const bool failed = entryByNameIndex(target).picturePath() == pictures.missing();
            folderBoxes += failed;
            shown = failed ? -1 : catalogueIndexOf(target); // a failed load empties the box
        }
        random.draws.clear();
    };

    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    ++activations;
    takeRounds();
    QCOMPARE(rounds, 1);

    std::mt19937 user(7); // what the user does next
    for (int i = 0; i < Answers; ++i) {
        course.changePictures(i, pictures);

        if (soak::Course::visitsAbout(i)) {
            QTest::mouseClick(mainWindow.aboutButton(), Qt::LeftButton);
            QVERIFY(soak::settleUntil([&] { return aboutWindow.isActiveWindow(); }));
            aboutFocused = true;
            if (soak::Course::leavesAboutByOk(i)) {
                // OK: the main window takes the focus back and sets up a round.
                QTest::mouseClick(aboutWindow.okButton(), Qt::LeftButton);
                ++activations;
                QVERIFY(soak::settleUntil(
                    [&] { return mainWindow.isActiveWindow() && random.reseeds == activations; }));
                aboutFocused = false;
                takeRounds();
            }
            // Otherwise the next answer is pressed with the about window
            // still the focused one.
        }

        // A press, also while the about window has the focus, is judged
        // against the flag on screen: the main window takes the focus
        // without a round of its own.
        judged = target;
        const bool answerRight = soak::Course::answersRight(user);
        const int k = answerRight ? judged : judged % FlagCount + 1;
        QTest::mouseClick(mainWindow.answerButton(k), Qt::LeftButton);
        if (aboutFocused) {
            aboutFocused = false;
            mainWindow.activateWindow(); // as the window manager does on a click
            QVERIFY(soak::settleUntil([&] { return mainWindow.isActiveWindow(); }));
        }
        (answerRight ? right : wrong) += 1;
        QCoreApplication::processEvents(); // paint, as between two answers
        takeRounds();
        QCOMPARE(mainWindow.rounds().answerIndex(), k);
        QCOMPARE(mainWindow.rounds().targetIndex(), target);
        QCOMPARE(soak::flagShown(mainWindow.picture()->picture()), shown);

        course.answered(i);
    }
    QCoreApplication::processEvents();
    course.ended();

    soak::checkScore(mainWindow, right, wrong, Answers);
    const QString percent = mainWindow.percentValue()->caption();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(unexpected, QStringList());
    QCOMPARE(wrongBoxes, wrong);
    QCOMPARE(seenFolderBoxes, folderBoxes);
    QVERIFY(folderBoxes > 0);
    QCOMPARE(random.reseeds, activations);
    QCOMPARE(random.drawCount, rounds);
    // One round for each answer and each activation: the start-up and every
    // return from the about window by its OK button (an answer pressed from
    // the about window sets up none).
    QCOMPARE(rounds, Answers + activations);
    QVERIFY(activations > 1);

    // The verdict quotes the percentage on display.
    verdictText = QString::fromUtf8(" Twój wynik : ") + percent +
                  QString::fromUtf8(100 * right >= 90 * (right + wrong) ? " % - zaliczone !!"
                                                                        : " % - poćwicz !!");
    QTest::mouseClick(mainWindow.exitButton(), Qt::LeftButton);
    QCOMPARE(verdicts, 1);
    QCOMPARE(programEnds, 1);
    QCOMPARE(unexpected, QStringList());

    qInfo("%d answers (%lld right, %lld wrong), %lld folder boxes; resident %ld KiB after %d "
          "answers, %ld KiB at the end",
          Answers, qlonglong(right), qlonglong(wrong), qlonglong(folderBoxes), course.settledKb(),
          soak::Course::SettledAfter, course.endKb());
    course.checkGrowth();
}

QTEST_MAIN(SoakNameFlag)

#include "soak_nameflag.moc"
