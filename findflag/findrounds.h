#pragma once

#include "judgement.h"
#include "randomsource.h"
#include "score.h"

#include <QString>

namespace vexilo {
class FlagEntry;
}

namespace findflag {

inline constexpr int PlaceCount = 9;

// The round state and the score of one run. Places are numbered 1..9 row by
// row, top left to bottom right.
//
// A round is drawn as it is shown: startRound() draws the target and its
// place, then pictureFor() draws the picture of each place in turn, the
// moment the window is about to load it. A window that cannot load a
// picture stops asking, and nothing more is drawn for that round.
class FindRounds {
public:
    explicit FindRounds(vexilo::RandomSource& random)
        : m_random(random) {}

    // Draws the flag to find and the place that will hold its picture.
    const vexilo::FlagEntry& startRound();
    // The picture (as the catalogue writes it) for place k, 1..9, asked in
    // order: the target's at its place, anywhere else a distractor drawn
    // afresh, drawn again while it is the target.
    QString pictureFor(int k);
    // Judges a click on place k and counts it.
    vexilo::Judgement judgeClick(int k);

    const vexilo::Score& score() const { return m_score; }
    const vexilo::FlagEntry& target() const;
    int targetIndex() const { return m_targetIndex; }   // the target's findIndex
    int targetPlace() const { return m_targetPlace; }   // place of the target's picture
    int clickedPlace() const { return m_clickedPlace; } // place of the click judged last
    // The distractor drawn last, kept across rounds.
    const QString& distractorPath() const { return m_distractorPath; }

private:
    vexilo::RandomSource& m_random;
    int m_targetIndex = 0;
    int m_targetPlace = 0;
    int m_clickedPlace = 0;
    QString m_distractorPath;
    vexilo::Score m_score;
};

} // namespace findflag
