#pragma once

#include "randomsource.h"
#include "score.h"

#include <QString>

namespace nameflag {

// The four score displays of the main window, in the order they are written.
enum class ScoreDisplay { zadane, dobre, zle, procent };

// What a round needs of the main window.
class RoundWindow {
public:
    virtual void ShowScore(ScoreDisplay display, const QString& text) = 0;
    // The wrong-answer box: modal, returns once the user has closed it.
    virtual void ShowErrorBox(const QString& message) = 0;
    // The new-round routine klikClick, run through the hidden button klik.
    virtual void klikClick() = 0;
    // The caption of answer button Button<k>.
    virtual QString ButtonCaption(int k) const = 0;
    // The decimal separator of the user's locale, for the percentage.
    virtual QString DecimalSeparator() const = 0;

protected:
    ~RoundWindow() = default;
};

// The wrong-answer message: this prefix, then the caption of the right button.
inline constexpr char16_t WrongAnswerPrefix[] = u" BŁĄD !! powinno być : ";

// The round state and the score of one run.
class NameRounds {
public:
    explicit NameRounds(vexilo::RandomSource& random)
        : m_random(random) {}

    int TargetIndex = 0; // NameIndex of the flag on screen
    int AnswerIndex = 0; // number of the answer button pressed last
    vexilo::TScore Score;

    // Draws the next target and gives the path of its picture.
    QString DrawFlag();
    // Answer button k was pressed: AnswerIndex := k, then JudgeAnswer.
    void GiveAnswer(int k, RoundWindow& window);
    // Counts the answer, writes the displays, names the right flag after a
    // wrong answer and starts exactly one next round.
    void JudgeAnswer(int answerIndex, RoundWindow& window);

private:
    vexilo::RandomSource& m_random;
};

} // namespace nameflag
