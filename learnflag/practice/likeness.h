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

// The three wrong choices for a question asking place asked: first the
// flags this learner has confused with it, either way round (the most
// often first), then the flags most alike to it in looks, then others at
// random; never the asked flag, no flag twice, and no two that look the
// same, nor one that looks the same as the asked flag.
std::array<int, 3> wrongChoices(int asked, const Progress& progress, const Likeness& likeness,
                                vexilo::RandomSource& random);

// How often the learner confused places a and b, either way round.
int confusionsBetween(const Progress& progress, int a, int b);

} // namespace learnflag
