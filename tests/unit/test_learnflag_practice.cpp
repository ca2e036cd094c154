#include "flagcatalogue.h"
#include "likeness.h"
#include "picturefolder.h"
#include "pictureloader.h"
#include "progress.h"
#include "progressfile.h"
#include "scriptedrandom.h"
#include "series.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <random>

using namespace learnflag;

namespace {

const QDate Today(2026, 12, 18);

// A flag's state in a fixture: its place, its box and its due day as days
// from Today.
struct FlagState {
    int place;
    int box;
    int due;
};

Progress progressOf(const QList<FlagState>& flags) {
    Progress progress;
    progress.learner = QStringLiteral("Ala Kowalska");
    for (const FlagState& state : flags) {
        FlagProgress& flag = progress.flags[flagName(state.place)];
        flag.box = state.box;
        flag.due = Today.addDays(state.due);
    }
    return progress;
}

QList<int> range(int first, int last) {
    QList<int> places;
    for (int k = first; k <= last; ++k)
        places.append(k);
    return places;
}

// A random source that never shuffles: every draw the last of its range,
// so a Fisher-Yates shuffle leaves the order as it was.
class LastOfRange final : public vexilo::RandomSource {
public:
    int below(int n) override { return n - 1; }
    void reseed() override {}
};

// A seeded generator for properties over many draws.
class SeededRandom final : public vexilo::RandomSource {
public:
    explicit SeededRandom(unsigned seed)
        : m_engine(seed) {}
    int below(int n) override { return int(m_engine() % unsigned(n)); }
    void reseed() override {}

private:
    std::mt19937 m_engine;
};

// Pictures of one colour each: the places given are greys, and how alike
// two of them are follows their greys; the others each a hue of its own at
// full strength, far from any grey and from each other.
using Greys = QMap<int, int>;

std::array<QImage, 32> greyPictures(const Greys& greys) {
    std::array<QImage, 32> pictures;
    for (int k = 1; k <= 32; ++k) {
        const int grey = greys.value(k, -1);
        pictures[k - 1] = QImage(24, 16, QImage::Format_RGB32);
        pictures[k - 1].fill(grey >= 0 ? QColor(grey, grey, grey)
                                       : QColor::fromHsv((k - 1) * 360 / 32, 255, 255));
    }
    return pictures;
}

void addConfusion(Progress& progress, int shown, int taken, int count) {
    FlagProgress& flag = progress.flags[flagName(shown)];
    if (flag.box == NewBox) {
        flag.box = FirstBox;
        flag.due = Today;
    }
    flag.confusions[flagName(taken)] += count;
}

// The program's own 32 pictures, in chart order, read here one after
// another (FlagPictures reads them on threads of its own, which this test
// has no need of).
std::array<QImage, 32> programPictures() {
    const vexilo::PictureFolder folder(QStringLiteral(VEXILO_DATA_DIR));
    std::array<QImage, 32> pictures;
    for (int k = 1; k <= 32; ++k)
        pictures[k - 1] =
            vexilo::loadPictureFile(folder.fileFor(vexilo::entryByNameIndex(k).picturePath()));
    return pictures;
}

QJsonObject jsonOf(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace

Q_DECLARE_METATYPE(learnflag::Progress)
Q_DECLARE_METATYPE(learnflag::ProgressStatus)

// The practice's logic: the boxes and the days flags are due, what a
// series asks, the wrong choices offered, and the progress file's text.
class TestLearnFlagPractice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxMoves_data();
    void boxMoves();
    void daysGoBy();
    void clockSetBack_data();
    void clockSetBack();

    void plan_data();
    void plan();
    void planProperties();
    void lastAskedNotFirst_data();
    void lastAskedNotFirst();
    void intake_data();
    void intake();
    void questions();

    void wrongChoices_data();
    void wrongChoices();
    void wrongChoicesAtRandom();
    void likenessOfTheFlags();
    void wrongChoicesOfTheFlags();

    void confusionsOfALearner();
    void lastPractice();

    void exampleFile();
    void writtenBack_data();
    void writtenBack();
    void badFiles_data();
    void badFiles();
};

void TestLearnFlagPractice::boxMoves_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("newBox");
    QTest::addColumn<int>("days"); // to the next due day
    // A new flag counts as in box 1.
    QTest::newRow("new, right") << NewBox << true << 2 << 1;
    QTest::newRow("new, wrong") << NewBox << false << 1 << 0;
    QTest::newRow("1, right") << 1 << true << 2 << 1;
    QTest::newRow("2, right") << 2 << true << 3 << 3;
    QTest::newRow("3, right") << 3 << true << 4 << 7;
    QTest::newRow("4, right") << 4 << true << 5 << 14;
    QTest::newRow("5, right: stays") << 5 << true << 5 << 14;
    QTest::newRow("1, wrong") << 1 << false << 1 << 0;
    QTest::newRow("3, wrong") << 3 << false << 1 << 0;
    QTest::newRow("5, wrong") << 5 << false << 1 << 0;
}

