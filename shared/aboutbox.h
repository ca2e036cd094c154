#pragma once

#include "form.h"

namespace vexilo {

class Button;
class Label;
class Panel;
class PictureBox;
class WrappedLabel;

// What the about window of each program shows and where.
struct AboutTexts {
    const char16_t* Caption;
    const char16_t* ProductName;
    const char16_t* Version;
    const char16_t* Comments;
    const char16_t* Label1;
    const char16_t* LargeFont; // the family of ProductName and Version
    int ProductNameLeft;
    int VersionLeft;
    int CommentsLeft;
    int CommentsWidth;
    int Label1Left;
    const char* IconResource;
    bool OkCloses; // OK asks the window to close (nameflag) or hides it (findflag)
};

extern const AboutTexts FindFlagAbout;
extern const AboutTexts NameFlagAbout;

// The author line, the same in both programs.
inline constexpr char16_t AuthorText[] = u"Autor: zespół Vexilo";

// The about window: created hidden at start-up, shown without being modal
// by the main window's about button, hidden again by OK or its close box;
// never destroyed before the program ends. Centred the first time, then
// where the user left it. Enter presses OK; Escape does nothing.
class TAboutBox : public Form {
    Q_OBJECT
public:
    explicit TAboutBox(const AboutTexts& texts);

    // The about button: shows the window, or brings it to the front if it
    // is open already, and makes it the active window.
    void ShowAbout();

    Panel* Panel1;
    PictureBox* ProgramIcon;
    Label* ProductName;
    Label* Version;
    Label* AuthorLine;
    WrappedLabel* Comments;
    Button* OKButton;
    Label* Label1;

private:
    void OKButtonClick();
    const AboutTexts& m_texts;
};

} // namespace vexilo
