#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace vexilo {

// Which of the program's windows got the focus last, and when the round
// window (the trainer's window its rounds are played in) counts as
// activated: when it receives the focus while the
// program's focused window (the last of its windows to have it; message
// boxes and other applications do not count) is another of its windows or
// none. A press into the round window counts as that focus, handled first;
// a left press on an answer control that brings the focus is judged
// against the round on screen instead. An activation by the focus waits
// until the input that came before it has been handled (startRoundTrip()).
// A window of the program hidden while active activates the round window
// itself: without a window manager nothing else would.
// docs/ARCHITECTURE.md, "The life of a round", tells the whole rule.
class ActivationTracker final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static ActivationTracker& instance();
    ~ActivationTracker() override;

    void addWindow(QWidget* window);
    void setRoundWindow(QWidget* window, std::function<void()> onActivate);
    // A control of the round window that gives an answer when pressed.
    void addAnswerControl(QWidget* control);

    QWidget* roundWindow() const { return m_round; }
    // Null when none of the program's windows has had the focus yet.
    QWidget* focusedWindow() const { return m_focused; }

    // Asks the window system to make one of the program's windows the
    // active window. The focus arrives later; until one of the program's
    // windows receives it, this window is the one to have it.
    void activate(QWidget* window);
    // A press into one of the program's windows by other means than the
    // mouse (a key, assistive technology) counts as a mouse press does
    // elsewhere than on an answer control: into the round window while it
    // is not the program's focused window, the round window's activation
    // comes first. The window is also asked to take the focus, as a click
    // on it would give it.
    void pressInto(QWidget* window);
    // A button of the program was pressed (its pressed() signal; a
    // PictureButton tells its own). A press of the mouse has been dealt
    // with on its way to the button, as above; one by other means
    // (assistive technology's press action, QAbstractButton::click()) is
    // pressInto() the button's window.
    void buttonPressed(QWidget* button);
    // The window of the program that is to have the focus: the one last
    // asked for with Activate while the request is on its way, else the
    // program's focused window. A message box gives the focus back to it.
    QWidget* focusTarget() const;
    // Whether the window is one of the program's (a FixedWindow, or given to
    // addWindow()).
    bool isProgramWindow(const QWidget* window) const;
    // A left press into the window was held back: it sets up no round,
    // and an answer window that the input before it opened stays in front.
    void pressHeldBack(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationTracker();
    void focusWindowChanged(QWindow* window);
    void windowTakesFocus(QWidget* window);
    QWidget* ownWindowOf(const QWindow* window) const;
    bool isAnswerControl(QWidget* widget) const;

    // A round trip to the X server (off X, a posted call): a note the
    // program sends itself, which comes back after every input the server
    // had for it, so that inputHandled() runs once that input has been
    // handled. Reads in the same trip whether a mouse button is held
    // (m_buttonHeld). Returns the note's serial.
    quint32 startRoundTrip();
    void inputHandled(quint32 serial);
    void runPendingActivation();
    void dropPendingActivation();

    void keepInFront(QWidget* window);

    QList<QPointer<QWidget>> m_windows;
    QList<QPointer<QWidget>> m_answerControls;
    QPointer<QWidget> m_round;
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_active; // the window of ours that has the focus now
    QPointer<QWidget> m_wanted; // asked to take the focus, or the last to get it
    // The widget that a left press of the mouse went to, until its release.
    QPointer<QWidget> m_mousePressOn;
    std::function<void()> m_onActivate;

    // An activation by the focus whose handler waits: the program's focused
    // window before it, and the note sent through the window system.
    bool m_pending = false;
    QPointer<QWidget> m_pendingFrom;
    quint32 m_pendingSerial = 0;
    quint32 m_serial = 0; // of the last note sent
    bool m_buttonHeld = false;

    // The window that keeps the focus after a press held back, until
    // a press or a key into the round window, or until it is hidden.
    QPointer<QWidget> m_keep;
};

} // namespace vexilo