void TestLearnFlagPractice::boxMoves() {
    QFETCH(int, box);
    QFETCH(bool, right);
    QFETCH(int, newBox);
    QFETCH(int, days);
    const int port = placeOfFlag(QStringLiteral("PORT"));
    const int starboard = placeOfFlag(QStringLiteral("STARBOARD"));
    Progress progress;
    if (box != NewBox)
        progress = progressOf({{port, box, 30}});
    progress.flags[flagName(port)].right = 4;
    progress.flags[flagName(port)].wrong = 2;
    progress.flags[flagName(port)].confusions[QStringLiteral("STARBOARD")] = 1;
    if (box == NewBox)
        progress.flags[flagName(port)].box = NewBox;
    const Progress before = progress;

    recordAnswer(progress, {port, right ? port : starboard}, Today);

    const FlagProgress flag = progress.flag(port);
    QCOMPARE(flag.box, newBox);
    QCOMPARE(flag.due, Today.addDays(days));
    QCOMPARE(flag.right, right ? 5 : 4);
    QCOMPARE(flag.wrong, right ? 2 : 3);
    // A wrong answer counts the flag taken under the flag asked, and only
    // there.
    QCOMPARE(flag.confusions.value(QStringLiteral("STARBOARD")), right ? 1 : 2);
    QCOMPARE(flag.confusions.size(), 1);
    QCOMPARE(progress.flag(starboard), before.flag(starboard));
    QCOMPARE(progress.flags.size(), before.flags.size());
}

void TestLearnFlagPractice::daysGoBy() {
    // One flag through a month: each answer sets its next day from the day
    // it is given.
    const int k = 5;
    Progress progress;
    struct Step {
        int day; // the day of the answer, from Today
        bool right;
        int box;
        int due; // from Today
    };
    const QList<Step> steps = {
        {0, true, 2, 1},   {1, true, 3, 4},    {4, true, 4, 11},  {13, true, 5, 27},
        {27, true, 5, 41}, {41, false, 1, 41}, {41, true, 2, 42},
    };
    for (const Step& step : steps) {
        // Before the answer the flag is due on its day and not the day before.
        if (progress.box(k) != NewBox)
            QVERIFY(isDue(progress.flag(k), Today.addDays(step.day)));
        if (progress.box(k) > FirstBox)
            QVERIFY(!isDue(progress.flag(k), progress.flag(k).due.addDays(-1)));
        recordAnswer(progress, {k, step.right ? k : k + 1}, Today.addDays(step.day));
        QCOMPARE(progress.box(k), step.box);
        QCOMPARE(progress.flag(k).due, Today.addDays(step.due));
    }
    // Box 1 is due again the same day: at the next series.
    QVERIFY(isDue(progressOf({{k, 1, 0}}).flag(k), Today));
}

void TestLearnFlagPractice::clockSetBack_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("due");       // from Today
    QTest::addColumn<int>("effective"); // from Today
    QTest::addColumn<bool>("isDue");
    QTest::newRow("box 2, due tomorrow") << 2 << 1 << 1 << false;
    QTest::newRow("box 2, overdue") << 2 << -5 << -5 << true;
    QTest::newRow("box 3, due today") << 3 << 0 << 0 << true;
    // The clock was set back, or the file was written with a clock ahead:
    // never further than the box's interval.
    QTest::newRow("box 1, due in 3 days") << 1 << 3 << 0 << true;
    QTest::newRow("box 2, due in 20 days") << 2 << 20 << 1 << false;
    QTest::newRow("box 4, due in a year") << 4 << 365 << 7 << false;
    QTest::newRow("box 5, due in 14 days") << 5 << 14 << 14 << false;
}

void TestLearnFlagPractice::clockSetBack() {
    QFETCH(int, box);
    QFETCH(int, due);
    QFETCH(int, effective);
    QFETCH(bool, isDue);
    const FlagProgress flag = progressOf({{1, box, due}}).flag(1);
    QCOMPARE(effectiveDue(flag, Today), Today.addDays(effective));
    QCOMPARE(learnflag::isDue(flag, Today), isDue);
    // An answer given on the earlier day counts from that day.
    Progress progress = progressOf({{1, box, due}});
    recordAnswer(progress, {1, 1}, Today);
    QCOMPARE(progress.flag(1).due, Today.addDays(intervalOfBox(std::min(box + 1, TopBox))));
}

