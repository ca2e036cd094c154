#pragma once

#include "flagcatalogue.h"
#include "form.h"
#include "namerounds.h"
#include "picturefolder.h"
#include "verdict.h"

#include <array>

namespace vexilo {
class BitBtn;
class Button;
class Label;
class PictureBox;
class RandomSource;
class TAboutBox;
} // namespace vexilo

namespace nameflag {

// The folder error box, shown when a round's picture cannot be loaded.
inline constexpr char16_t FolderErrorText[] = u" Błąd w folderze C:\\nato! ";

// The main window: one flag picture, the score and thirty-two answer
// buttons. It owns the round state and the score of the run (NameRounds).
// A new round is set up after every judged answer and whenever the window
// takes the focus back from another window of the program (FormActivate).
class TForm1 : public vexilo::Form, public RoundWindow {
    Q_OBJECT
public:
    // random: the program's random source; folder: where the pictures are.
    TForm1(vexilo::RandomSource& random, vexilo::PictureFolder folder);

    // The about window that BitBtn2 shows.
    void SetAboutBox(vexilo::TAboutBox* aboutBox) { AboutBox = aboutBox; }

    NameRounds& Rounds() { return m_rounds; }
    // Answer button Button<k>, k = 1..32.
    vexilo::Button* Button(int k) const { return m_buttons.at(k - 1); }

    vexilo::PictureBox* Image1;
    vexilo::Label* Label1;
    vexilo::Label* Label2;
    vexilo::Label* Label3;
    vexilo::Label* Label4;
    vexilo::Label* zadane;
    vexilo::Label* dobre;
    vexilo::Label* zle;
    vexilo::Label* procent;
    vexilo::Button* klik; // never visible or enabled; its click runs klikClick
    vexilo::BitBtn* BitBtn1;
    vexilo::BitBtn* BitBtn2;

    // RoundWindow
    void ShowScore(ScoreDisplay display, const QString& text) override;
    void ShowErrorBox(const QString& message) override;
    void klikClick() override;
    QString ButtonCaption(int k) const override;
    QString DecimalSeparator() const override;

protected:
    void FormActivate() override;
    void FormClose(QCloseEvent& event) override;

private:
    void BitBtn1Click();
    void Button1Click(QObject* Sender);
    void BitBtn2Click();

    std::array<vexilo::Button*, vexilo::FlagCount> m_buttons{};
    vexilo::TAboutBox* AboutBox = nullptr;
    vexilo::RandomSource& m_random;
    vexilo::PictureFolder m_folder;
    NameRounds m_rounds;
    vexilo::VerdictOnce m_verdict;
};

} // namespace nameflag
