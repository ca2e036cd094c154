#pragma once

#include "randomsource.h"

#include <QFlags>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <limits>
#include <random>

namespace learnflag {

// What learnflag puts on paper besides its chart: the flash cards and a
// written test with its key. This part decides what goes where, without
// painting anything: which flags a test asks about, and where each card
// stands on its two pages.

// The documents learnflag makes.
enum class Material { Chart, Cards, Test };

// The chart's groups (ChartGroups, in that order) as a test draws from
// them.
enum class FlagGroup {
    Numeral = 0x1,    // the ten numeral pennants
    Substitute = 0x2, // the four substitutes
    Special = 0x4,    // the eighteen special flags
};
Q_DECLARE_FLAGS(FlagGroups, FlagGroup)

inline constexpr FlagGroups AllGroups{FlagGroup::Numeral, FlagGroup::Substitute,
                                      FlagGroup::Special};

// Group g of ChartGroups.
constexpr FlagGroup groupAt(std::size_t g) {
    return FlagGroup(1 << g);
}

// Each group's name on the command line, in the order of ChartGroups.
inline constexpr std::array<const char*, 3> GroupNames = {"numeral", "substitute", "special"};

// The chart's places (1..32) of the flags in the groups, in chart order.
QList<int> placesIn(FlagGroups groups);
// How many flags the groups hold together.
int flagsIn(FlagGroups groups);

// A test's measures and the variant that decides its draw.
inline constexpr int DefaultTestCount = 20;
inline constexpr int MinVariant = 1;
inline constexpr int MaxVariant = std::numeric_limits<int>::max();
// New variants are drawn from 1..NewVariantLimit: short enough to copy.
inline constexpr int NewVariantLimit = 999999;

// What a test is made of: how many flags, from which groups, and the
// variant; 0 stands for a new variant, drawn when the test is made.
struct TestChoice {
    int count = DefaultTestCount;
    FlagGroups groups = AllGroups;
    int variant = 0;
};

// A drawn test: its variant, the groups it was drawn from and the chart
// places it asks about, in the order of its questions.
struct DrawnTest {
    int variant = 0;
    FlagGroups groups = AllGroups;
    QList<int> places;
};

// The count a test has when none is given: DefaultTestCount, or all the
// groups hold where that is fewer.
int defaultCount(FlagGroups groups);

// The key's line about a test: "Liczba flag: 12, grupy: proporce cyfrowe,
// flagi specjalne, wariant 48213." It names what was chosen, every group
// chosen whether or not a flag of it was drawn.
QString testSummary(const DrawnTest& test);

// The command line that makes the same test again (the same flags in the
// same order) into file: "learnflag --pdf FILE --test --count N --groups
// LIST --variant V". A file name that a shell would read otherwise is
// quoted.
QString remakeCommand(const DrawnTest& test, const QString& file);

// The file name the window proposes for a test, and the command line
// under its key: "sprawdzian-48213.pdf".
QString testFileName(int variant);

// The numbers a variant stands for: the Mersenne twister seeded with the
// variant, whose output the C++ standard fixes, and bounded draws made
// here rather than by std::uniform_int_distribution, whose use of that
// output differs between standard libraries. So one variant gives one test
// on every build.
class VariantRandom final : public vexilo::RandomSource {
public:
    explicit VariantRandom(int variant);
    // Uniform in 0..n-1: a number of the generator that lies above the
    // largest multiple of n it can reach is drawn again.
    int below(int n) override;
    // A variant's numbers are fixed: starts them over.
    void reseed() override;

private:
    std::mt19937::result_type m_seed;
    std::mt19937 m_engine;
};

// Draws count places of the groups' flags, none twice, each set and each
// order equally likely: the first count steps of a Fisher-Yates shuffle of
// the groups' places in chart order. No more than the groups hold.
QList<int> drawPlaces(int count, FlagGroups groups, vexilo::RandomSource& random);

// The test of a choice whose variant is given (1..MaxVariant).
DrawnTest drawTest(const TestChoice& choice);

// A new variant, 1..NewVariantLimit, from the system's generator.
int newVariant();

// Flash cards: the 32 flags in chart order, eight cards to a page in two
// columns of four rows. Each page of pictures is followed by the page of
// their names, whose columns are mirrored, so that a sheet printed on both
// sides and turned over its long edge has every name behind its flag.
inline constexpr int CardColumns = 2;
inline constexpr int CardRows = 4;
inline constexpr int CardsPerPage = CardColumns * CardRows;
inline constexpr int CardPageCount = 2 * (32 / CardsPerPage);

// Where a card stands: its page (0-based, in the document) and its row and
// column on that page.
struct CardPlace {
    int page = 0;
    int row = 0;
    int column = 0;

    friend bool operator==(const CardPlace&, const CardPlace&) = default;
};

// Place k's (1..32) picture, and its name.
CardPlace cardPicturePlace(int k);
CardPlace cardNamePlace(int k);

// The card at row and column of the grid that fills area.
QRectF cardRect(const QRectF& area, int row, int column);

} // namespace learnflag

Q_DECLARE_OPERATORS_FOR_FLAGS(learnflag::FlagGroups)