void TestLearnFlagPractice::plan_data() {
    QTest::addColumn<Progress>("progress");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("plan");

    // The first series: four new numeral pennants, then these again.
    QList<int> firstSeries;
    for (int i = 0; i < 20; ++i)
        firstSeries.append(i % 4 + 1);
    QTest::newRow("first series") << Progress() << 20 << firstSeries;
    QTest::newRow("first series, three questions") << Progress() << 3 << QList<int>{1, 2, 3};

    // The numerals known, in boxes 2..4; three of them due.
    QList<FlagState> numerals;
    for (int k = 1; k <= 10; ++k)
        numerals.append({k, 2 + k % 3, 5});
    QList<FlagState> someDue = numerals;
    someDue[6] = {7, 2, -1}; // due yesterday
    someDue[2] = {3, 4, -3}; // three days overdue
    someDue[8] = {9, 1, 0};  // due today
    QTest::newRow("due, the longest overdue first")
        << progressOf(someDue) << 3 << QList<int>{3, 7, 9};
    // Then the new ones: the numerals are all known, so substitutes.
    // Then the lowest boxes, the earliest due first.
    QTest::newRow("due, new, lowest boxes")
        << progressOf(someDue) << 12 << QList<int>{3, 7, 9, 11, 12, 13, 14, 6, 1, 4, 10, 2};
    // The due fill the series: no new flag comes in.
    QTest::newRow("due only") << progressOf(someDue) << 2 << QList<int>{3, 7};

    // Due the same day: the lower box first.
    QTest::newRow("ties: the lower box first")
        << progressOf({{22, 3, -2}, {25, 1, -2}, {5, 2, -2}}) << 3 << QList<int>{25, 5, 22};

    // Nothing due and nothing new: the lowest boxes, the earliest due first.
    QList<FlagState> all;
    for (int k = 1; k <= 32; ++k)
        all.append({k, 5, 10});
    all[19] = {20, 3, 4};
    all[4] = {5, 2, 1};
    all[29] = {30, 3, 2};
    QTest::newRow("all known, nothing due") << progressOf(all) << 5 << QList<int>{5, 30, 20, 1, 2};

    // All 32 asked and more questions than flags: the order again, never
    // one flag twice in a row.
    QList<FlagState> allDue;
    for (int k = 1; k <= 32; ++k)
        allDue.append({k, 1, 0});
    QTest::newRow("more questions than flags")
        << progressOf(allDue) << 34 << range(1, 32) + QList<int>{1, 2};

    // One flag known and due, in a series of three: the flag, a new
    // one... and no flag twice in a row.
    QTest::newRow("one known, one new allowed") << progressOf({{2, 1, 0}}) << 2 << QList<int>{2, 1};
    QTest::newRow("a flag known, the rest new")
        << progressOf({{1, 3, 0}}) << 7 << QList<int>{1, 2, 3, 4, 5, 1, 2};
}

void TestLearnFlagPractice::plan() {
    QFETCH(Progress, progress);
    QFETCH(int, length);
    QFETCH(QList<int>, plan);
    LastOfRange random;
    QCOMPARE(planSeries(progress, Today, length, random), plan);
}

void TestLearnFlagPractice::planProperties() {
    // Many learners' states at random: whatever they are, a series keeps
    // its rules.
    SeededRandom states(2812);
    for (int round = 0; round < 300; ++round) {
        Progress progress;
        const int known = states.below(33);
        QList<int> places = range(1, 32);
        for (int i = 0; i < known; ++i) {
            const int k = places.takeAt(states.below(int(places.size())));
            FlagProgress& flag = progress.flags[flagName(k)];
            flag.box = 1 + states.below(TopBox);
            flag.due = Today.addDays(states.below(30) - 15);
        }
        const int length = 1 + states.below(45);
        SeededRandom random(round);
        const QList<int> plan = planSeries(progress, Today, length, random);
        const QByteArray where = QByteArray::number(round);

        QCOMPARE(plan.size(), length);
        for (qsizetype i = 1; i < plan.size(); ++i)
            QVERIFY2(plan[i] != plan[i - 1], where);

        // The due flags first, the longest overdue first, as many as fit.
        QList<int> due;
        for (int k = 1; k <= 32; ++k) {
            if (isDue(progress.flag(k), Today))
                due.append(k);
        }
        const int dueAsked = std::min<int>(int(due.size()), length);
        for (int i = 0; i < dueAsked; ++i) {
            QVERIFY2(due.contains(plan[i]), where);
            if (i > 0)
                QVERIFY2(effectiveDue(progress.flag(plan[i - 1]), Today) <=
                             effectiveDue(progress.flag(plan[i]), Today),
                         where);
        }
        // At most four new ones, the first of the chart's groups.
        QList<int> brought;
        for (int k : plan) {
            if (progress.box(k) == NewBox && !brought.contains(k))
                brought.append(k);
        }
        QVERIFY2(brought.size() <= NewFlagsPerSeries, where);
        QCOMPARE(brought, newFlagsToBringIn(progress).mid(0, brought.size()));
        if (dueAsked < length)
            QCOMPARE(brought.size(),
                     std::min<qsizetype>(newFlagsToBringIn(progress).size(), length - dueAsked));
    }
}

