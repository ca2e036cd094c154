#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

class QAbstractButton;

namespace vexilo {

// A window of the program: a top-level window of a fixed inside
// (client) size with its components at fixed positions. Resizing moves
// nothing. Background in the button-face colour, window font "MS Sans
// Serif" 11 px.
//
// Placement: centred on the screen when first shown (the default), or at a
// fixed position of its outer top-left corner (placeAt()); later showings
// leave it where it was, so where the user left it.
//
// Keyboard, as on a form:
// - Escape presses the cancel button wherever the focus is: the one set
//   with setCancelButton(), else the first StockIconButton with the Cancel
//   icon.
// - Enter presses the focused button; with no button focused, the default
//   button: the one set with setDefaultButton(), else the first
//   StockIconButton with the OK icon.
// - Alt+letter presses the visible, enabled button whose access key ("&")
//   is that letter, and so does the letter alone while the focus is on a
//   button. The focus stays where it was.
// - Tab and Shift+Tab, and the arrow keys (right and down forward, left and
//   up backward) move the focus through the tab stops in tab order.
//
// Every such window counts as one of the program's windows for the
// activation rule (activation.h); makeRoundWindow() makes this one the
// trainer's round window (the window its rounds are played in), whose
// roundWindowActivated() then runs by that rule.
class FixedWindow : public QWidget {
    Q_OBJECT
public:
    FixedWindow(const QString& caption, int clientWidth, int clientHeight);

    // The frame that the windows are designed with: 8 pixels wide and 27
    // high in all.
    static constexpr QSize DesignedFrame{8, 27};
    // The inside size of a window designed with this outer size.
    static constexpr QSize clientSizeFor(QSize outer) { return outer - DesignedFrame; }
    // Moves a top-level window so that its outer frame, of this size, is in
    // the middle of its screen.
    static void moveToScreenCentre(QWidget& window, QSize outer);

    // Places the window's outer top-left corner here when it is first shown.
    void placeAt(QPoint outerTopLeft);
    // A dialog border: a title bar with a close button only, not resizable.
    void setDialogBorder();

    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    QAbstractButton* cancelButton() const;
    QAbstractButton* defaultButton() const;
    // The button that the key presses by its access key, if any.
    QAbstractButton* acceleratedButton(const QKeyEvent& event) const;

    // This form is the trainer's round window: roundWindowActivated() runs
    // whenever it receives the focus while the program's focused window is
    // another of its windows or none.
    void makeRoundWindow();
    // A control of this round window that gives an answer when pressed (a
    // picture to click, an answer button): a click on it that brings the
    // round window the focus is judged against the round on screen, without
    // an activation of its own (activation.h).
    void addAnswerControl(QWidget* control);

    void setVisible(bool visible) override;

protected:
    // The round window was activated by the rule of activation.h; runs
    // through guarded().
    virtual void roundWindowActivated() {}
    // The window is being closed (close box, Alt+F4, close()); runs
    // through guarded(). Accepting the event hides the window, which is
    // the default.
    virtual void closing(QCloseEvent& event);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QAbstractButton* m_cancelButton = nullptr;
    QAbstractButton* m_defaultButton = nullptr;
    bool m_centred = true;
    QPoint m_outerTopLeft;
    bool m_placed = false;
};

} // namespace vexilo
