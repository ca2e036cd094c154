#include "findrounds.h"

#include "flagcatalogue.h"

namespace findflag {

void FindRounds::DrawTarget() {
    TargetIndex = m_random.Below(vexilo::FlagCount) + 1;
    const vexilo::TFlagEntry& entry = vexilo::EntryByFindIndex(TargetIndex);
    TargetName = entry.displayName();
    TargetPath = entry.picturePath();
}

void FindRounds::DrawPosition() {
    TargetPlace = m_random.Below(PlaceCount) + 1;
}

void FindRounds::DrawDistractor() {
    DistractorPath = vexilo::EntryByFindIndex(m_random.Below(vexilo::FlagCount) + 1).picturePath();
}

void FindRounds::SetUpRound(RoundWindow& window) {
    DrawTarget();
    window.ShowTargetName(TargetName);
    DrawPosition();
    for (int k = 1; k <= PlaceCount; ++k) {
        if (k == TargetPlace) {
            window.LoadPlacePicture(k, TargetPath);
        } else {
            do
                DrawDistractor();
            while (DistractorPath == TargetPath);
            window.LoadPlacePicture(k, DistractorPath);
        }
    }
}

bool FindRounds::JudgeClick(int k) {
    ClickedPlace = k;
    if (ClickedPlace == TargetPlace) {
        Score.RecordRight();
        return true;
    }
    Score.RecordWrong();
    return false;
}

} // namespace findflag