void TestLearnFlagPractice::lastAskedNotFirst_data() {
    QTest::addColumn<Progress>("progress");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lastAsked");
    QTest::addColumn<QList<int>>("plan");

    const Progress someDue = progressOf({{3, 4, -3}, {7, 2, -1}, {9, 1, 0}});
    QTest::newRow("first: moved to the second place") << someDue << 3 << 3 << QList<int>{7, 3, 9};
    QTest::newRow("elsewhere: kept in its place") << someDue << 3 << 7 << QList<int>{3, 7, 9};
    QTest::newRow("none") << someDue << 3 << 0 << QList<int>{3, 7, 9};

    // Four new flags over and over: moved to where its neighbours differ.
    QTest::newRow("a first series")
        << Progress() << 9 << 1 << QList<int>{2, 1, 3, 4, 1, 2, 3, 4, 1};
    QList<FlagState> allDue;
    for (int k = 1; k <= 32; ++k)
        allDue.append({k, 1, 0});
    QTest::newRow("a series of two") << progressOf(allDue) << 2 << 1 << QList<int>{2, 1};
    QTest::newRow("a series of one") << progressOf(allDue) << 1 << 1 << QList<int>{1};
}

void TestLearnFlagPractice::lastAskedNotFirst() {
    QFETCH(Progress, progress);
    QFETCH(int, length);
    QFETCH(int, lastAsked);
    QFETCH(QList<int>, plan);
    LastOfRange random;
    const QList<int> planned = planSeries(progress, Today, length, random, lastAsked);
    QCOMPARE(planned, plan);
    for (qsizetype i = 1; i < planned.size(); ++i)
        QVERIFY(planned[i] != planned[i - 1]);
}

void TestLearnFlagPractice::intake_data() {
    QTest::addColumn<QList<int>>("known");
    QTest::addColumn<QList<int>>("brought");
    QTest::newRow("none known") << QList<int>{} << QList<int>{1, 2, 3, 4};
    QTest::newRow("some numerals") << QList<int>{1, 2, 4, 7} << QList<int>{3, 5, 6, 8};
    // Group by group: the substitutes follow the numeral pennants.
    QTest::newRow("numerals but two") << range(1, 8) << QList<int>{9, 10, 11, 12};
    QTest::newRow("numerals known") << range(1, 10) << QList<int>{11, 12, 13, 14};
    QTest::newRow("special flags next") << range(1, 13) << QList<int>{14, 15, 16, 17};
    QTest::newRow("a special flag out of turn")
        << range(1, 14) + QList<int>{16} << QList<int>{15, 17, 18, 19};
    QTest::newRow("the last two") << range(1, 30) << QList<int>{31, 32};
    QTest::newRow("all known") << range(1, 32) << QList<int>{};
}

void TestLearnFlagPractice::intake() {
    QFETCH(QList<int>, known);
    QFETCH(QList<int>, brought);
    QList<FlagState> states;
    for (int k : known)
        states.append({k, 3, 5}); // none due
    const Progress progress = progressOf(states);
    QCOMPARE(newFlagsToBringIn(progress), brought);
    // A series of 20 with nothing due brings in exactly these.
    LastOfRange random;
    const QList<int> plan = planSeries(progress, Today, 20, random);
    QSet<int> asked(plan.begin(), plan.end());
    for (int k : known)
        asked.remove(k);
    QCOMPARE(asked, QSet<int>(brought.begin(), brought.end()));
    QCOMPARE(plan.mid(0, brought.size()), brought);
}

void TestLearnFlagPractice::questions() {
    // Both kinds, mixed; the answer among four distinct choices at the
    // place drawn.
    const Progress progress;
    const Likeness likeness = Likeness::fromImages(greyPictures({}));
    ScriptedRandom random({1, 1, 2, 3, 2, 4});
    const Question first = makeQuestion(7, progress, likeness, random);
    QCOMPARE(first.kind, Question::Kind::PictureAsked);
    QCOMPARE(first.asked, 7);
    QCOMPARE(first.rightIndex, 0);
    QCOMPARE(first.choices[0], 7);
    const Question second = makeQuestion(22, progress, likeness, random);
    QCOMPARE(second.kind, Question::Kind::NameAsked);
    QCOMPARE(second.rightIndex, 2);
    QCOMPARE(second.choices[2], 22);
    const Question third = makeQuestion(1, progress, likeness, random);
    QCOMPARE(third.kind, Question::Kind::NameAsked);
    QCOMPARE(third.rightIndex, 3);

    SeededRandom seeded(4);
    int kinds[2] = {0, 0};
    int places[4] = {0, 0, 0, 0};
    const QList<Question> series = makeSeries(progress, Today, 40, likeness, seeded);
    QCOMPARE(series.size(), 40);
    for (const Question& q : series) {
        ++kinds[int(q.kind)];
        ++places[q.rightIndex];
        QCOMPARE(q.choices[q.rightIndex], q.asked);
        QCOMPARE(QSet<int>(q.choices.begin(), q.choices.end()).size(), 4);
    }
    QVERIFY(kinds[0] > 5 && kinds[1] > 5);
    for (int n : places)
        QVERIFY(n > 2);
}

