#include "flagpictures.h"
#include "materials.h"
#include "scriptedrandom.h"

#include <QSet>
#include <QTest>

#include <map>

using namespace learnflag;

Q_DECLARE_METATYPE(learnflag::FlagGroups)

namespace {

// Pearson's statistic of counts against a uniform expectation.
double chiSquare(const std::map<QList<int>, int>& counts, int outcomes, int draws) {
    const double expected = double(draws) / outcomes;
    double sum = (outcomes - int(counts.size())) * expected; // outcomes never seen
    for (const auto& [outcome, seen] : counts)
        sum += (seen - expected) * (seen - expected) / expected;
    return sum;
}

} // namespace

// What a test asks about and where the flash cards go, without painting:
// the draw of a variant, and the two pages of each card.
class TestLearnFlagMaterials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groups_data();
    void groups();
    void draw_data();
    void draw();
    void variantsKeepTheirTests();
    void drawIsAPartialShuffle();
    void drawIsUniform_data();
    void drawIsUniform();
    void boundedDrawIsUniform();
    void newVariants();
    void cardPlaces_data();
    void cardPlaces();
    void namesBehindTheirPictures();
};

void TestLearnFlagMaterials::groups_data() {
    QTest::addColumn<FlagGroups>("groups");
    QTest::addColumn<QList<int>>("places");
    auto range = [](int first, int last) {
        QList<int> r;
        for (int k = first; k <= last; ++k)
            r.append(k);
        return r;
    };
    QTest::newRow("numeral pennants") << FlagGroups(FlagGroup::Numeral) << range(1, 10);
    QTest::newRow("substitutes") << FlagGroups(FlagGroup::Substitute) << range(11, 14);
    QTest::newRow("special flags") << FlagGroups(FlagGroup::Special) << range(15, 32);
    QTest::newRow("numerals and special flags")
        << (FlagGroup::Numeral | FlagGroup::Special) << range(1, 10) + range(15, 32);
    QTest::newRow("all") << AllGroups << range(1, 32);
    QTest::newRow("none") << FlagGroups() << QList<int>();
}

void TestLearnFlagMaterials::groups() {
    QFETCH(FlagGroups, groups);
    QFETCH(QList<int>, places);
    QCOMPARE(placesIn(groups), places);
    QCOMPARE(flagsIn(groups), places.size());
    // The names on the command line stand for the chart's groups in order.
    for (std::size_t g = 0; g < ChartGroups.size(); ++g)
        QCOMPARE(placesIn(groupAt(g)).first(), ChartGroups[g].first);
}

void TestLearnFlagMaterials::draw_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<FlagGroups>("groups");
    QTest::newRow("the default") << DefaultTestCount << AllGroups;
    QTest::newRow("one flag") << 1 << AllGroups;
    QTest::newRow("every flag") << 32 << AllGroups;
    QTest::newRow("all substitutes") << 4 << FlagGroups(FlagGroup::Substitute);
    QTest::newRow("numerals") << 7 << FlagGroups(FlagGroup::Numeral);
    QTest::newRow("two groups") << 20 << (FlagGroup::Substitute | FlagGroup::Special);
}

void TestLearnFlagMaterials::draw() {
    QFETCH(int, count);
    QFETCH(FlagGroups, groups);
    const QList<int> places = placesIn(groups);
    const QSet<int> allowed(places.cbegin(), places.cend());
    QSet<QList<int>> tests;
    for (int variant : {1, 2, 3, 48213, 999999, MaxVariant}) {
        const DrawnTest test = drawTest({count, groups, variant});
        QCOMPARE(test.variant, variant);
        QCOMPARE(test.places.size(), count);
        const QSet<int> distinct(test.places.cbegin(), test.places.cend());
        QCOMPARE(distinct.size(), count); // none twice
        QVERIFY(allowed.contains(distinct));
        // The same variant, the same test.
        QCOMPARE(drawTest({count, groups, variant}).places, test.places);
        tests.insert(test.places);
    }
    // Other variants, other tests, where there are many to be had.
    if (count >= 7)
        QCOMPARE(tests.size(), 6);
}

void TestLearnFlagMaterials::variantsKeepTheirTests() {
    // A key made again must match the test handed out earlier, by another
    // build of the program: these draws are fixed for good.
    QCOMPARE(
        drawTest({20, AllGroups, 1}).places,
        (QList<int>{6, 27, 2, 11, 8, 25, 14, 24, 32, 20, 31, 18, 29, 9, 28, 30, 23, 5, 17, 22}));
    QCOMPARE(drawTest({5, FlagGroup::Substitute | FlagGroup::Numeral, 48213}).places,
             (QList<int>{7, 13, 1, 14, 6}));
    // The generator under it as the standard fixes it: the first number of
    // the default seed, 3499211612, less 2^31 - 1; and again, started over.
    VariantRandom random(5489);
    QCOMPARE(random.below(MaxVariant), 1351727965);
    QVERIFY(random.below(MaxVariant) != 1351727965);
    random.reseed();
    QCOMPARE(random.below(MaxVariant), 1351727965);
}

void TestLearnFlagMaterials::drawIsAPartialShuffle() {
    // Each question is drawn from the flags not asked yet: the first of
    // all n, the next of n - 1 left, and so on; the drawn one swaps places
    // with the first one not asked.
    ScriptedRandom random({3, 1, 2});
    const QList<int> places = drawPlaces(3, FlagGroup::Substitute, random);
    QCOMPARE(random.bounds, (std::vector<int>{4, 3, 2}));
    // 11 12 13 14 -> 13 | 12 11 14 -> 13 12 | 11 14 -> 13 12 14.
    QCOMPARE(places, (QList<int>{13, 12, 14}));
    QCOMPARE(random.drawsLeft(), std::size_t(0));
}

