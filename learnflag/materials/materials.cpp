/*
 * Decides the content of tests and the places of flash cards, using only numbers and text. A test
 * starts from the chosen groups' places in chart order, which drawPlaces shuffles with a
 * VariantRandom seeded by the variant; testSummary and remakeCommand then describe the result. The
 * order of the list and the sequence of draws together fix which test a variant gives, so changing
 * either changes existing tests.
 */
#include "materials.h"

#include "flagpictures.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace learnflag {

QList<int> placesIn(FlagGroups groups) {
    QList<int> places;
    for (std::size_t g = 0; g < ChartGroups.size(); ++g)
        if (groups.testFlag(groupAt(g)))
            for (int k = ChartGroups[g].first; k <= ChartGroups[g].last; ++k)
                places.append(k);
    return places;
}

// Must agree with the length of placesIn(). Both ends of a group count, hence the + 1: places 5 to
// 8 would be 8 - 5 + 1 = 4 flags.
int flagsIn(FlagGroups groups) {
    int count = 0;
    for (std::size_t g = 0; g < ChartGroups.size(); ++g)
        if (groups.testFlag(groupAt(g)))
            count += ChartGroups[g].last - ChartGroups[g].first + 1;
    return count;
}

VariantRandom::VariantRandom(int variant)
    : m_seed(std::mt19937::result_type(variant))
    , m_engine(m_seed) {}

int VariantRandom::below(int n) {
    Q_ASSERT(n >= 1);
    // The generator gives 32 bits; of 2^32 numbers, the ones from the
    // largest multiple of n on would favour the small remainders.
    constexpr quint64 range = quint64(1) << 32;
    // For n = 10 the limit is 4294967296 - 6 = 4294967290, so the top six numbers are drawn again.
    // For a power of two the limit is 2^32 itself, which needs the 64-bit type, and no number is
    // rejected.
    const quint64 limit = range - range % quint64(n);
    quint64 x;
    do
        x = m_engine();
    while (x >= limit);
    return int(x % quint64(n));
}

void VariantRandom::reseed() {
    m_engine.seed(m_seed);
}

// Step i swaps a place from i or later into position i, so places already drawn stay put. With 4
// places, step 1 calls below(3) and picks index 1, 2 or 3. The clamp keeps the argument of below()
// at 1 or more and turns a negative count into an empty draw.
QList<int> drawPlaces(int count, FlagGroups groups, vexilo::RandomSource& random) {
    QList<int> places = placesIn(groups);
    count = std::clamp(count, 0, int(places.size()));
    for (int i = 0; i < count; ++i)
        std::swap(places[i], places[i + random.below(int(places.size()) - i)]);
    places.resize(count);
    return places;
}

// A variant of 0 must have been replaced by newVariant() before this call. The test may hold fewer
// flags than choice.count, so its size is read from places.
DrawnTest drawTest(const TestChoice& choice) {
    Q_ASSERT(choice.variant >= MinVariant);
    VariantRandom random(choice.variant);
    return {choice.variant, choice.groups, drawPlaces(choice.count, choice.groups, random)};
}

int defaultCount(FlagGroups groups) {
    return std::min(DefaultTestCount, flagsIn(groups));
}

QString testSummary(const DrawnTest& test) {
    QStringList groups;
    for (std::size_t g = 0; g < ChartGroups.size(); ++g)
        if (test.groups.testFlag(groupAt(g)))
            groups.append(QString::fromUtf16(ChartGroups[g].heading).toLower());
    return QStringLiteral("Liczba flag: %1, grupy: %2, wariant %3.")
        .arg(test.places.size())
        .arg(groups.join(QStringLiteral(", ")))
        .arg(test.variant);
}

QString remakeCommand(const DrawnTest& test, const QString& file) {
    QStringList groups;
    for (std::size_t g = 0; g < GroupNames.size(); ++g)
        if (test.groups.testFlag(groupAt(g)))
            groups.append(QLatin1String(GroupNames[g]));
    // Letters, digits and a few marks stand as they are in a shell; any
    // other name goes in single quotes, each of its own quotes written '\''.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._/+,:@%=-]+$"));
    // For example, it's.pdf becomes 'it'\''s.pdf'.
    QString shellFile = file;
    if (!plain.match(file).hasMatch())
        shellFile = QLatin1Char('\'') +
                    QString(file).replace(QLatin1String("'"), QLatin1String("'\\''")) +
                    QLatin1Char('\'');
    return QStringLiteral("learnflag --pdf %1 --test --count %2 --groups %3 --variant %4")
        .arg(shellFile)
        .arg(test.places.size())
        .arg(groups.join(QLatin1Char(',')))
        .arg(test.variant);
}

QString testFileName(int variant) {
    return QStringLiteral("sprawdzian-%1.pdf").arg(variant);
}

// The upper bound of bounded() is exclusive, so the + 1 lets NewVariantLimit itself be drawn.
int newVariant() {
    return int(
        QRandomGenerator::global()->bounded(quint32(MinVariant), quint32(NewVariantLimit) + 1));
}

// Picture pages have even numbers. For k = 11, i is 10: page 2 * (10 / 8) = 2, row (10 % 8) / 2 =
// 1, column 10 % 2 = 0. Its name then goes to page 3, row 1, column 2 - 1 - 0 = 1.
CardPlace cardPicturePlace(int k) {
    Q_ASSERT(k >= 1 && k <= 32);
    const int i = k - 1;
    return {2 * (i / CardsPerPage), (i % CardsPerPage) / CardColumns, i % CardColumns};
}

CardPlace cardNamePlace(int k) {
    const CardPlace front = cardPicturePlace(k);
    return {front.page + 1, front.row, CardColumns - 1 - front.column};
}

// Cards share their edges with no gap between them, so one cut separates two neighbours.
QRectF cardRect(const QRectF& area, int row, int column) {
    const qreal width = area.width() / CardColumns;
    const qreal height = area.height() / CardRows;
    return QRectF(area.left() + column * width, area.top() + row * height, width, height);
}

} // namespace learnflag
