/*
 * Tests the scoring of answers: counting them, writing counts and percentages as text, the verdict
 * lines with their pass marks, and the Polish plural forms. A Score counts with recordRight() and
 * recordWrong(), but its percentage stays as it was until updatePercent(); record() does both
 * steps. Many expected results come from tables, and scoreOf() turns a row's counts into a Score
 * for the percentage and verdict tests.
 */
#include "counted.h"
#include "score.h"

#include <QTest>

using namespace vexilo;

namespace {

// Records the right answers first, then the wrong ones, so right must not exceed asked. The
// percentage is worked out once at the end, not after each of up to two million answers.
Score scoreOf(int right, int asked) {
    Score s;
    for (int i = 0; i < asked; ++i)
        i < right ? s.recordRight() : s.recordWrong();
    s.updatePercent();
    return s;
}

} // namespace

class TestScore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counting();
    // The slots formatCount and formatPercent hide the functions of the same name inside the
    // class, so their tests call them with vexilo:: in front.
    void formatCount();
    void formatPercent_data();
    void formatPercent();
    void verdict_data();
    void verdict();
    void countsStopAtTheLimit();
    void countedNouns_data();
    void countedNouns();
};

void TestScore::counting() {
    Score s;
    s.recordRight();
    s.recordWrong();
    s.recordRight();
    QCOMPARE(s.askedCount, 3);
    QCOMPARE(s.rightCount, 2);
    QCOMPARE(s.wrongCount, 1);
    QCOMPARE(s.percent, 0.0); // until updatePercent
    s.updatePercent();
    QCOMPARE(s.percent, 200.0 / 3);
    // record() counts and brings the percentage up to date at once.
    s.record(false);
    QCOMPARE(s.wrongCount, 2);
    QCOMPARE(s.percent, 50.0);
    s.record(true);
    QCOMPARE(s.rightCount, 3);
    QCOMPARE(s.askedCount, 5);
    QCOMPARE(s.percent, 60.0);
}

void TestScore::formatCount() {
    QCOMPARE(vexilo::formatCount(0), QStringLiteral("0"));
    QCOMPARE(vexilo::formatCount(1808), QStringLiteral("1808"));
    QCOMPARE(vexilo::formatCount(2147483647), QStringLiteral("2147483647"));
}

// Four significant digits are kept and trailing zeros dropped: 2 of 3 gives 66,67 and 1 of 8 gives
// 12,5. Leading zeros do not count as digits, so 1 of 3000 gives 0,03333. Below 0.0001 the text
// changes to an exponent.
void TestScore::formatPercent_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none right") << 0 << 5 << ","
                                << "0";
    QTest::newRow("1 of 3") << 1 << 3 << ","
                            << "33,33";
    QTest::newRow("2 of 3") << 2 << 3 << ","
                            << "66,67";
    QTest::newRow("2 of 3, point") << 2 << 3 << "."
                                   << "66.67";
    QTest::newRow("1 of 8") << 1 << 8 << ","
                            << "12,5";
    QTest::newRow("8 of 9") << 8 << 9 << ","
                            << "88,89";
    QTest::newRow("9 of 10") << 9 << 10 << ","
                             << "90";
    QTest::newRow("1 of 1") << 1 << 1 << ","
                            << "100";
    QTest::newRow("1 of 3000") << 1 << 3000 << ","
                               << "0,03333";
    QTest::newRow("1 of 12000") << 1 << 12000 << ","
                                << "0,008333";
    QTest::newRow("1 of 2000000") << 1 << 2000000 << ","
                                  << "5E-5";
    QTest::newRow("1 of 1000000") << 1 << 1000000 << ","
                                  << "0,0001";
    QTest::newRow("1 of 1500000") << 1 << 1500000 << ","
                                  << "6,667E-5";
    QTest::newRow("259 of 291") << 259 << 291 << ","
                                << "89";
    // 89.99502 rounds to 90.00 and is shown as 90, though it is less; the verdict table uses the
    // same pair of counts.
    QTest::newRow("1808 of 2009") << 1808 << 2009 << ","
                                  << "90";
    QTest::newRow("17 of 19") << 17 << 19 << ","
                              << "89,47";
    QTest::newRow("179 of 200") << 179 << 200 << ","
                                << "89,5";
    // Exact halves go up, where printf would round them to even.
    QTest::newRow("1 of 64") << 1 << 64 << ","
                             << "1,563";
    // 7.8125 lies exactly midway between 7.812 and 7.813, and a double holds it without error.
    QTest::newRow("5 of 64") << 5 << 64 << ","
                             << "7,813";
    QTest::newRow("half goes up to 100") << 19999 << 20000 << ","
                                         << "100";
    QTest::newRow("carries into 100") << 99999 << 100000 << ","
                                      << "100";
}