void TestLearnFlagMaterials::drawIsUniform_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<FlagGroups>("groups");
    QTest::addColumn<int>("outcomes"); // ordered draws possible
    QTest::newRow("one of 32") << 1 << AllGroups << 32;
    QTest::newRow("two of the substitutes, in order")
        << 2 << FlagGroups(FlagGroup::Substitute) << 4 * 3;
    QTest::newRow("three of the substitutes")
        << 3 << FlagGroups(FlagGroup::Substitute) << 4 * 3 * 2;
}

void TestLearnFlagMaterials::drawIsUniform() {
    // Over consecutive variants every outcome comes about equally often:
    // Pearson's test at a significance of 0.001 (the variants are fixed,
    // so the verdict is too).
    QFETCH(int, count);
    QFETCH(FlagGroups, groups);
    QFETCH(int, outcomes);
    const int draws = 400 * outcomes;
    std::map<QList<int>, int> counts;
    for (int variant = 1; variant <= draws; ++variant)
        ++counts[drawTest({count, groups, variant}).places];
    QCOMPARE(int(counts.size()), outcomes);
    // The 0.999 quantiles of chi-square with outcomes - 1 degrees of freedom.
    const std::map<int, double> limit = {{31, 61.10}, {11, 31.26}, {23, 49.73}};
    const double statistic = chiSquare(counts, outcomes, draws);
    QVERIFY2(statistic < limit.at(outcomes - 1), qPrintable(QString::number(statistic)));
}

void TestLearnFlagMaterials::boundedDrawIsUniform() {
    // A bound that does not divide 2^32: taken modulo 3 * 2^29, the
    // generator's numbers below 2^30 would come three times and the others
    // twice, and the lower half of the range 56 % of the time.
    VariantRandom random(77);
    constexpr int bound = 3 << 29;
    int low = 0;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int x = random.below(bound);
        QVERIFY(x >= 0 && x < bound);
        low += x < bound / 2;
    }
    // Half each, within five standard deviations (about 612).
    QVERIFY2(std::abs(low - draws / 2) < 612, qPrintable(QString::number(low)));
    for (int n : {1, 2, 32, MaxVariant}) {
        const int x = random.below(n);
        QVERIFY(x >= 0 && x < n);
    }
}

void TestLearnFlagMaterials::newVariants() {
    QSet<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int variant = newVariant();
        QVERIFY(variant >= MinVariant && variant <= NewVariantLimit);
        seen.insert(variant);
    }
    QVERIFY(seen.size() > 190);
}

void TestLearnFlagMaterials::cardPlaces_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("page");   // of the picture; its name on the next
    QTest::addColumn<int>("row");    // the same on both
    QTest::addColumn<int>("column"); // of the picture; the name's is the other
    QTest::newRow("first") << 1 << 0 << 0 << 0;
    QTest::newRow("second") << 2 << 0 << 0 << 1;
    QTest::newRow("third") << 3 << 0 << 1 << 0;
    QTest::newRow("last of a page") << 8 << 0 << 3 << 1;
    QTest::newRow("first of the second sheet") << 9 << 2 << 0 << 0;
    QTest::newRow("a substitute") << 14 << 2 << 2 << 1;
    QTest::newRow("last") << 32 << 6 << 3 << 1;
}

void TestLearnFlagMaterials::cardPlaces() {
    QFETCH(int, k);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, column);
    QCOMPARE(cardPicturePlace(k), (CardPlace{page, row, column}));
    QCOMPARE(cardNamePlace(k), (CardPlace{page + 1, row, 1 - column}));
}

void TestLearnFlagMaterials::namesBehindTheirPictures() {
    // A sheet printed on both sides and turned over its long edge: a point
    // x from the left of the front is W - x from the left of the back. On
    // a grid centred on the page, each name covers the mirror image of its
    // picture, and every place of every page holds one card.
    const qreal pageWidth = 210;
    const QRectF area(10, 10, pageWidth - 20, 270);
    QSet<QString> used;
    for (int k = 1; k <= 32; ++k) {
        const CardPlace front = cardPicturePlace(k);
        const CardPlace back = cardNamePlace(k);
        QCOMPARE(front.page % 2, 0);
        QCOMPARE(back.page, front.page + 1);
        const QRectF picture = cardRect(area, front.row, front.column);
        const QRectF name = cardRect(area, back.row, back.column);
        QCOMPARE(name, QRectF(pageWidth - picture.right(), picture.top(), picture.width(),
                              picture.height()));
        QVERIFY(area.contains(picture));
        for (const CardPlace& place : {front, back})
            used.insert(
                QStringLiteral("%1 %2 %3").arg(place.page).arg(place.row).arg(place.column));
    }
    QCOMPARE(used.size(), CardPageCount * CardsPerPage);
    // The eight cards fill the grid.
    QCOMPARE(cardRect(area, 0, 0).topLeft(), area.topLeft());
    QCOMPARE(cardRect(area, CardRows - 1, CardColumns - 1).bottomRight(), area.bottomRight());
}

QTEST_APPLESS_MAIN(TestLearnFlagMaterials)
#include "test_learnflag_materials.moc"
