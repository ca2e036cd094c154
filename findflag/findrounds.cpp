/*
 * Draws rounds and judges clicks against one target, kept as a findIndex from 1 to FlagCount, with
 * 0 before the first round. startRound() must come before pictureFor(), which looks that target
 * up.
 */
#include "findrounds.h"

#include "flagcatalogue.h"

namespace findflag {

using vexilo::entryByFindIndex;
using vexilo::FlagCount;

const vexilo::FlagEntry& FindRounds::startRound() {
    m_targetIndex = m_random.below(FlagCount) + 1;
    m_targetPlace = m_random.below(PlaceCount) + 1;
    return target();
}

QString FindRounds::pictureFor(int k) {
    const QString targetPath = target().picturePath();
    if (k == m_targetPlace)
        return targetPath;
    do
        m_distractorPath = entryByFindIndex(m_random.below(FlagCount) + 1).picturePath();
    while (m_distractorPath == targetPath);
    return m_distractorPath;
}

vexilo::Judgement FindRounds::judgeClick(int k) {
    m_clickedPlace = k;
    const bool right = m_clickedPlace == m_targetPlace;
    m_score.record(right);
    // Before the first round m_targetPlace is 0, so a click on 1..9 counts as wrong and carries no
    // flag.
    return {right, m_targetIndex ? &target() : nullptr};
}

const vexilo::FlagEntry& FindRounds::target() const {
    return entryByFindIndex(m_targetIndex);
}

} // namespace findflag