void TestLearnFlagPractice::wrongChoices_data() {
    QTest::addColumn<Greys>("greys");
    QTest::addColumn<QList<QList<int>>>("confusions"); // shown, taken, count
    QTest::addColumn<QList<int>>("choices");
    // Place 22 is asked. Near it in looks: 25, then 3, then 7, then 30.
    const QMap<int, int> near = {{22, 128}, {25, 136}, {3, 146}, {7, 158}, {30, 172}};
    QTest::newRow("the most alike") << near << QList<QList<int>>{} << QList<int>{25, 3, 7};
    QTest::newRow("confused, the most often first")
        << near << QList<QList<int>>{{22, 30, 1}, {22, 14, 3}} << QList<int>{14, 30, 25};
    QTest::newRow("confused either way round")
        << near << QList<QList<int>>{{5, 22, 2}, {22, 9, 1}} << QList<int>{5, 9, 25};
    QTest::newRow("both ways add up")
        << near << QList<QList<int>>{{22, 9, 2}, {5, 22, 2}, {9, 22, 1}} << QList<int>{9, 5, 25};
    QTest::newRow("confusions of other flags do not count")
        << near << QList<QList<int>>{{5, 9, 4}, {3, 25, 2}} << QList<int>{25, 3, 7};
    QTest::newRow("four confused: the three most often")
        << near << QList<QList<int>>{{22, 1, 1}, {22, 2, 4}, {22, 4, 2}, {22, 6, 3}}
        << QList<int>{2, 6, 4};
    // A picture that looks the same as the answer, or as another choice,
    // is never offered.
    QMap<int, int> twin = near;
    twin[26] = 128;
    QTest::newRow("a twin of the answer")
        << twin << QList<QList<int>>{{22, 26, 5}} << QList<int>{25, 3, 7};
    QMap<int, int> twins = near;
    twins[26] = 136;
    QTest::newRow("twins: one of them") << twins << QList<QList<int>>{} << QList<int>{25, 3, 7};
    QTest::newRow("twins: the one confused")
        << twins << QList<QList<int>>{{22, 26, 1}} << QList<int>{26, 3, 7};
}

void TestLearnFlagPractice::wrongChoices() {
    QFETCH(Greys, greys);
    QFETCH(QList<QList<int>>, confusions);
    QFETCH(QList<int>, choices);
    Progress progress;
    for (const QList<int>& c : confusions)
        addConfusion(progress, c[0], c[1], c[2]);
    const Likeness likeness = Likeness::fromImages(greyPictures(greys));
    ScriptedRandom none; // no draw: the others are not needed
    const std::array<int, 3> offered = learnflag::wrongChoices(22, progress, likeness, none);
    QCOMPARE(QList<int>(offered.begin(), offered.end()), choices);
}

void TestLearnFlagPractice::wrongChoicesAtRandom() {
    // Without pictures nothing is alike: others, at random.
    Progress progress;
    addConfusion(progress, 10, 12, 1);
    ScriptedRandom random({5, 1});
    const std::array<int, 3> offered = learnflag::wrongChoices(10, progress, Likeness(), random);
    // 12 confused; then the 5th of the 31 others (5), then the first of
    // the 30 left (1).
    QCOMPARE(QList<int>(offered.begin(), offered.end()), (QList<int>{12, 5, 1}));
    QCOMPARE(random.bounds, (std::vector<int>{31, 30}));

    // Properties, with some pictures missing.
    std::array<QImage, 32> pictures = greyPictures({{3, 128}, {4, 128}, {8, 129}});
    pictures[5] = QImage();
    pictures[20] = QImage();
    const Likeness likeness = Likeness::fromImages(pictures);
    SeededRandom seeded(7);
    for (int asked = 1; asked <= 32; ++asked) {
        for (int round = 0; round < 20; ++round) {
            Progress learner;
            addConfusion(learner, asked, 1 + seeded.below(32), 1 + seeded.below(3));
            addConfusion(learner, 1 + seeded.below(32), asked, 1 + seeded.below(3));
            const std::array<int, 3> c = learnflag::wrongChoices(asked, learner, likeness, seeded);
            for (int i = 0; i < 3; ++i) {
                QVERIFY(c[i] >= 1 && c[i] <= 32);
                QVERIFY(c[i] != asked);
                QVERIFY(!likeness.lookTheSame(c[i], asked));
                for (int j = 0; j < i; ++j)
                    QVERIFY(!likeness.lookTheSame(c[i], c[j]));
            }
        }
    }
}

