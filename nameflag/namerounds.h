#pragma once

#include "judgement.h"
#include "randomsource.h"
#include "score.h"

#include <QString>

namespace vexilo {
class FlagEntry;
}

namespace nameflag {

// The wrong-answer message: this prefix, then the caption of the right button.
inline constexpr char16_t WrongAnswerPrefix[] = u" BŁĄD !! powinno być : ";

// The round state and the score of one run.
class NameRounds {
public:
    explicit NameRounds(vexilo::RandomSource& random)
        : m_random(random) {}

    // Draws the next flag to name.
    const vexilo::FlagEntry& drawFlag();
    // Answer button k (the nameIndex of the flag it names) was pressed:
    // judges and counts the answer.
    vexilo::Judgement judgeAnswer(int k);

    const vexilo::Score& score() const { return m_score; }
    int targetIndex() const { return m_targetIndex; } // nameIndex of the flag on screen
    int answerIndex() const { return m_answerIndex; } // the answer button pressed last

private:
    vexilo::RandomSource& m_random;
    int m_targetIndex = 0;
    int m_answerIndex = 0;
    vexilo::Score m_score;
};

} // namespace nameflag
