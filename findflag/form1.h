#pragma once

#include "findrounds.h"
#include "form.h"
#include "picturefolder.h"
#include "verdict.h"

#include <array>

namespace vexilo {
class Bevel;
class BitBtn;
class Label;
class Panel;
class PictureBox;
class RandomSource;
class TAboutBox;
} // namespace vexilo

namespace findflag {

class TForm2;

// The folder message, shown when the pictures of a round cannot be loaded as
// the main window takes the focus.
inline constexpr char16_t FolderProblemText[] = u"Problemy w folderze c:\\nato!";

// The main window: the name of the flag to find, nine pictures in a three by
// three grid, the score and two buttons. It owns the round state and the
// score of the run (FindRounds). A new round is set up after every judged
// click and whenever the window takes the focus back from another window of
// the program (FormActivate). The digit keys 1 to 9 press the places as
// clicks do.
class TForm1 : public vexilo::Form, public RoundWindow {
    Q_OBJECT
public:
    // random: the program's random source; folder: where the pictures are.
    TForm1(vexilo::RandomSource& random, vexilo::PictureFolder folder);

    // The answer window that a wrong click shows, and the about window that
    // BitBtn2 shows.
    void SetAnswerWindow(TForm2* form2) { Form2 = form2; }
    void SetAboutBox(vexilo::TAboutBox* aboutBox) { AboutBox = aboutBox; }

    FindRounds& Rounds() { return m_rounds; }
    // The picture of place k, 1..9: Image1 to Image9.
    vexilo::PictureBox* Image(int k) const { return m_images.at(k - 1); }

    vexilo::PictureBox* Image1;
    vexilo::PictureBox* Image2;
    vexilo::PictureBox* Image3;
    vexilo::PictureBox* Image4;
    vexilo::PictureBox* Image5;
    vexilo::PictureBox* Image6;
    vexilo::PictureBox* Image7;
    vexilo::PictureBox* Image8;
    vexilo::PictureBox* Image9;
    vexilo::Label* Label1;
    vexilo::Bevel* Bevel1;
    vexilo::Bevel* Bevel2;
    vexilo::Bevel* Bevel3;
    vexilo::Bevel* Bevel4;
    vexilo::Label* Label2;
    vexilo::Label* Label3;
    vexilo::Label* Label4;
    vexilo::Label* Label5;
    vexilo::Label* Label6; // AskedCount
    vexilo::Label* Label7; // RightCount
    vexilo::Label* Label8; // WrongCount
    vexilo::Label* Label9; // Percent
    vexilo::Panel* Panel1; // the name of the flag to find
    vexilo::BitBtn* BitBtn1;
    vexilo::BitBtn* BitBtn2;

    // RoundWindow
    void ShowTargetName(const QString& name) override;
    void LoadPlacePicture(int k, const QString& path) override;

protected:
    void FormActivate() override;
    void FormClose(QCloseEvent& event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // What every ImageNClick does, for its place k.
    void PlaceClick(int k);
    // Label6 to Label9 from the score, in that order.
    void ShowScore();
    // SetUpRound, logging the round once its target and place are drawn,
    // whether its pictures load or not.
    void SetUpRound();

    std::array<vexilo::PictureBox*, PlaceCount> m_images{};
    TForm2* Form2 = nullptr;
    vexilo::TAboutBox* AboutBox = nullptr;
    vexilo::RandomSource& m_random;
    vexilo::PictureFolder m_folder;
    FindRounds m_rounds;
    vexilo::VerdictOnce m_verdict;
};

} // namespace findflag