void TestLearnFlagPractice::likenessOfTheFlags() {
    // The program's own pictures: no two look the same, and the pairs a
    // learner is most likely to mix up are among the most alike.
    const Likeness likeness = Likeness::fromImages(programPictures());
    for (int a = 1; a <= 32; ++a) {
        QCOMPARE(*likeness.distance(a, a), 0.0);
        QCOMPARE(likeness.mostAlike(a).size(), 31);
        for (int b = 1; b <= 32; ++b) {
            if (a != b) {
                QVERIFY(!likeness.lookTheSame(a, b));
                QCOMPARE(*likeness.distance(a, b), *likeness.distance(b, a));
                QVERIFY(*likeness.distance(a, b) > 0);
            }
        }
    }
    const auto nearest = [&](const char* name, int within) {
        return likeness.mostAlike(placeOfFlag(QString::fromUtf8(name))).mid(0, within);
    };
    const auto place = [](const char* name) { return placeOfFlag(QString::fromUtf8(name)); };
    // Red pennants: the fourth substitute (a red pennant with a yellow
    // square) is nearest to SPEED (red all over).
    QCOMPARE(nearest("4 ZASTĘPCZA", 1), QList<int>{place("SPEED")});
    QVERIFY(nearest("SPEED", 1).contains(place("4 ZASTĘPCZA")));
    // Blue, white and yellow pennants with a cross or a ball.
    QVERIFY(nearest("4 (FOUR)", 2).contains(place("CORPEN")));
    QVERIFY(nearest("DESIGNATION", 1).contains(place("SUBDIVISION")));
}

void TestLearnFlagPractice::wrongChoicesOfTheFlags() {
    const Likeness likeness = Likeness::fromImages(programPictures());
    ScriptedRandom none;
    const Progress progress;
    for (int k = 1; k <= 32; ++k) {
        const std::array<int, 3> c = learnflag::wrongChoices(k, progress, likeness, none);
        const QList<int> alike = likeness.mostAlike(k).mid(0, 3);
        QCOMPARE(QList<int>(c.begin(), c.end()), alike);
    }
}

void TestLearnFlagPractice::confusionsOfALearner() {
    Progress progress;
    const int port = placeOfFlag(QStringLiteral("PORT"));
    const int starboard = placeOfFlag(QStringLiteral("STARBOARD"));
    addConfusion(progress, port, starboard, 2);
    addConfusion(progress, starboard, port, 5);
    addConfusion(progress, 3, 8, 2);
    addConfusion(progress, 1, 7, 2);
    addConfusion(progress, 1, 2, 0); // none, as a file may hold
    progress.flags[QStringLiteral("PORT")].confusions[QStringLiteral("KITE")] = 9;
    const QList<Confusion> expected = {
        {QStringLiteral("PORT"), QStringLiteral("KITE"), 9},
        {QStringLiteral("STARBOARD"), QStringLiteral("PORT"), 5},
        {QStringLiteral("1 (ONE)"), QStringLiteral("7 (SEVEN)"), 2},
        {QStringLiteral("3 (THREE)"), QStringLiteral("8 (EIGHT)"), 2},
        {QStringLiteral("PORT"), QStringLiteral("STARBOARD"), 2},
    };
    QCOMPARE(confusionsOf(progress), expected);
}

void TestLearnFlagPractice::lastPractice() {
    Progress progress;
    QVERIFY(!progress.lastPractice().isValid());
    // Answers without a series ended: the day of the latest answer.
    recordAnswer(progress, {1, 1}, Today.addDays(-3));
    recordAnswer(progress, {2, 3}, Today.addDays(-1));
    recordAnswer(progress, {4, 4}, Today.addDays(-2));
    QCOMPARE(progress.lastPractice(), Today.addDays(-1));
    // With series: the latest series.
    progress.series.append({Today.addDays(-9), 20, 10, {}});
    progress.series.append({Today.addDays(-5), 20, 10, {}});
    progress.series.append({Today.addDays(-7), 20, 10, {}});
    QCOMPARE(progress.lastPractice(), Today.addDays(-5));
}

