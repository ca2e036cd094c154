#include "flagcatalogue.h"
#include "namerounds.h"
#include "scriptedrandom.h"

#include <QStringList>
#include <QTest>

using namespace nameflag;

namespace {

// Writes down everything the round asks of the window, in order.
class FakeWindow final : public RoundWindow {
public:
    explicit FakeWindow(NameRounds* rounds = nullptr)
        : m_rounds(rounds) {}

    void ShowScore(ScoreDisplay display, const QString& text) override {
        static const char* const names[] = {"zadane", "dobre", "zle", "procent"};
        log << QLatin1String(names[int(display)]) + QLatin1Char('=') + text;
    }
    void ShowErrorBox(const QString& message) override { log << QStringLiteral("box:") + message; }
    void klikClick() override {
        log << QStringLiteral("klik");
        if (m_rounds)
            m_rounds->DrawFlag();
    }
    QString ButtonCaption(int k) const override {
        return vexilo::EntryByNameIndex(k).buttonCaption();
    }
    QString DecimalSeparator() const override { return QStringLiteral(","); }

    QStringList log;

private:
    NameRounds* m_rounds;
};

} // namespace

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
    QCOMPARE(rounds.DrawFlag(), path);
    QCOMPARE(rounds.TargetIndex, drawn);
    QCOMPARE(random.bounds, std::vector<int>{32});
}

void TestNameRounds::judge_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("right") << 7 << QStringList{"zadane=1", "dobre=1", "procent=100", "klik"};
    QTest::newRow("wrong") << 8
                           << QStringList{"zadane=1", "zle=1", "procent=0",
                                          QString::fromUtf8("box: BŁĄD !! powinno być : 7 (SEVEN)"),
                                          "klik"};
}

// From a fresh start with 7 on screen: the displays in their order, the box
// before the next round, and exactly one next round.
void TestNameRounds::judge() {
    QFETCH(int, answer);
    QFETCH(QStringList, log);
    ScriptedRandom random({7, 20});
    NameRounds rounds(random);
    FakeWindow window(&rounds);
    rounds.DrawFlag();
    rounds.GiveAnswer(answer, window);
    QCOMPARE(window.log, log);
    QCOMPARE(rounds.AnswerIndex, answer);
    QCOMPARE(rounds.TargetIndex, 20);
    QCOMPARE(random.drawsLeft(), std::size_t(0));
}

void TestNameRounds::wrongAnswerNamesTheTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("message");
    const QString prefix = QString::fromUtf8(" BŁĄD !! powinno być : ");
    QCOMPARE(prefix.size(), 23);
    QTest::newRow("1") << 1 << prefix + "1 (ONE)";
    QTest::newRow("11") << 11 << prefix + QString::fromUtf8("1 ZASTĘPCZA");
    QTest::newRow("15") << 15 << prefix + "Code/Answer";
    QTest::newRow("21") << 21 << prefix + "Group/Flotilla";
    QTest::newRow("32") << 32 << prefix + "Turn";
}

void TestNameRounds::wrongAnswerNamesTheTarget() {
    QFETCH(int, target);
    QFETCH(QString, message);
    ScriptedRandom random({target});
    NameRounds rounds(random);
    FakeWindow window;
    rounds.DrawFlag();
    rounds.GiveAnswer(target == 1 ? 2 : 1, window);
    QCOMPARE(window.log.filter(QStringLiteral("box:")), QStringList{"box:" + message});
}

void TestNameRounds::scoreOverSeveralAnswers() {
    ScriptedRandom random({3, 3, 3, 5});
    NameRounds rounds(random);
    FakeWindow window(&rounds);
    rounds.DrawFlag();
    rounds.GiveAnswer(3, window);
    rounds.GiveAnswer(3, window); // the same flag twice in a row
    rounds.GiveAnswer(4, window);
    QCOMPARE(window.log.filter(QStringLiteral("procent=")).last(), QStringLiteral("procent=66,67"));
    QCOMPARE(rounds.Score.AskedCount, 3);
    QCOMPARE(rounds.Score.RightCount, 2);
    QCOMPARE(rounds.Score.WrongCount, 1);
    // The answer stays as it was until the next button is pressed.
    QCOMPARE(rounds.AnswerIndex, 4);
    QCOMPARE(rounds.TargetIndex, 5);
}

QTEST_APPLESS_MAIN(TestNameRounds)
#include "test_namerounds.moc"