void TestScore::formatPercent() {
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(vexilo::formatPercent(scoreOf(right, asked).percent, separator), expected);
}

void TestScore::verdict_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("findflag");
    QTest::addColumn<QString>("nameflag");

    const auto f = [](const char* shown, bool pass) {
        return QString::fromUtf8(" Twój wynik: ") + QLatin1String(shown) +
               QString::fromUtf8(pass ? " %   ZALICZONE!" : " %   POĆWICZ!");
    };
    const auto n = [](const char* shown, bool pass) {
        return QString::fromUtf8(" Twój wynik : ") + QLatin1String(shown) +
               QString::fromUtf8(pass ? " % - zaliczone !!" : " % - poćwicz !!");
    };
    QTest::newRow("no answer") << 0 << 0 << f("0", false) << n("0", false);
    QTest::newRow("19 of 20") << 19 << 20 << f("95", true) << n("95", true);
    // findflag wants more than 89, so 89 itself fails.
    QTest::newRow("exactly 89") << 89 << 100 << f("89", false) << n("89", false);
    QTest::newRow("89.47") << 17 << 19 << f("89,47", true) << n("89,47", false);
    QTest::newRow("89.5") << 179 << 200 << f("89,5", true) << n("89,5", false);
    QTest::newRow("exactly 90") << 9 << 10 << f("90", true) << n("90", true);
    // 259 of 291 is 89.0034: shown as 89, yet a pass for findflag, since 25900 is more than 89 *
    // 291 = 25899.
    QTest::newRow("259 of 291") << 259 << 291 << f("89", true) << n("89", false);
    // The reverse for nameflag: 89.995 is shown as 90 but fails, since 180800 is less than 90 *
    // 2009 = 180810.
    QTest::newRow("1808 of 2009") << 1808 << 2009 << f("90", true) << n("90", false);
}

void TestScore::verdict() {
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, findflag);
    QFETCH(QString, nameflag);

    const Score s = asked ? scoreOf(right, asked) : Score{};
    const QString shown = vexilo::formatPercent(s.percent, u",");
    QCOMPARE(FindFlagVerdict.verdictText(shown, s.percent), findflag);
    QCOMPARE(NameFlagVerdict.verdictText(shown, s.percent), nameflag);
    // The pass rules agree with the exact tests on the counts.
    QCOMPARE(FindFlagVerdict.passed(s.percent), asked && 100LL * right > 89LL * asked);
    // Without the test of asked, 0 of 0 would count as a pass here, as 0 >= 0 holds.
    QCOMPARE(NameFlagVerdict.passed(s.percent), asked && 100LL * right >= 90LL * asked);
}

void TestScore::countsStopAtTheLimit() {
    Score s;
    // Set directly, as counting up to the largest int would take two billion calls.
    s.askedCount = s.rightCount = 2147483647;
    s.recordWrong();
    s.recordRight();
    QCOMPARE(s.askedCount, 2147483647);
    // A wrong answer counted while askedCount stands still would break this sum.
    QCOMPARE(s.rightCount + s.wrongCount, s.askedCount);
}

// The last digit chooses the form and the last two digits can overrule it: 22 and 124 take flagi,
// but 12 and 112 take flag. The singular flaga is for 1 itself; 21 and 101 take flag.
void TestScore::countedNouns_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {0, "0 flag"},     {1, "1 flaga"},    {2, "2 flagi"},     {4, "4 flagi"},
        {5, "5 flag"},     {11, "11 flag"},   {12, "12 flag"},    {14, "14 flag"},
        {21, "21 flag"},   {22, "22 flagi"},  {32, "32 flagi"},   {101, "101 flag"},
        {112, "112 flag"}, {113, "113 flag"}, {124, "124 flagi"},
    };
    for (const auto& c : cases)
        QTest::addRow("%d", c.n) << c.n << QString::fromUtf8(c.text);
}

// The Polish forms of a counted noun, the teens aside.
void TestScore::countedNouns() {
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(vexilo::counted(n, "flaga", "flagi", "flag"), text);
}

QTEST_APPLESS_MAIN(TestScore)
#include "test_score.moc"
