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
using SeededRandom = vexilo::SeededRandomSource;

// Pictures of one colour each: the places given are greys, and how alike
// two of them are follows their greys; the others each a hue of its own at
// full strength, far from any grey and from each other.
using Greys = QMap<int, int>;
// Weights of wrong choices, by place.
using Weights = QMap<int, int>;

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

    void seriesOrder_data();
    void seriesOrder();
    void seriesLevels();
    void missedComesBack_data();
    void missedComesBack();
    void intake_data();
    void intake();
    void questions();

    void candidates_data();
    void candidates();
    void families_data();
    void families();
    void wrongChoicesDrawn();
    void likenessOfTheFlags();
    void choiceSetsVary();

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
    QTest::addColumn<int>("due"); // from Today
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("newBox");
    QTest::addColumn<int>("days"); // to the next due day
    // A new flag counts as in box 1, and is due at once.
    QTest::newRow("new, right") << NewBox << 0 << true << 2 << 1;
    QTest::newRow("new, wrong") << NewBox << 0 << false << 1 << 1;
    QTest::newRow("1, due, right") << 1 << 0 << true << 2 << 1;
    QTest::newRow("2, due, right") << 2 << 0 << true << 3 << 3;
    QTest::newRow("3, overdue, right") << 3 << -6 << true << 4 << 7;
    QTest::newRow("4, due, right") << 4 << 0 << true << 5 << 14;
    QTest::newRow("5, due, right: stays") << 5 << 0 << true << 5 << 14;
    // Right before it is due: its box and its day stay.
    QTest::newRow("1, early, right") << 1 << 1 << true << 1 << 1;
    QTest::newRow("2, early, right") << 2 << 1 << true << 2 << 1;
    QTest::newRow("4, early, right") << 4 << 5 << true << 4 << 5;
    QTest::newRow("5, early, right") << 5 << 13 << true << 5 << 13;
    // Wrong, whenever asked: box 1, due the next day.
    QTest::newRow("1, wrong") << 1 << 0 << false << 1 << 1;
    QTest::newRow("3, early, wrong") << 3 << 2 << false << 1 << 1;
    QTest::newRow("5, early, wrong") << 5 << 10 << false << 1 << 1;
}

void TestLearnFlagPractice::boxMoves() {
    QFETCH(int, box);
    QFETCH(int, due);
    QFETCH(bool, right);
    QFETCH(int, newBox);
    QFETCH(int, days);
    const int port = placeOfFlag(QStringLiteral("PORT"));
    const int starboard = placeOfFlag(QStringLiteral("STARBOARD"));
    Progress progress;
    if (box != NewBox)
        progress = progressOf({{port, box, due}});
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

    // Extra practice never moves a flag up; a wrong answer counts as ever.
    Progress extra = before;
    recordAnswer(extra, {port, right ? port : starboard}, Today, Counting::ExtraPractice);
    QCOMPARE(extra.flag(port).box, right ? box : FirstBox);
    if (right && box != NewBox)
        QCOMPARE(extra.flag(port).due, Today.addDays(due));
}

void TestLearnFlagPractice::daysGoBy() {
    // One flag through a month, asked in every series, two a day: it moves
    // up only on its due days, once a day, and reaches box 5 on the
    // eleventh day after its first right answer at the earliest.
    const int k = 5;
    Progress progress;
    struct Step {
        int day; // the day of the answer, from Today
        bool right;
        int box;
        int due; // from Today
    };
    const QList<Step> steps = {
        {0, true, 2, 1},   {0, true, 2, 1},   {1, true, 3, 4},    {1, true, 3, 4},
        {2, true, 3, 4},   {4, true, 4, 11},  {4, true, 4, 11},   {10, true, 4, 11},
        {11, true, 5, 25}, {11, true, 5, 25}, {20, false, 1, 21}, {20, true, 1, 21},
        {21, true, 2, 22}, {21, true, 2, 22}, {40, true, 3, 43},
    };
    for (const Step& step : steps) {
        recordAnswer(progress, {k, step.right ? k : k + 1}, Today.addDays(step.day));
        const QByteArray where = QByteArray::number(step.day);
        QVERIFY2(progress.box(k) == step.box, where);
        QVERIFY2(progress.flag(k).due == Today.addDays(step.due), where);
        // Due on its day and not the day before.
        QVERIFY(isDue(progress.flag(k), Today.addDays(step.due)));
        QVERIFY(!isDue(progress.flag(k), Today.addDays(step.due - 1)));
    }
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
    QTest::newRow("box 1, due in 3 days") << 1 << 3 << 1 << false;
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
    // A right answer moves it up only when it is due by that day.
    Progress progress = progressOf({{1, box, due}});
    recordAnswer(progress, {1, 1}, Today);
    QCOMPARE(progress.box(1), isDue ? std::min(box + 1, TopBox) : box);
}

