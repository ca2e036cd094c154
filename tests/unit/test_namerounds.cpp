/*
 * Plays rounds of naming a flag without a window and checks what each step leaves behind.
 * ScriptedRandom stands in for chance: it hands NameRounds the listed numbers in turn, so a test
 * knows which flag comes up. drawFlag has to come first, because judgeAnswer compares the answer
 * with the flag it put on screen and then updates the score. The data functions supply one row per
 * case to the test that shares their name.
 */
#include "flagcatalogue.h"
#include "namerounds.h"
#include "scriptedrandom.h"

#include <QStringList>
#include <QTest>

using namespace nameflag;

class TestNameRounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawFlag_data();
    void drawFlag();
    void judge_data();
    void judge();
    void wrongAnswerNamesTheTarget_data();
    void wrongAnswerNamesTheTarget();
    void scoreOverSeveralAnswers();
};

void TestNameRounds::drawFlag_data() {
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("path");
    QTest::newRow("1") << 1 << "c:\\nato!\\one.bmp";
    QTest::newRow("11") << 11 << "c:\\nato!\\1zast.bmp";
    QTest::newRow("15") << 15 << "c:\\nato!\\code.bmp";
    QTest::newRow("32") << 32 << "c:\\nato!\\turn.bmp";
}

void TestNameRounds::drawFlag() {
    QFETCH(int, drawn);
    QFETCH(QString, path);
    ScriptedRandom random({drawn});
    NameRounds rounds(random);
    QCOMPARE(rounds.drawFlag().picturePath(), path);
    QCOMPARE(rounds.targetIndex(), drawn);
    // One draw is made, with 32 as its bound. The rows feed both 1 and 32 and get them back
    // unchanged as the target, so both ends of the range count and nothing is added or subtracted.
    QCOMPARE(random.bounds, std::vector<int>{32});
}

void TestNameRounds::judge_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("right");
    // In the order asked, right, wrong, so a wrong first answer gives 1, 0, 1.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<double>("percent");
    QTest::newRow("right") << 7 << true << QList<int>{1, 1, 0} << 100.0;
    QTest::newRow("wrong") << 8 << false << QList<int>{1, 0, 1} << 0.0;
}

// From a fresh start with 7 on screen: the answer is judged, counted and
// the percentage brought up to date; nothing is drawn.
void TestNameRounds::judge() {
    QFETCH(int, answer);
    QFETCH(bool, right);
    QFETCH(QList<int>, counts);
    QFETCH(double, percent);
    ScriptedRandom random({7});
    NameRounds rounds(random);
    rounds.drawFlag();
    const vexilo::Judgement judgement = rounds.judgeAnswer(answer);
    QCOMPARE(judgement.right, right);
    QVERIFY(judgement.askedFlag);
    QCOMPARE(judgement.askedFlag->nameIndex(), 7);
    QCOMPARE(judgement.askedFlag->buttonCaption(), QStringLiteral("7 (SEVEN)"));
    const vexilo::Score& score = rounds.score();
    // The extra parentheses keep the commas in the braces from being taken as separators of the
    // macro's arguments.
    QCOMPARE((QList<int>{score.askedCount, score.rightCount, score.wrongCount}), counts);
    QCOMPARE(score.percent, percent);
    QCOMPARE(rounds.answerIndex(), answer);
    QCOMPARE(rounds.targetIndex(), 7);
    QCOMPARE(random.drawsLeft(), std::size_t(0));
}

void TestNameRounds::wrongAnswerNamesTheTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("message");
    const QString prefix = QString::fromUtf16(WrongAnswerPrefix);
    QCOMPARE(prefix, QString::fromUtf8(" BŁĄD !! powinno być : "));
    // Counts UTF-16 units: each Polish letter is one, and the spaces at both ends belong to the
    // text.
    QCOMPARE(prefix.size(), 23);
    QTest::newRow("1") << 1 << prefix + "1 (ONE)";
    QTest::newRow("11") << 11 << prefix + QString::fromUtf8("1 ZASTĘPCZA");
    QTest::newRow("15") << 15 << prefix + "Code/Answer";
    QTest::newRow("21") << 21 << prefix + "Group/Flotilla";
    QTest::newRow("32") << 32 << prefix + "Turn";
}

// A wrong answer names the flag on screen by its answer button's caption.
void TestNameRounds::wrongAnswerNamesTheTarget() {
    QFETCH(int, target);
    QFETCH(QString, message);
    ScriptedRandom random({target});
    NameRounds rounds(random);
    rounds.drawFlag();
    // Any index but the target will do: 1 is wrong for every row except the one whose target is 1,
    // which answers 2.
    const vexilo::Judgement judgement = rounds.judgeAnswer(target == 1 ? 2 : 1);
    QVERIFY(!judgement.right);
    QCOMPARE(QString::fromUtf16(WrongAnswerPrefix) + judgement.askedFlag->buttonCaption(), message);
}

void TestNameRounds::scoreOverSeveralAnswers() {
    // One number for each of the three draws. Two right answers and one wrong give 200 / 3, shown
    // as 66,67.
    ScriptedRandom random({3, 3, 5});
    NameRounds rounds(random);
    rounds.drawFlag();
    QVERIFY(rounds.judgeAnswer(3).right);
    rounds.drawFlag();
    QVERIFY(rounds.judgeAnswer(3).right); // the same flag twice in a row
    rounds.drawFlag();
    QVERIFY(!rounds.judgeAnswer(4).right);
    QCOMPARE(vexilo::formatPercent(rounds.score().percent, u","), QStringLiteral("66,67"));
    QCOMPARE(rounds.score().askedCount, 3);
    QCOMPARE(rounds.score().rightCount, 2);
    QCOMPARE(rounds.score().wrongCount, 1);
    // The answer stays as it was until the next button is pressed.
    QCOMPARE(rounds.answerIndex(), 4);
    QCOMPARE(rounds.targetIndex(), 5);
}

QTEST_APPLESS_MAIN(TestNameRounds)
#include "test_namerounds.moc"
