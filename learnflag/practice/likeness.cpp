/*
 * Measures how different the flags' pictures look and uses that to draw wrong choices for a
 * question. fromPictures() passes the images to fromImages(), which reduces each to a grid of Lab
 * colours and fills two symmetric tables once; distance() and lookTheSame() then read those
 * tables. choiceCandidates() adds up weights from past confusions, family and mostAlike(), and
 * wrongChoices() draws from the result. Places count from 1, the tables from 0.
 */
#include "likeness.h"

#include "flagcatalogue.h"
#include "flagpictures.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace learnflag {

namespace {

// The grid a picture is shrunk to: fine enough for stripes, crosses and
// the pennants' shape, coarse enough that it is the layout of colours that
// counts and not the edges.
constexpr int GridWidth = 12;
constexpr int GridHeight = 8;
// The least difference of colour that the eye tells apart (CIE76's "just
// noticeable difference"): two pictures whose cells all differ by less look
// the same.
constexpr double JustNoticeable = 2.3;

struct Lab {
    double l, a, b;
};

// Undoes the sRGB gamma for a channel in 0..1, since the matrix in toLab() holds for linear light:
// 128/255, about 0.502, becomes about 0.216.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The straight piece near zero replaces the cube root, which is too steep there; labCurve(0) is
// 16/116, so black comes out with l = 0.
double labCurve(double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16) / 116;
}

// CIE L*a*b* of an sRGB colour, white D65.
Lab toLab(QRgb rgb) {
    const double r = linear(qRed(rgb) / 255.0);
    const double g = linear(qGreen(rgb) / 255.0);
    const double b = linear(qBlue(rgb) / 255.0);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

using Grid = std::array<Lab, GridWidth * GridHeight>;

Grid gridOf(const QImage& picture) {
    // Converted first so that the scan lines below can be read as QRgb. The aspect ratio is
    // ignored so that cell i covers the same part of the flag in both grids compared.
    const QImage small =
        picture.convertToFormat(QImage::Format_RGB32)
            .scaled(GridWidth, GridHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Grid grid;
    for (int y = 0; y < GridHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < GridWidth; ++x)
            grid[y * GridWidth + x] = toLab(line[x]);
    }
    return grid;
}

// The mean difference of the cells' colours, and the largest.
std::pair<double, double> gridDistance(const Grid& a, const Grid& b) {
    double sum = 0;
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lab is built so that the straight-line distance between two colours approximates the
        // difference seen.
        const double d = std::hypot(a[i].l - b[i].l, a[i].a - b[i].a, a[i].b - b[i].b);
        sum += d;
        largest = std::max(largest, d);
    }
    // Both figures are needed: one cell of the 96 off by 48 gives a mean of only 0.5, yet the
    // largest, 48, shows that the pictures differ.
    return {sum / double(a.size()), largest};
}

} // namespace

Likeness Likeness::fromImages(const std::array<QImage, vexilo::FlagCount>& pictures) {
    Likeness likeness;
    likeness.m_known = true;
    // The grid of a null picture is left unset, so the null test in the loop below must come
    // before any use of grids.
    std::array<Grid, vexilo::FlagCount> grids;
    for (int i = 0; i < vexilo::FlagCount; ++i) {
        if (!pictures[i].isNull())
            grids[i] = gridOf(pictures[i]);
    }
    for (int i = 0; i < vexilo::FlagCount; ++i) {
        for (int j = 0; j < vexilo::FlagCount; ++j) {
            if (pictures[i].isNull() || pictures[j].isNull()) {
                likeness.m_distances[i][j] = -1;
            } else if (j < i) {
                // Row j was finished in an earlier turn of the outer loop, so each pair is
                // measured once and the tables stay symmetric.
                likeness.m_distances[i][j] = likeness.m_distances[j][i];
                likeness.m_same[i][j] = likeness.m_same[j][i];
            } else if (i == j) {
                // The distance on the diagonal keeps the 0 it was initialised with.
                likeness.m_same[i][j] = true;
            } else {
                const auto [mean, largest] = gridDistance(grids[i], grids[j]);
                likeness.m_distances[i][j] = mean;
                likeness.m_same[i][j] = largest < JustNoticeable;
            }
        }
    }
    return likeness;
}

