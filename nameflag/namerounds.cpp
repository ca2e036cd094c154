#include "namerounds.h"

#include "flagcatalogue.h"

namespace nameflag {

using vexilo::FormatCount;
using vexilo::FormatPercent;

QString NameRounds::DrawFlag() {
    TargetIndex = m_random.Below(vexilo::FlagCount) + 1;
    return vexilo::EntryByNameIndex(TargetIndex).picturePath();
}

void NameRounds::GiveAnswer(int k, RoundWindow& window) {
    AnswerIndex = k;
    JudgeAnswer(AnswerIndex, window);
}

void NameRounds::JudgeAnswer(int answerIndex, RoundWindow& window) {
    if (answerIndex == TargetIndex) {
        Score.RecordRight();
        window.ShowScore(ScoreDisplay::zadane, FormatCount(Score.AskedCount));
        window.ShowScore(ScoreDisplay::dobre, FormatCount(Score.RightCount));
        Score.UpdatePercent();
        window.ShowScore(ScoreDisplay::procent,
                         FormatPercent(Score.Percent, window.DecimalSeparator()));
    } else {
        Score.RecordWrong();
        window.ShowScore(ScoreDisplay::zadane, FormatCount(Score.AskedCount));
        window.ShowScore(ScoreDisplay::zle, FormatCount(Score.WrongCount));
        Score.UpdatePercent();
        window.ShowScore(ScoreDisplay::procent,
                         FormatPercent(Score.Percent, window.DecimalSeparator()));
        window.ShowErrorBox(QString::fromUtf16(WrongAnswerPrefix) +
                            window.ButtonCaption(TargetIndex));
    }
    window.klikClick();
}

} // namespace nameflag
