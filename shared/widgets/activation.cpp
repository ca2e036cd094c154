#include "activation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace vexilo {

ActivationTracker& ActivationTracker::instance() {
    static QPointer<ActivationTracker> instance;
    if (!instance)
        instance = new ActivationTracker;
    return *instance;
}

ActivationTracker::ActivationTracker()
    : QObject(QCoreApplication::instance()) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationTracker::focusWindowChanged);
    qApp->installEventFilter(this);
}

void ActivationTracker::addWindow(QWidget* window) {
    m_windows.removeAll(nullptr);
    if (!m_windows.contains(window))
        m_windows.append(window);
}

void ActivationTracker::setMainWindow(QWidget* window, std::function<void()> onActivate) {
    addWindow(window);
    m_main = window;
    m_onActivate = std::move(onActivate);
}

QWidget* ActivationTracker::ownWindowOf(const QWindow* window) const {
    if (!window)
        return nullptr;
    for (const QPointer<QWidget>& own : m_windows)
        if (own && own->windowHandle() == window)
            return own;
    return nullptr;
}

void ActivationTracker::activate(QWidget* window) {
    m_wanted = window;
    window->activateWindow();
}

void ActivationTracker::pressInto(QWidget* window) {
    if (window != m_active)
        activate(window);
    if (window == m_main && m_focused != m_main)
        windowTakesFocus(m_main);
}

QWidget* ActivationTracker::focusTarget() const {
    return m_wanted && m_wanted->isVisible() ? m_wanted.data() : m_focused.data();
}

void ActivationTracker::focusWindowChanged(QWindow* window) {
    // Null: another application has the focus (or nothing has); a window
    // that is not one of ours: a message box, a tool tip. Neither changes
    // the program's focused window.
    QWidget* own = ownWindowOf(window);
    m_active = own;
    if (own)
        windowTakesFocus(own);
}

void ActivationTracker::windowTakesFocus(QWidget* window) {
    m_wanted = window;
    if (window == m_focused)
        return;
    m_focused = window;
    if (window == m_main && m_onActivate)
        m_onActivate();
}

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_main && m_focused != m_main && widget->window() == m_main)
            windowTakesFocus(m_main);
        break;
    case QEvent::Hide:
        if (widget == m_active && widget != m_main && m_main && m_main->isVisible())
            activate(m_main);
        break;
    default:
        break;
    }
    return false;
}

} // namespace vexilo
