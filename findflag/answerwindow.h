#pragma once

#include "fixedwindow.h"
#include "picturefolder.h"

namespace vexilo {
class FlagEntry;
class StockIconButton;
class CaptionFrame;
class PictureBox;
} // namespace vexilo

namespace findflag {

// The answer window: after a wrong click it shows the name and the picture
// of the flag just missed. Created hidden at start-up and only shown and
// hidden afterwards; placed at 200, 108 the first time, later where the user
// left it.
class AnswerWindow : public vexilo::FixedWindow {
    Q_OBJECT
public:
    // mainWindow: the window that closing this one makes visible; folder:
    // where the pictures are.
    AnswerWindow(QWidget* mainWindow, vexilo::PictureFolder folder);

    // Shows the flag's name and picture. A hidden window opens in front and
    // takes the focus, without being modal; an open one stays where it is
    // and the focus stays where it was. Throws PictureError when the
    // picture cannot be loaded; the window is open then, with the new name
    // and no picture.
    void showAnswer(const vexilo::FlagEntry& flag);

    vexilo::PictureBox* picture() const { return m_picture; }
    vexilo::CaptionFrame* flagName() const { return m_flagName; }
    vexilo::StockIconButton* okButton() const { return m_okButton; }

protected:
    void closing(QCloseEvent& event) override;

private:
    vexilo::PictureBox* m_picture;
    vexilo::CaptionFrame* m_flagName;
    vexilo::StockIconButton* m_okButton;
    QWidget* m_mainWindow;
    vexilo::PictureFolder m_folder;
};

} // namespace findflag