Likeness Likeness::fromPictures(const FlagPictures& pictures) {
    std::array<QImage, vexilo::FlagCount> images;
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        images[k - 1] = pictures.at(k).image;
    return fromImages(images);
}

std::optional<double> Likeness::distance(int a, int b) const {
    // Without pictures there are no tables to consult, and a place is comparable only with itself.
    if (!m_known)
        return a == b ? std::optional<double>(0) : std::nullopt;
    const double d = m_distances[a - 1][b - 1];
    if (d < 0)
        return std::nullopt;
    return d;
}

bool Likeness::lookTheSame(int a, int b) const {
    if (a == b)
        return true;
    return m_known && m_same[a - 1][b - 1];
}

QList<int> Likeness::mostAlike(int k) const {
    QList<int> places;
    for (int other = 1; other <= vexilo::FlagCount; ++other) {
        // This tests whether there is a distance, not whether it is nonzero. Without pictures the
        // list comes out empty.
        if (other != k && distance(k, other))
            places.append(other);
    }
    // Stable, so places equally far from k stay in chart order.
    std::stable_sort(places.begin(), places.end(),
                     [&](int a, int b) { return *distance(k, a) < *distance(k, b); });
    return places;
}

int confusionsBetween(const Progress& progress, int a, int b) {
    return progress.flag(a).confusions.value(flagName(b)) +
           progress.flag(b).confusions.value(flagName(a));
}

QList<ChoiceCandidate> choiceCandidates(int asked, const Progress& progress,
                                        const Likeness& likeness) {
    std::array<int, vexilo::FlagCount + 1> weights{};
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        weights[k] = OtherWeight;
        // One confusion weighs as much as many. A confused flag of the same family that is also
        // the most alike gets 1 + 12 + 8 + 6 = 27.
        if (k != asked && confusionsBetween(progress, asked, k) > 0)
            weights[k] += ConfusedWeight;
    }
    for (int k : vexilo::familyOf(asked))
        weights[k] += FamilyWeight;
    const QList<int> alike = likeness.mostAlike(asked);
    for (qsizetype i = 0; i < alike.size() && i < qsizetype(AlikeWeights.size()); ++i)
        weights[alike[i]] += AlikeWeights[std::size_t(i)];

    QList<ChoiceCandidate> candidates;
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        // This also drops the asked flag, since lookTheSame() is true for a place and itself;
        // weight it gained from its family does not matter.
        if (!likeness.lookTheSame(k, asked))
            candidates.append({k, weights[k]});
    }
    return candidates;
}

std::array<int, 3> wrongChoices(int asked, const Progress& progress, const Likeness& likeness,
                                vexilo::RandomSource& random) {
    QList<ChoiceCandidate> candidates = choiceCandidates(asked, progress, likeness);
    // Places left at 0 mean that the candidates ran out before three were chosen.
    std::array<int, 3> chosen{};
    int count = 0;
    while (count < 3 && !candidates.isEmpty()) {
        int total = 0;
        for (const ChoiceCandidate& c : std::as_const(candidates))
            total += c.weight;
        // The draw must lie below the total, or the walk would run past the last candidate. With
        // weights 1, 27 and 3, a draw of 20 passes the first, leaving 19, and stops at the second.
        int draw = random.below(total);
        qsizetype i = 0;
        while (draw >= candidates[i].weight)
            draw -= candidates[i++].weight;
        const int k = candidates.takeAt(i).place;
        chosen[count++] = k;
        // None that looks the same as one chosen.
        candidates.removeIf(
            [&](const ChoiceCandidate& c) { return likeness.lookTheSame(c.place, k); });
    }
    return chosen;
}

} // namespace learnflag