namespace {

// A series walked through: each new flag shown (as -place), each question
// (as its place) answered right, or wrong at the question numbers given
// (1-based), by the first wrong choice.
QList<int> walk(PracticeSeries& series, const QSet<int>& wrongAt = {}) {
    QList<int> steps;
    int number = 0;
    while (!series.atEnd()) {
        const PracticeSeries::Step step = series.step();
        if (step.kind == PracticeSeries::Step::Kind::ShowNew) {
            steps.append(-step.place);
        } else {
            steps.append(step.place);
            const Question& q = series.question();
            const int wrong = q.rightIndex == 0 ? 1 : 0;
            if (!series.answer(wrongAt.contains(++number) ? wrong : q.rightIndex))
                return steps << 0; // nothing to answer: a fault
        }
        series.next();
    }
    return steps;
}

} // namespace

void TestLearnFlagPractice::seriesOrder_data() {
    QTest::addColumn<Progress>("progress");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("steps");
    const int levels = int(PracticeSeries::Mode::Levels);

    // The first series: four numeral pennants, each shown with its name,
    // each asked after the next one is shown; then it stops.
    QTest::newRow("first series") << Progress() << 20 << levels
                                  << QList<int>{-1, -2, 1, -3, 2, -4, 3, 4};
    QTest::newRow("first series of two") << Progress() << 2 << levels << QList<int>{-1, -2, 1, 2};

    // The numerals known, in boxes 2..4; three of them due.
    QList<FlagState> numerals;
    for (int k = 1; k <= 10; ++k)
        numerals.append({k, 2 + k % 3, 5});
    QList<FlagState> someDue = numerals;
    someDue[6] = {7, 2, -1}; // due yesterday
    someDue[2] = {3, 4, -3}; // three days overdue
    someDue[8] = {9, 2, 0};  // due today
    // The due first, then the new ones: the numerals are known, so the
    // substitutes.
    QTest::newRow("due, then new") << progressOf(someDue) << 20 << levels
                                   << QList<int>{3, 7, 9, -11, -12, 11, -13, 12, -14, 13, 14};
    // The longest overdue go in when not all fit; then no room for new.
    QTest::newRow("due, the longest overdue first")
        << progressOf(someDue) << 2 << levels << QList<int>{3, 7};
    QTest::newRow("due, room for one new")
        << progressOf(someDue) << 4 << levels << QList<int>{3, 7, 9, -11, 11};
    QTest::newRow("ties: the lower box first") << progressOf({{22, 3, -2}, {25, 2, -2}, {5, 4, -2}})
                                               << 3 << levels << QList<int>{25, 22, 5};

    // The intake rule: several flags waiting in box 1, or the latest
    // series with many wrong answers, keep new flags out.
    QList<FlagState> waiting = numerals;
    waiting[0] = {1, 1, 1};
    waiting[1] = {2, 1, 1};
    QTest::newRow("two in box 1: new come in")
        << progressOf(waiting) << 20 << levels << QList<int>{-11, -12, 11, -13, 12, -14, 13, 14};
    waiting[2] = {3, 1, 1};
    QTest::newRow("three in box 1: nothing to ask")
        << progressOf(waiting) << 20 << levels << QList<int>{};
    Progress badSeries = progressOf(numerals);
    badSeries.series.append({Today, 12, 8, {}});
    QTest::newRow("a third wrong: nothing to ask") << badSeries << 20 << levels << QList<int>{};
    Progress fairSeries = progressOf(numerals);
    fairSeries.series.append({Today, 12, 9, {}});
    QTest::newRow("a quarter wrong: new come in")
        << fairSeries << 2 << levels << QList<int>{-11, -12, 11, 12};

    // All known, nothing due: nothing to ask.
    QList<FlagState> all;
    for (int k = 1; k <= 32; ++k)
        all.append({k, 5, 10});
    all[19] = {20, 3, 4};
    all[4] = {5, 2, 1};
    all[29] = {30, 3, 2};
    QTest::newRow("all known, nothing due") << progressOf(all) << 20 << levels << QList<int>{};
    // Extra practice: the weakest, the lowest box first, then the larger
    // share of wrong answers.
    Progress weak = progressOf(all);
    weak.flags[flagName(20)].wrong = 3;
    weak.flags[flagName(20)].right = 1;
    weak.flags[flagName(30)].wrong = 1;
    weak.flags[flagName(30)].right = 1;
    weak.flags[flagName(9)].wrong = 1;
    QTest::newRow("extra practice")
        << weak << 4 << int(PracticeSeries::Mode::ExtraPractice) << QList<int>{5, 20, 30, 9};
}

