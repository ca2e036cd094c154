#pragma once

#include "randomsource.h"
#include "score.h"

#include <QString>

namespace findflag {

inline constexpr int PlaceCount = 9;

// What setting up a round needs of the window that shows it.
class RoundWindow {
public:
    virtual void ShowTargetName(const QString& name) = 0;
    // Loads the picture at path (as the catalogue writes it) into place k,
    // 1..9. Throws vexilo::PictureError when it cannot; the place then keeps
    // the picture it had.
    virtual void LoadPlacePicture(int k, const QString& path) = 0;

protected:
    ~RoundWindow() = default;
};

// The round state and the score of one run. Places are numbered 1..9 row by
// row, top left to bottom right.
class FindRounds {
public:
    explicit FindRounds(vexilo::RandomSource& random)
        : m_random(random) {}

    int TargetIndex = 0; // FindIndex of the target flag
    QString TargetName;
    QString TargetPath;
    int TargetPlace = 0;    // place that holds the target's picture
    int ClickedPlace = 0;   // place of the click judged last
    QString DistractorPath; // the distractor drawn last, kept across rounds
    vexilo::TScore Score;

    void DrawTarget();
    void DrawPosition();
    void DrawDistractor();
    // Draws a target and its place, shows the name and fills the nine places.
    // A picture that fails to load ends the set-up at that place: the
    // PictureError goes to the caller, later places are left as they were
    // and nothing more is drawn.
    void SetUpRound(RoundWindow& window);
    // Judges a click on place k and counts it; true for the right place.
    bool JudgeClick(int k);

private:
    vexilo::RandomSource& m_random;
};

} // namespace findflag
