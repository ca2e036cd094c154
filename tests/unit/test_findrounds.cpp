#include "findrounds.h"
#include "flagcatalogue.h"
#include "pictureloader.h"
#include "scriptedrandom.h"

#include <QStringList>
#include <QTest>

using namespace findflag;

namespace {

QString pathOf(int findIndex) {
    return vexilo::entryByFindIndex(findIndex).picturePath();
}

// Starts a round and asks for the pictures of places 1 to 9 in order, as
// the window does, stopping at failAt (its picture drawn, not loaded).
// Returns what was shown: the name, then "<place> <path>" for each place.
QStringList playRound(FindRounds& rounds, int failAt = 0) {
    QStringList shown{QStringLiteral("name ") + rounds.startRound().displayName()};
    for (int k = 1; k <= PlaceCount; ++k) {
        const QString path = rounds.pictureFor(k);
        if (k == failAt)
            break;
        shown << QStringLiteral("%1 %2").arg(k).arg(path);
    }
    return shown;
}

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
    const QStringList shown = playRound(rounds);

    QCOMPARE(random.drawsLeft(), std::size_t(0));
    QCOMPARE(random.bounds, (std::vector<int>{32, 9, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}));
    QCOMPARE(shown,
             (QStringList{"name CODE or ANSWER", "1 " + pathOf(2), "2 " + pathOf(5),
                          "3 " + pathOf(11), "4 " + pathOf(32), "5 " + pathOf(1), "6 " + pathOf(7),
                          "7 " + pathOf(8), "8 " + pathOf(9), "9 " + pathOf(10)}));
    QCOMPARE(rounds.targetIndex(), 11);
    QCOMPARE(rounds.target().picturePath(), pathOf(11));
    QCOMPARE(rounds.targetPlace(), 3);
    QCOMPARE(rounds.distractorPath(), pathOf(10));
}

// A window that cannot load a picture stops asking: nothing more is drawn,
// and the round stands as drawn so far.
void TestFindRounds::failureStopsTheSetUp() {
    ScriptedRandom random({4, 9, 1, 2, 3, 5, 6, 7, 8, 9});
    FindRounds rounds(random);
    playRound(rounds);

    // The second round: target 20 at place 6, the picture of place 4 is missing.
    random.append({20, 6, 1, 2, 3, 4, 30, 31, 32});
    QCOMPARE(playRound(rounds, 4),
             (QStringList{"name NEGATIVE", "1 " + pathOf(1), "2 " + pathOf(2), "3 " + pathOf(3)}));
    QCOMPARE(random.drawsLeft(), std::size_t(3)); // nothing drawn after place 4's draw
    QCOMPARE(rounds.distractorPath(), pathOf(4));
    QCOMPARE(rounds.targetIndex(), 20);
    QCOMPARE(rounds.target().displayName(), QStringLiteral("NEGATIVE"));
    QCOMPARE(rounds.targetPlace(), 6);
    QVERIFY(rounds.judgeClick(6).right); // judged against the new round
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
    playRound(rounds);

    const vexilo::Judgement judgement = rounds.judgeClick(place);
    QCOMPARE(judgement.right, right);
    QVERIFY(judgement.askedFlag);
    QCOMPARE(judgement.askedFlag->findIndex(), 17);
    QCOMPARE(rounds.clickedPlace(), place);
    QCOMPARE(rounds.score().askedCount, 1);
    QCOMPARE(rounds.score().rightCount, right ? 1 : 0);
    QCOMPARE(rounds.score().wrongCount, right ? 0 : 1);
    QCOMPARE(rounds.score().percent, right ? 100.0 : 0.0);
    QCOMPARE(rounds.target().displayName(), QStringLiteral("GROUP / FLOTILLA"));
    QCOMPARE(rounds.target().picturePath(), pathOf(17));
    QCOMPARE(random.drawsLeft(), std::size_t(0));
}

// With the real generator: every place and every flag comes up, the target
// only ever at its own place, and no distractor is the target.
void TestFindRounds::manyRounds() {
    vexilo::StdRandomSource random;
    FindRounds rounds(random);
    QSet<int> places, targets;
    QSet<QString> distractors;
    for (int i = 0; i < 3000; ++i) {
        rounds.startRound();
        places << rounds.targetPlace();
        targets << rounds.targetIndex();
        const QString targetPath = rounds.target().picturePath();
        for (int k = 1; k <= PlaceCount; ++k) {
            const QString path = rounds.pictureFor(k);
            QCOMPARE(path == targetPath, k == rounds.targetPlace());
            if (k != rounds.targetPlace())
                distractors << path;
        }
    }
    QCOMPARE(places.size(), PlaceCount);
    QCOMPARE(targets.size(), vexilo::FlagCount);
    QCOMPARE(distractors.size(), vexilo::FlagCount);
}

QTEST_APPLESS_MAIN(TestFindRounds)
#include "test_findrounds.moc"