void TestLearnFlagPractice::exampleFile() {
    // The example that the README gives, character for character.
    const QByteArray text =
        R"({"format": "vexilo-progress", "version": 1, "learner": "Ala Kowalska", "flags": {"PORT": {"box": 2, "due": "2026-12-20", "right": 5, "wrong": 3, "confusions": {"STARBOARD": 2}}}, "series": [{"date": "2026-12-18", "asked": 20, "right": 15}]})";
    const ProgressReading reading = readProgress(text);
    QCOMPARE(reading.status, ProgressStatus::Read);
    const Progress& progress = reading.progress;
    QCOMPARE(progress.learner, QStringLiteral("Ala Kowalska"));
    QCOMPARE(progress.flags.size(), 1);
    const FlagProgress port = progress.flag(placeOfFlag(QStringLiteral("PORT")));
    QCOMPARE(port.box, 2);
    QCOMPARE(port.due, QDate(2026, 12, 20));
    QCOMPARE(port.right, 5);
    QCOMPARE(port.wrong, 3);
    QCOMPARE(port.confusions, (QMap<QString, int>{{QStringLiteral("STARBOARD"), 2}}));
    QCOMPARE(progress.series.size(), 1);
    QCOMPARE(progress.series[0].date, QDate(2026, 12, 18));
    QCOMPARE(progress.series[0].asked, 20);
    QCOMPARE(progress.series[0].right, 15);
    QCOMPARE(progress.box(1), NewBox);
    QCOMPARE(progress.lastPractice(), QDate(2026, 12, 18));
    // Written back, it says the same.
    QCOMPARE(jsonOf(writeProgress(progress)), jsonOf(text));
}

void TestLearnFlagPractice::writtenBack_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty progress")
        << QByteArray(R"({"format": "vexilo-progress", "version": 1, "learner": "Ola",
                          "flags": {}, "series": []})");
    QTest::newRow("Polish letters and the chart's names")
        << QByteArray(R"j({"format": "vexilo-progress", "version": 1, "learner": "Żaneta Łęcka",
            "flags": {"1 ZASTĘPCZA": {"box": 5, "due": "2027-01-01", "right": 9, "wrong": 0, "confusions": {}},
                      "1 (ONE)": {"box": 1, "due": "2026-12-18", "right": 0, "wrong": 2,
                                  "confusions": {"GROUP / FLOTILLA": 1, "CODE or ANSWER": 1}}},
            "series": [{"date": "2026-12-17", "asked": 5, "right": 3}, {"date": "2026-12-18", "asked": 20, "right": 18}]})j");
    QTest::newRow("keys unknown at every level")
        << QByteArray(R"({"format": "vexilo-progress", "version": 1, "learner": "Ala",
            "class": "3b", "teacher": {"name": "Pan Nowak", "years": [2025, 2026]},
            "flags": {"PORT": {"box": 2, "due": "2026-12-20", "right": 5, "wrong": 3,
                               "confusions": {"STARBOARD": 2}, "note": "red", "seen": [1, 2.5, null, true]}},
            "series": [{"date": "2026-12-18", "asked": 20, "right": 15, "minutes": 4.5, "place": "szkoła"}]})");
    QTest::newRow("a flag that is none of the 32, and a confusion with one")
        << QByteArray(R"({"format": "vexilo-progress", "version": 1, "learner": "Ala",
            "flags": {"KITE": {"box": 3, "due": "2026-12-20", "right": 1, "wrong": 0, "confusions": {}},
                      "PORT": {"box": 1, "due": "2026-12-18", "right": 0, "wrong": 1, "confusions": {"KITE": 1}}},
            "series": []})");
}

void TestLearnFlagPractice::writtenBack() {
    QFETCH(QByteArray, text);
    const ProgressReading reading = readProgress(text);
    QCOMPARE(reading.status, ProgressStatus::Read);
    const QByteArray written = writeProgress(reading.progress);
    // The same document, key for key, and it reads as the same progress.
    QCOMPARE(jsonOf(written), jsonOf(text));
    QCOMPARE(readProgress(written).progress, reading.progress);
    // After an answer the unknown keys are still there.
    Progress progress = reading.progress;
    recordAnswer(progress, {placeOfFlag(QStringLiteral("PORT")), 1}, Today);
    QJsonObject after = jsonOf(writeProgress(progress));
    QJsonObject before = jsonOf(text);
    after.remove(QStringLiteral("flags"));
    before.remove(QStringLiteral("flags"));
    QCOMPARE(after, before);
    const QJsonObject flagsBefore = jsonOf(text).value(QStringLiteral("flags")).toObject();
    const QJsonObject flagsAfter =
        jsonOf(writeProgress(progress)).value(QStringLiteral("flags")).toObject();
    for (auto it = flagsBefore.begin(); it != flagsBefore.end(); ++it) {
        if (it.key() != QStringLiteral("PORT"))
            QCOMPARE(flagsAfter.value(it.key()), it.value());
        else
            QCOMPARE(flagsAfter.value(it.key()).toObject().value(QStringLiteral("note")),
                     it.value().toObject().value(QStringLiteral("note")));
    }
    // Written in UTF-8 as it is, not escaped.
    QVERIFY(QString::fromUtf8(written).contains(reading.progress.learner));
}

