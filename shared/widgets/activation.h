#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace vexilo {

// Which of the program's windows got the focus last, and when the main
// window is activated.
//
// "The program's focused window" is the program's window (a Form, or any
// window given to AddWindow) that received the focus last. Message boxes
// and other windows do not count, and the focused window does not change
// while another application has the focus. The main window's activation
// handler runs, at once, when the main window receives the focus while the
// program's focused window is another of its windows or none: at start-up,
// on return from another window of the program, also after a detour through
// another application; not after a message box closes, and not on return
// from another application when the main window was the focused window.
//
// A press of the mouse into the main window counts as its receiving the
// focus, so the activation comes before the press is handled.
//
// When one of the program's windows is hidden while it is the active
// window, the main window is activated explicitly: without a window
// manager nothing else would.
class ActivationTracker final : public QObject {
    Q_OBJECT
public:
    static ActivationTracker& instance();

    void addWindow(QWidget* window);
    void setMainWindow(QWidget* window, std::function<void()> onActivate);

    QWidget* mainWindow() const { return m_main; }
    // Null when none of the program's windows has had the focus yet.
    QWidget* focusedWindow() const { return m_focused; }

    // Asks the window system to make one of the program's windows the
    // active window. The focus arrives later; until one of the program's
    // windows receives it, this window is the one to have it.
    void activate(QWidget* window);
    // A press into one of the program's windows by other means than the
    // mouse (a key, assistive technology) counts as a mouse press does:
    // into the main window while it is not the program's focused window,
    // the main window's activation comes first. The window is also asked
    // to take the focus, as a click on it would give it.
    void pressInto(QWidget* window);
    // The window of the program that is to have the focus: the one last
    // asked for with Activate while the request is on its way, else the
    // program's focused window. A message box gives the focus back to it.
    QWidget* focusTarget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationTracker();
    void focusWindowChanged(QWindow* window);
    void windowTakesFocus(QWidget* window);
    QWidget* ownWindowOf(const QWindow* window) const;

    QList<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_active; // the window of ours that has the focus now
    QPointer<QWidget> m_wanted; // asked to take the focus, or the last to get it
    std::function<void()> m_onActivate;
};

} // namespace vexilo