void TestLearnFlagPractice::seriesOrder() {
    QFETCH(Progress, progress);
    QFETCH(int, length);
    QFETCH(int, mode);
    QFETCH(QList<int>, steps);
    LastOfRange random; // no shuffle
    const Likeness likeness;
    PracticeSeries series(
        progress, [] { return Today; }, length, likeness, random, PracticeSeries::Mode(mode));
    const int questions =
        int(std::count_if(steps.begin(), steps.end(), [](int s) { return s > 0; }));
    QCOMPARE(series.questionCount(), questions);
    QCOMPARE(walk(series), steps);
    QCOMPARE(series.summary().asked, questions);
}

void TestLearnFlagPractice::seriesLevels() {
    // A first day with two series, all answered right: the new flags end
    // in box 2, due tomorrow, and the second series brings in four more;
    // the day after, the first four are due and move to box 3.
    LastOfRange random;
    const Likeness likeness;
    QDate day = Today;
    const auto today = [&day] { return day; };
    PracticeSeries first(Progress(), today, 20, likeness, random);
    walk(first);
    SeriesSummary summary = first.summary();
    QCOMPARE(summary.brought.size(), 4);
    for (const SeriesSummary::Move& move : summary.brought)
        QCOMPARE(move.to, 2);
    QCOMPARE(summary.dueToday, 0);
    QCOMPARE(summary.nextDue, Today.addDays(1));
    QCOMPARE(summary.dueThen, 4);
    QVERIFY(summary.intakeOpen);

    Progress progress = first.progress();
    progress.series.append({day, summary.asked, summary.right, {}});
    PracticeSeries second(progress, today, 20, likeness, random);
    QCOMPARE(walk(second), (QList<int>{-5, -6, 5, -7, 6, -8, 7, 8}));
    progress = second.progress();

    day = Today.addDays(1);
    PracticeSeries third(progress, today, 20, likeness, random);
    const QList<int> steps = walk(third);
    QCOMPARE(steps.mid(0, 8), range(1, 8));
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(third.progress().box(k), 3);
    QCOMPARE(third.summary().up.size(), 8);
}

void TestLearnFlagPractice::missedComesBack_data() {
    QTest::addColumn<QList<int>>("wrongAt"); // question numbers, 1-based
    QTest::addColumn<QList<int>>("asked");
    // Six due flags, 1..6. A flag answered wrong comes back three
    // questions on, or last when fewer are left, twice a series at most.
    QTest::newRow("none wrong") << QList<int>{} << range(1, 6);
    QTest::newRow("the first wrong") << QList<int>{1} << QList<int>{1, 2, 3, 1, 4, 5, 6};
    QTest::newRow("wrong again when back")
        << QList<int>{1, 4} << QList<int>{1, 2, 3, 1, 4, 5, 1, 6};
    QTest::newRow("twice back at most")
        << QList<int>{1, 4, 7} << QList<int>{1, 2, 3, 1, 4, 5, 1, 6};
    QTest::newRow("near the end") << QList<int>{5} << QList<int>{1, 2, 3, 4, 5, 6, 5};
    QTest::newRow("the last") << QList<int>{6} << QList<int>{1, 2, 3, 4, 5, 6, 6};
}

