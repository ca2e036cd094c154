/*
 * Draws the target flag and judges answers against it, recording each one in the score.
 */
#include "namerounds.h"

#include "flagcatalogue.h"

namespace nameflag {

using vexilo::entryByNameIndex;

const vexilo::FlagEntry& NameRounds::drawFlag() {
    m_targetIndex = m_random.below(vexilo::FlagCount) + 1;
    return entryByNameIndex(m_targetIndex);
}

vexilo::Judgement NameRounds::judgeAnswer(int k) {
    m_answerIndex = k;
    const bool right = m_answerIndex == m_targetIndex;
    m_score.record(right);
    // Before the first draw the target is 0, which has no entry.
    return {right, m_targetIndex ? &entryByNameIndex(m_targetIndex) : nullptr};
}

} // namespace nameflag
