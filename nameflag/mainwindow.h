#pragma once

#include "flagcatalogue.h"
#include "namerounds.h"
#include "picturefolder.h"
#include "trainerwindow.h"

#include <array>

namespace vexilo {
class PlacedButton;
class PictureBox;
class RandomSource;
} // namespace vexilo

namespace nameflag {

// The folder error box, shown when a round's picture cannot be loaded:
// " Błąd w folderze ", the folder the pictures are read from and a blank.
QString folderErrorText(const vexilo::PictureFolder& folder);

// The main window: one flag picture, the score and thirty-two answer
// buttons. It owns the round state and the score of the run (NameRounds).
// A new round starts after every judged answer and whenever the window
// takes the focus back from another window of the program.
class MainWindow : public vexilo::TrainerWindow {
    Q_OBJECT
public:
    // random: the program's random source; folder: where the pictures are.
    MainWindow(vexilo::RandomSource& random, vexilo::PictureFolder folder);

    const NameRounds& rounds() const { return m_rounds; }
    // The answer button of the flag whose nameIndex is k, 1..32, in reading
    // order.
    vexilo::PlacedButton* answerButton(int k) const { return m_answerButtons.at(k - 1); }
    // The flag to name.
    vexilo::PictureBox* picture() const { return m_picture; }

    // Draws the next flag and shows its picture; when it cannot be loaded,
    // the folder error box, and the picture box is left empty.
    void startRound();

protected:
    const vexilo::Score& score() const override { return m_rounds.score(); }
    void roundWindowActivated() override;

private:
    // Judges answer k, brings the score up to date, names the right flag
    // after a wrong answer and starts the next round.
    void answerGiven(int k);

    vexilo::PictureBox* m_picture = nullptr;
    std::array<vexilo::PlacedButton*, vexilo::FlagCount> m_answerButtons{};
    vexilo::RandomSource& m_random;
    vexilo::PictureFolder m_folder;
    NameRounds m_rounds;
};

} // namespace nameflag