void TestLearnFlagPractice::missedComesBack() {
    QFETCH(QList<int>, wrongAt);
    QFETCH(QList<int>, asked);
    QList<FlagState> due;
    for (int k = 1; k <= 6; ++k)
        due.append({k, 3, k - 7}); // 1 the longest overdue
    Progress progress = progressOf(due);
    // No new flags: the latest series had many wrong answers.
    progress.series.append({Today, 4, 1, {}});
    LastOfRange random;
    const Likeness likeness;
    PracticeSeries series(
        progress, [] { return Today; }, 20, likeness, random);
    QCOMPARE(walk(series, QSet<int>(wrongAt.begin(), wrongAt.end())), asked);
    // Wrong, then right later the same day: box 1, due tomorrow; and the
    // end names it among the flags gone down.
    QSet<int> missed;
    for (int n : wrongAt) {
        const int k = asked[n - 1];
        missed.insert(k);
        QCOMPARE(series.progress().box(k), FirstBox);
        QCOMPARE(series.progress().flag(k).due, Today.addDays(1));
    }
    QSet<int> down;
    for (const SeriesSummary::Move& move : series.summary().down)
        down.insert(move.place);
    QCOMPARE(down, missed);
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
}

void TestLearnFlagPractice::questions() {
    // Both kinds, mixed; the answer among four distinct choices at the
    // place drawn.
    const Progress progress;
    const Likeness likeness = Likeness::fromImages(greyPictures({}));
    SeededRandom seeded(4);
    int kinds[2] = {0, 0};
    int places[4] = {0, 0, 0, 0};
    for (int i = 0; i < 40; ++i) {
        const Question q = makeQuestion(1 + i % 32, progress, likeness, seeded);
        ++kinds[int(q.kind)];
        ++places[q.rightIndex];
        QCOMPARE(q.asked, 1 + i % 32);
        QCOMPARE(q.choices[q.rightIndex], q.asked);
        QCOMPARE(QSet<int>(q.choices.begin(), q.choices.end()).size(), 4);
    }
    QVERIFY(kinds[0] > 5 && kinds[1] > 5);
    for (int n : places)
        QVERIFY(n > 2);
}

void TestLearnFlagPractice::candidates_data() {
    QTest::addColumn<Greys>("greys");
    QTest::addColumn<QList<QList<int>>>("confusions"); // shown, taken, count
    QTest::addColumn<Weights>("weights");              // of some places; 0: left out
    // Place 22 (FORMATION, of no family) is asked. Near it in looks: 25,
    // then 3, then 7, then 30.
    const QMap<int, int> near = {{22, 128}, {25, 136}, {3, 146}, {7, 158}, {30, 172}};
    const int other = OtherWeight;
    QTest::newRow("the most alike") << near << QList<QList<int>>{}
                                    << Weights{{25, other + AlikeWeights[0]},
                                               {3, other + AlikeWeights[1]},
                                               {7, other + AlikeWeights[2]},
                                               {30, other + AlikeWeights[3]},
                                               {1, other}};
    QTest::newRow("confused either way round")
        << near << QList<QList<int>>{{5, 22, 2}, {22, 9, 1}}
        << Weights{{5, other + ConfusedWeight}, {9, other + ConfusedWeight}, {1, other}};
    QTest::newRow("confused and alike add up")
        << near << QList<QList<int>>{{22, 3, 1}}
        << Weights{{3, other + ConfusedWeight + AlikeWeights[1]}};
    QTest::newRow("confusions of other flags do not count")
        << near << QList<QList<int>>{{5, 9, 4}} << Weights{{5, other}, {9, other}};
    // A picture that looks the same as the answer is never offered.
    QMap<int, int> twin = near;
    twin[26] = 128;
    QTest::newRow("a twin of the answer")
        << twin << QList<QList<int>>{{22, 26, 5}} << Weights{{26, 0}, {22, 0}};
}

void TestLearnFlagPractice::candidates() {
    QFETCH(Greys, greys);
    QFETCH(QList<QList<int>>, confusions);
    QFETCH(Weights, weights);
    Progress progress;
    for (const QList<int>& c : confusions)
        addConfusion(progress, c[0], c[1], c[2]);
    const Likeness likeness = Likeness::fromImages(greyPictures(greys));
    QMap<int, int> offered;
    for (const ChoiceCandidate& c : choiceCandidates(22, progress, likeness))
        offered.insert(c.place, c.weight);
    for (auto it = weights.cbegin(); it != weights.cend(); ++it)
        QCOMPARE(offered.value(it.key()), it.value());
}

