#pragma once

#include "fixedwindow.h"

#include <memory>

namespace vexilo {

class PlacedButton;
class TextLine;
class CaptionFrame;
class PictureBox;
class WrappedText;

// What the about window of each program shows and where.
struct AboutTexts {
    const char16_t* caption;
    const char16_t* productName;
    const char16_t* version;
    const char16_t* comments;
    const char16_t* tagLine;
    const char16_t* largeFont; // the family of productName and version
    int productNameLeft;
    int versionLeft;
    int commentsLeft;
    int commentsWidth;
    int tagLineLeft;
    const char* iconResource;
    bool okCloses;     // OK asks the window to close (nameflag) or hides it (findflag)
    bool escapeCloses; // Escape presses OK (learnflag); in the trainers it does nothing
};

extern const AboutTexts FindFlagAbout;
extern const AboutTexts NameFlagAbout;
extern const AboutTexts LearnFlagAbout;

// The author line, the same in every program.
inline constexpr char16_t AuthorText[] = u"Autor: zespół Vexilo";

// The about window: created hidden at start-up, shown without being modal
// by the main window's about button, hidden again by OK or its close box;
// never destroyed before the program ends. Centred the first time, then
// where the user left it. Enter presses OK; Escape presses it too where the
// texts say so (learnflag), and does nothing in the trainers.
class AboutWindow : public FixedWindow {
    Q_OBJECT
public:
    explicit AboutWindow(const AboutTexts& texts);

    // The about button: shows the window, or brings it to the front if it
    // is open already, and makes it the active window.
    void showAbout();

    CaptionFrame* panel() const { return m_panel; }
    PictureBox* icon() const { return m_icon; }
    TextLine* productName() const { return m_productName; }
    TextLine* version() const { return m_version; }
    TextLine* authorLine() const { return m_authorLine; }
    WrappedText* comments() const { return m_comments; }
    TextLine* tagLine() const { return m_tagLine; }
    PlacedButton* okButton() const { return m_okButton; }

private:
    const AboutTexts& m_texts;
    CaptionFrame* m_panel;
    PictureBox* m_icon;
    TextLine* m_productName;
    TextLine* m_version;
    TextLine* m_authorLine;
    WrappedText* m_comments;
    PlacedButton* m_okButton;
    TextLine* m_tagLine;
};

// The about window of a program's main window, made as it is first asked
// for: a window made at start-up while hidden would cost the start-up its
// fonts and icon. Lives as long as its owner, the main window.
class AboutWindowOnDemand {
public:
    explicit AboutWindowOnDemand(const AboutTexts& texts)
        : m_texts(&texts) {}
    ~AboutWindowOnDemand();

    // Shows this window instead of one made from the texts.
    void use(AboutWindow* window) { m_window = window; }
    // Shows the about window, made first if need be.
    void show();

private:
    const AboutTexts* m_texts;
    std::unique_ptr<AboutWindow> m_made;
    AboutWindow* m_window = nullptr;
};

} // namespace vexilo
