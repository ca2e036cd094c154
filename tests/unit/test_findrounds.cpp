#include "findrounds.h"
#include "flagcatalogue.h"
#include "pictureloader.h"
#include "scriptedrandom.h"

#include <QStringList>
#include <QTest>

using namespace findflag;

namespace {

QString pathOf(int findIndex) {
    return vexilo::EntryByFindIndex(findIndex).picturePath();
}

// Writes down what the set-up shows; fails the load of one place on request.
class FakeWindow final : public RoundWindow {
public:
    void ShowTargetName(const QString& name) override { log << QStringLiteral("name ") + name; }
    void LoadPlacePicture(int k, const QString& path) override {
        if (k == failAt)
            throw vexilo::PictureError(QStringLiteral("no picture at ") + path);
        log << QStringLiteral("%1 %2").arg(k).arg(path);
        places[k] = path;
    }

    QStringList log;
    QString places[PlaceCount + 1];
    int failAt = 0;
};

} // namespace

class TestFindRounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawOrder();
    void failureStopsTheSetUp();
    void judgeClick_data();
    void judgeClick();
    void manyRounds();
};

// Target 11 at place 3; place 1 first draws the target and draws again.
void TestFindRounds::drawOrder() {
    ScriptedRandom random({11, 3, 11, 2, 5, 32, 11, 11, 1, 7, 8, 9, 10});
    FindRounds rounds(random);
    FakeWindow window;
    rounds.SetUpRound(window);

    QCOMPARE(random.drawsLeft(), std::size_t(0));
    QCOMPARE(random.bounds, (std::vector<int>{32, 9, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}));
    QCOMPARE(window.log,
             (QStringList{"name CODE or ANSWER", "1 " + pathOf(2), "2 " + pathOf(5),
                          "3 " + pathOf(11), "4 " + pathOf(32), "5 " + pathOf(1), "6 " + pathOf(7),
                          "7 " + pathOf(8), "8 " + pathOf(9), "9 " + pathOf(10)}));
    QCOMPARE(rounds.TargetIndex, 11);
    QCOMPARE(rounds.TargetPath, pathOf(11));
    QCOMPARE(rounds.TargetPlace, 3);
    QCOMPARE(rounds.DistractorPath, pathOf(10));
}

void TestFindRounds::failureStopsTheSetUp() {
    ScriptedRandom random({4, 9, 1, 2, 3, 5, 6, 7, 8, 9});
    FindRounds rounds(random);
    FakeWindow window;
    rounds.SetUpRound(window);

    // The second round: target 20 at place 6, the picture of place 4 is missing.
    random.append({20, 6, 1, 2, 3, 4, 30, 31, 32});
    window.log.clear();
    window.failAt = 4;
    QVERIFY_THROWS_EXCEPTION(vexilo::PictureError, rounds.SetUpRound(window));
    QCOMPARE(window.log,
             (QStringList{"name NEGATIVE", "1 " + pathOf(1), "2 " + pathOf(2), "3 " + pathOf(3)}));
    QCOMPARE(random.drawsLeft(), std::size_t(3)); // nothing drawn after place 4's draw
    QCOMPARE(rounds.DistractorPath, pathOf(4));
    QCOMPARE(window.places[5], pathOf(6)); // later places keep the old round
    QCOMPARE(window.places[9], pathOf(4));
    QCOMPARE(rounds.TargetIndex, 20);
    QCOMPARE(rounds.TargetName, QStringLiteral("NEGATIVE"));
    QCOMPARE(rounds.TargetPlace, 6);
    QVERIFY(rounds.JudgeClick(6)); // judged against the new round
}

void TestFindRounds::judgeClick_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("right");
    QTest::newRow("on the target") << 5 << true;
    QTest::newRow("first place") << 1 << false;
    QTest::newRow("last place") << 9 << false;
}

void TestFindRounds::judgeClick() {
    QFETCH(int, place);
    QFETCH(bool, right);
    ScriptedRandom random({17, 5, 1, 2, 3, 4, 5, 6, 7, 8});
    FindRounds rounds(random);
    FakeWindow window;
    rounds.SetUpRound(window);

    QCOMPARE(rounds.JudgeClick(place), right);
    QCOMPARE(rounds.ClickedPlace, place);
    QCOMPARE(rounds.Score.AskedCount, 1);
    QCOMPARE(rounds.Score.RightCount, right ? 1 : 0);
    QCOMPARE(rounds.Score.WrongCount, right ? 0 : 1);
    QCOMPARE(rounds.TargetName, QStringLiteral("GROUP / FLOTILLA"));
    QCOMPARE(rounds.TargetPath, pathOf(17));
    QCOMPARE(random.drawsLeft(), std::size_t(0));
}

// With the real generator: every place and every flag comes up, the target
// only ever at its own place, and no distractor is the target.
void TestFindRounds::manyRounds() {
    vexilo::StdRandomSource random;
    FindRounds rounds(random);
    FakeWindow window;
    QSet<int> places, targets;
    QSet<QString> distractors;
    for (int i = 0; i < 3000; ++i) {
        rounds.SetUpRound(window);
        places << rounds.TargetPlace;
        targets << rounds.TargetIndex;
        for (int k = 1; k <= PlaceCount; ++k) {
            QCOMPARE(window.places[k] == rounds.TargetPath, k == rounds.TargetPlace);
            if (k != rounds.TargetPlace)
                distractors << window.places[k];
        }
    }
    QCOMPARE(places.size(), PlaceCount);
    QCOMPARE(targets.size(), vexilo::FlagCount);
    QCOMPARE(distractors.size(), vexilo::FlagCount);
}

QTEST_APPLESS_MAIN(TestFindRounds)
#include "test_findrounds.moc"