void TestLearnFlagPractice::families_data() {
    QTest::addColumn<QStringList>("family");
    QTest::newRow("sides") << QStringList{"PORT", "STARBOARD"};
    QTest::newRow("substitutes") << QStringList{"1 ZASTĘPCZA", "2 ZASTĘPCZA", "3 ZASTĘPCZA",
                                                "4 ZASTĘPCZA"};
    QTest::newRow("numerals") << QStringList{"1 (ONE)",  "2 (TWO)", "3 (THREE)", "4 (FOUR)",
                                             "5 (FIVE)", "6 (SIX)", "7 (SEVEN)", "8 (EIGHT)",
                                             "9 (NINE)", "0 (ZERO)"};
    QTest::newRow("units") << QStringList{"DIVISION", "SUBDIVISION", "SQUADRON",
                                          "GROUP / FLOTILLA"};
    QTest::newRow("governing") << QStringList{"INTERROGATIVE", "NEGATIVE", "PREPARATIVE"};
    QTest::newRow("manoeuvring") << QStringList{"CORPEN", "TURN", "SPEED"};
}

void TestLearnFlagPractice::families() {
    // Each member of a family is offered every other member, and no other
    // flag beyond the weight of any flag (without pictures: none alike).
    QFETCH(QStringList, family);
    QList<int> members;
    for (const QString& name : family)
        members.append(placeOfFlag(name));
    QVERIFY(!members.contains(0));
    for (int k : members) {
        QList<int> others = members;
        others.removeOne(k);
        std::sort(others.begin(), others.end());
        QCOMPARE(vexilo::familyOf(k), others);
        for (const ChoiceCandidate& c : choiceCandidates(k, Progress(), Likeness()))
            QCOMPARE(c.weight, others.contains(c.place) ? OtherWeight + FamilyWeight : OtherWeight);
    }
    // A flag of no family.
    QVERIFY(vexilo::familyOf(placeOfFlag(QStringLiteral("EMERGENCY"))).isEmpty());
}

void TestLearnFlagPractice::wrongChoicesDrawn() {
    // Drawn by weight: CODE or ANSWER (15, of no family) confused with 20
    // (weight 13) among 30 others (weight 1 each): 43 in all.
    Progress progress;
    addConfusion(progress, 15, 20, 1);
    ScriptedRandom random({20, 1, 1});
    const std::array<int, 3> offered = learnflag::wrongChoices(15, progress, Likeness(), random);
    // 20 covers draws 19..31 of 43 (1-based: 20 is its second); then the
    // first of the rest twice.
    QCOMPARE(QList<int>(offered.begin(), offered.end()), (QList<int>{20, 1, 2}));
    QCOMPARE(random.bounds, (std::vector<int>{43, 30, 29}));

    // Properties, with twins and some pictures missing.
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
                QVERIFY(!likeness.lookTheSame(c[i], asked));
                for (int j = 0; j < i; ++j)
                    QVERIFY(!likeness.lookTheSame(c[i], c[j]));
            }
        }
    }
}

void TestLearnFlagPractice::choiceSetsVary() {
    // Over many seeds, with the program's pictures and a learner's
    // confusions: no flag comes with one set of wrong choices most of the
    // time, and a set of four choices does not tell the flag: the sets seen
    // more than once are seen with other flags asked too, or are rare.
    const Likeness likeness = Likeness::fromImages(programPictures());
    Progress learner;
    addConfusion(learner, placeOfFlag(QStringLiteral("PORT")),
                 placeOfFlag(QStringLiteral("STATION")), 5);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SeededRandom random(seed);
        for (int k = 1; k <= 32; ++k) {
            QMap<QList<int>, int> sets;
            const int times = 30;
            for (int i = 0; i < times; ++i) {
                std::array<int, 3> c = learnflag::wrongChoices(k, learner, likeness, random);
                std::sort(c.begin(), c.end());
                ++sets[QList<int>(c.begin(), c.end())];
            }
            const QByteArray where = flagName(k).toUtf8() + " seed " + QByteArray::number(seed);
            int most = 0;
            for (int n : std::as_const(sets))
                most = std::max(most, n);
            // The most frequent set of three in at most a fifth of the
            // questions, and many sets in all.
            QVERIFY2(most * 5 <= times, where);
            QVERIFY2(sets.size() * 2 >= times, where);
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
