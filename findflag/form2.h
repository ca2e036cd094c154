#pragma once

#include "form.h"

namespace vexilo {
class BitBtn;
class Panel;
class PictureBox;
} // namespace vexilo

namespace findflag {

// The answer window: after a wrong click it shows the name and the picture
// of the flag just missed. Created hidden at start-up and only shown and
// hidden afterwards; placed at 200, 108 the first time, later where the user
// left it.
class TForm2 : public vexilo::Form {
    Q_OBJECT
public:
    // form1: the main window, which closing this window makes visible.
    explicit TForm2(QWidget* form1);

    // Makes the window visible without making it modal. A hidden window opens
    // in front and takes the focus; an open one stays where it is and the
    // focus stays where it was.
    void ShowAnswer();

    vexilo::PictureBox* Image1;
    vexilo::Panel* Panel1;
    vexilo::BitBtn* BitBtn1;

protected:
    void FormClose(QCloseEvent& event) override;

private:
    void BitBtn1Click();

    QWidget* m_form1;
};

} // namespace findflag