void TestLearnFlagPractice::badFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ProgressStatus>("status");
    const auto ours = [](const char* rest) {
        return QByteArray(R"({"format": "vexilo-progress", "version": 1, "learner": "Ala", )") +
               rest + "}";
    };
    const auto flag = [&](const char* entry) {
        return ours((QByteArray(R"("flags": {"PORT": )") + entry + "}").constData());
    };
    const ProgressStatus damaged = ProgressStatus::Damaged;
    QTest::newRow("empty file") << QByteArray() << damaged;
    QTest::newRow("not JSON") << QByteArray("box=2\n") << damaged;
    QTest::newRow("cut short") << ours(R"("flags": {"PORT": {"box": 2)").chopped(1) << damaged;
    QTest::newRow("zero bytes") << QByteArray(64, '\0') << damaged;
    QTest::newRow("not UTF-8")
        << QByteArray(
               "{\"format\": \"vexilo-progress\", \"version\": 1, \"learner\": \"\xb3\xf3\"}")
        << damaged;
    QTest::newRow("an array") << QByteArray("[1, 2, 3]") << ProgressStatus::Foreign;
    QTest::newRow("another program's")
        << QByteArray(R"({"format": "other", "version": 1})") << ProgressStatus::Foreign;
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "learner": "Ala"})")
                               << ProgressStatus::Foreign;
    QTest::newRow("a later version")
        << QByteArray(
               R"({"format": "vexilo-progress", "version": 2, "learner": "Ala", "flags": []})")
        << ProgressStatus::Newer;
    QTest::newRow("version 0")
        << QByteArray(R"({"format": "vexilo-progress", "version": 0, "learner": "Ala"})")
        << damaged;
    QTest::newRow("version as text")
        << QByteArray(R"({"format": "vexilo-progress", "version": "1", "learner": "Ala"})")
        << damaged;
    QTest::newRow("no learner") << QByteArray(R"({"format": "vexilo-progress", "version": 1})")
                                << damaged;
    QTest::newRow("flags a list") << ours(R"("flags": [])") << damaged;
    QTest::newRow("box 0") << flag(R"({"box": 0, "due": "2026-12-20"})") << damaged;
    QTest::newRow("box 6") << flag(R"({"box": 6, "due": "2026-12-20"})") << damaged;
    QTest::newRow("box 2.5") << flag(R"({"box": 2.5, "due": "2026-12-20"})") << damaged;
    QTest::newRow("no box") << flag(R"({"due": "2026-12-20"})") << damaged;
    QTest::newRow("no such day") << flag(R"({"box": 2, "due": "2026-02-30"})") << damaged;
    QTest::newRow("a day in another form") << flag(R"({"box": 2, "due": "20.12.2026"})") << damaged;
    QTest::newRow("right below 0")
        << flag(R"({"box": 2, "due": "2026-12-20", "right": -1})") << damaged;
    QTest::newRow("confusions a list")
        << flag(R"({"box": 2, "due": "2026-12-20", "confusions": ["STARBOARD"]})") << damaged;
    QTest::newRow("a confusion as text")
        << flag(R"({"box": 2, "due": "2026-12-20", "confusions": {"STARBOARD": "2"}})") << damaged;
    QTest::newRow("series an object") << ours(R"("series": {})") << damaged;
    QTest::newRow("a series without a day")
        << ours(R"("series": [{"asked": 3, "right": 1}])") << damaged;
    // What a file may be without harm.
    QTest::newRow("only the learner") << ours(R"("x": 1)") << ProgressStatus::Read;
    QTest::newRow("counts left out")
        << flag(R"({"box": 2, "due": "2026-12-20"})") << ProgressStatus::Read;
    QTest::newRow("a byte order mark")
        << QByteArray("\xEF\xBB\xBF") + flag(R"({"box": 2, "due": "2026-12-20"})")
        << ProgressStatus::Read;
}

void TestLearnFlagPractice::badFiles() {
    QFETCH(QByteArray, text);
    QFETCH(ProgressStatus, status);
    const ProgressReading reading = readProgress(text);
    QCOMPARE(reading.status, status);
    QCOMPARE(reading.problem.isEmpty(), status == ProgressStatus::Read);
}

QTEST_GUILESS_MAIN(TestLearnFlagPractice)
#include "test_learnflag_practice.moc"
