#pragma once

#include "aboutwindow.h"
#include "fixedwindow.h"
#include "verdict.h"

#include <QPoint>

#include <array>
#include <functional>

namespace vexilo {

class StockIconButton;
class TextLine;
struct Score;

// What the main windows of both trainers have in common: the score display
// (four captions, "Zadano :", "Dobre :", "Złe :" and "Procent :", each with
// its value beside it), the exit and the about button, and the verdict,
// shown once whichever way the user leaves: the exit button, the close box,
// Alt+F4 or Escape.
//
// A trainer makes its components in the order of its design, calling
// addScoreLabels() and addButtons() where they come, and gives the score
// of its run through score().
class TrainerWindow : public FixedWindow {
    Q_OBJECT
public:
    // The about window that the about button shows, instead of the one
    // made from the trainer's texts as the button is first pressed.
    void setAboutWindow(AboutWindow* aboutWindow) { m_about.use(aboutWindow); }

    TextLine* askedValue() const { return m_values[Asked]; }
    TextLine* rightValue() const { return m_values[Right]; }
    TextLine* wrongValue() const { return m_values[Wrong]; }
    TextLine* percentValue() const { return m_values[Percent]; }
    StockIconButton* exitButton() const { return m_exitButton; }
    StockIconButton* aboutButton() const { return m_aboutButton; }

protected:
    // iconResource: the program's icon (programIcon()), which this window
    // gives the whole program, so that its other windows and its message
    // boxes carry it too.
    // aboutTexts: what the about window shows.
    TrainerWindow(const QString& caption, QSize outerSize, const VerdictRules& rules,
                  const QString& iconResource, const AboutTexts& aboutTexts);

    // The score of the run.
    virtual const Score& score() const = 0;

    // Where the captions and the values stand, in the order asked, right,
    // wrong, percentage.
    struct ScoreLayout {
        std::array<QPoint, 4> captions;
        std::array<QPoint, 4> values;
    };
    // The four captions, then the four values, each "0" to begin with.
    void addScoreLabels(const ScoreLayout& layout);
    // The exit button with its caption, then the about button, "&O mnie".
    void addButtons(const QString& exitCaption, QPoint exitAt, QPoint aboutAt);

    // The four values from score(), in the order asked, right, wrong,
    // percentage.
    void showScore();
    // The verdict on the percentage on display, once per run.
    void showVerdict();

    void closing(QCloseEvent& event) override;

private:
    enum { Asked, Right, Wrong, Percent };
    std::array<TextLine*, 4> m_values{};
    StockIconButton* m_exitButton = nullptr;
    StockIconButton* m_aboutButton = nullptr;
    AboutWindowOnDemand m_about;
    VerdictOnce m_verdict;
};

} // namespace vexilo
