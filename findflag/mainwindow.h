#pragma once

#include "findrounds.h"
#include "picturefolder.h"
#include "trainerwindow.h"

#include <array>
#include <functional>

namespace vexilo {
class TextLine;
class CaptionFrame;
class PictureButton;
class RandomSource;
} // namespace vexilo

namespace findflag {

class AnswerWindow;

// The folder message, shown when the pictures of a round cannot be loaded as
// the main window takes the focus: "Problemy w folderze " and the folder the
// pictures are read from.
QString folderProblemText(const vexilo::PictureFolder& folder);

// The main window: the name of the flag to find, nine pictures in a three by
// three grid, the score and two buttons. It owns the round state and the
// score of the run (FindRounds). A new round starts after every judged
// click and whenever the window takes the focus back from another window of
// the program. The digit keys 1 to 9 press the places as clicks do.
class MainWindow : public vexilo::TrainerWindow {
    Q_OBJECT
public:
    // random: the program's random source; folder: where the pictures are.
    MainWindow(vexilo::RandomSource& random, vexilo::PictureFolder folder);

    // The answer window that a wrong click shows.
    void setAnswerWindow(AnswerWindow* answerWindow) { m_answerWindow = answerWindow; }
    // Or how to make it, as the first wrong click needs it: a window made at
    // start-up while hidden would cost the start-up its button's glyph.
    void setAnswerWindowMaker(std::function<AnswerWindow*()> make) {
        m_makeAnswerWindow = std::move(make);
    }

    const FindRounds& rounds() const { return m_rounds; }
    // The picture button of place k, 1..9, row by row.
    vexilo::PictureButton* place(int k) const { return m_places.at(k - 1); }
    // The name of the flag to find.
    vexilo::CaptionFrame* targetName() const { return m_targetName; }

    // Draws a round and shows it: the name first, then the nine pictures in
    // order. A picture that cannot be loaded ends it there, with the
    // PictureError; its place and the places after it are left empty.
    void startRound();

protected:
    const vexilo::Score& score() const override { return m_rounds.score(); }
    void roundWindowActivated() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Judges a click on place k, shows the answer after a wrong one, brings
    // the score up to date and starts the next round.
    void placeClicked(int k);

    std::array<vexilo::PictureButton*, PlaceCount> m_places{};
    vexilo::TextLine* m_searchLabel = nullptr;
    vexilo::CaptionFrame* m_targetName = nullptr;
    AnswerWindow* m_answerWindow = nullptr;
    std::function<AnswerWindow*()> m_makeAnswerWindow;
    vexilo::RandomSource& m_random;
    vexilo::PictureFolder m_folder;
    FindRounds m_rounds;
};

} // namespace findflag
