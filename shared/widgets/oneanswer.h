#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace vexilo {

// One gesture, one answer. An application-wide event filter that holds back
// the inputs that would answer twice for one gesture of the user:
//
// - A key held down presses once: the repeats of a key that presses
//   something (Enter, Space, Escape, a letter or a digit) reach no window,
//   wherever the focus has gone since the first press, so a press that
//   closed a box presses nothing behind it. Letters, digits and spaces typed
//   into a text field repeat as usual.
// - After an input that answers (answerGiven(): the trainers, learnflag's
//   practice), and in a trainer (a program with a main window,
//   activation.h) also after an input that opens a message box or closes
//   a box or a window of the program, every press that comes within
//   the desktop's double-click interval (QStyleHints) is held back with its
//   release: a click, a double or triple click, Enter, Space, Escape, a
//   letter or a digit, on the same control or another, in the same window
//   or another. It answers nothing, closes nothing that the first input
//   opened and sets up no round (the window that the program asked for
//   stays in front, activation.h). Nobody sees a new flag, finds it and
//   answers within a fraction of a second. Keys that press nothing (Tab,
//   the arrows) and a press of a control marked with addFreeControl() (the
//   about button: a click, Enter or Space on it, its access key) pass; the
//   next press after the interval works as always.
//
// Times are the input events' own (the window system's), so a busy program
// judges the interval as the user gave it. Inputs that the program makes
// itself (time 0) neither start a hold nor are held back. Each press held
// back is logged as "second input".
class OneAnswerPerGesture final : public QObject {
    Q_OBJECT
public:
    // Installed by initPlatform(), after the activation tracker, so that it
    // sees every input first.
    static OneAnswerPerGesture& instance();

    // The input in hand gave an answer.
    void answerGiven();
    // A control that never answers: a press of it within the interval after
    // an answer passes (the about button).
    void addFreeControl(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OneAnswerPerGesture();

    bool holdsKey(QWidget* receiver, QKeyEvent& key);
    bool holdsMouse(QWidget* receiver, const QMouseEvent& mouse);
    // Whether an input at this time comes within the interval after the
    // input that started the hold.
    bool withinHold(quint64 time) const;
    void startHold();
    bool isFree(const QWidget* widget) const;
    // Whether the key presses a free control: the focused one, or the one
    // whose access key it is.
    bool pressesFreeControl(const QWidget* receiver, const QKeyEvent& key) const;
    // A release held back whose press was not: the button it pressed
    // comes up again without a click.
    static void releaseWithoutClick(QObject* receiver);
    void logHeld(int what, quint64 time);

    // The last press or release that passed, and the one that started the
    // hold (0: none).
    quint64 m_lastInput = 0;
    quint64 m_holdFrom = 0;

    // Keys: the last release (a repeat comes with a release at its time),
    // the keys whose press was held back.
    quint32 m_releasedCode = 0;
    quint64 m_releasedAt = 0;
    QList<int> m_heldKeys;

    // The mouse: the last two left presses, and whether the release of the
    // last one is held back.
    quint64 m_pressAt = 0;
    quint64 m_pressBefore = 0;
    bool m_holdRelease = false;

    QList<QPointer<QWidget>> m_freeControls;
    int m_loggedWhat = 0;
    quint64 m_loggedAt = 0;
};

} // namespace vexilo
