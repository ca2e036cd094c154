#pragma once

#include "flagcatalogue.h"
#include "progress.h"
#include "randomsource.h"

#include <QImage>
#include <QList>

#include <array>
#include <optional>

namespace learnflag {

class FlagPictures;

// How alike the 32 flags look, computed from their pictures: each picture
// is shrunk to a small grid of colours, and two flags are as far apart as
// the colours of their grids, cell by cell: the mean of the cells'
// perceptual differences (CIE L*a*b*). Pennants and flags of other shapes
// are compared on the same grid, so the shape counts too. Two pictures
// look the same when no cell differs by as much as the eye can tell.
class Likeness {
public:
    // No pictures: every pair equally unlike.
    Likeness() = default;
    // From the pictures of places 1..32, at index k - 1; a null picture
    // (one that could not be read) is unlike every other.
    static Likeness fromImages(const std::array<QImage, vexilo::FlagCount>& pictures);
    static Likeness fromPictures(const FlagPictures& pictures);

    // The distance between places a and b: 0 for the same picture; empty
    // when either picture is missing.
    std::optional<double> distance(int a, int b) const;
    // Whether two places' pictures look the same: a choice between them
    // could not be made by looking.
    bool lookTheSame(int a, int b) const;
    // The other places in order of likeness to place k, the most alike
    // first; places without a picture are left out.
    QList<int> mostAlike(int k) const;

private:
    // m_distances[a - 1][b - 1]; negative where a picture is missing.
    std::array<std::array<double, vexilo::FlagCount>, vexilo::FlagCount> m_distances{};
    std::array<std::array<bool, vexilo::FlagCount>, vexilo::FlagCount> m_same{};
    bool m_known = false;
};

// The weights of the candidates for a question's wrong choices: a flag the
// learner has confused with the one asked (either way round), a flag of
// its family (vexilo::familyOf()), the flags most alike in looks (the
// nearest first), and any other flag, so that every set of choices may
// come up and none tells the answer. A flag's weight is the sum of what
// it is.
inline constexpr int ConfusedWeight = 12;
inline constexpr int FamilyWeight = 8;
inline constexpr std::array<int, 6> AlikeWeights = {6, 6, 4, 4, 2, 2};
inline constexpr int OtherWeight = 1;

struct ChoiceCandidate {
    int place = 0;
    int weight = 0;

    friend bool operator==(const ChoiceCandidate&, const ChoiceCandidate&) = default;
};

// Every flag but the asked one with its weight, in chart order; a flag that
// looks the same as the asked one is left out.
QList<ChoiceCandidate> choiceCandidates(int asked, const Progress& progress,
                                        const Likeness& likeness);

// The three wrong choices for a question asking place asked, drawn afresh
// each time from choiceCandidates() by their weights: no flag twice, and
// no two that look the same.
std::array<int, 3> wrongChoices(int asked, const Progress& progress, const Likeness& likeness,
                                vexilo::RandomSource& random);

// How often the learner confused places a and b, either way round.
int confusionsBetween(const Progress& progress, int a, int b);

} // namespace learnflag
