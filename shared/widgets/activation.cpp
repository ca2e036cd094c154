#include "activation.h"

#include "inputorder.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace vexilo {

namespace {

// While a mouse button is held as the round window takes the focus, the
// press it belongs to may still be on its way: asked again this often.
constexpr int ButtonHeldRetryMs = 10;

} // namespace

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
    if (inputorder::usesNativeNotes())
        qApp->installNativeEventFilter(this);
}

ActivationTracker::~ActivationTracker() = default;

void ActivationTracker::addWindow(QWidget* window) {
    m_windows.removeAll(nullptr);
    if (!m_windows.contains(window))
        m_windows.append(window);
}

void ActivationTracker::setRoundWindow(QWidget* window, std::function<void()> onActivate) {
    addWindow(window);
    // An activation still waiting belonged to the round window before.
    dropPendingActivation();
    m_keep = nullptr;
    m_round = window;
    m_onActivate = std::move(onActivate);
}

void ActivationTracker::addAnswerControl(QWidget* control) {
    m_answerControls.removeAll(nullptr);
    if (!m_answerControls.contains(control))
        m_answerControls.append(control);
}

QWidget* ActivationTracker::ownWindowOf(const QWindow* window) const {
    if (!window)
        return nullptr;
    for (const QPointer<QWidget>& own : m_windows)
        if (own && own->windowHandle() == window)
            return own;
    return nullptr;
}

bool ActivationTracker::isAnswerControl(QWidget* widget) const {
    for (QWidget* w = widget; w && w != m_round; w = w->parentWidget())
        for (const QPointer<QWidget>& control : m_answerControls)
            if (control == w)
                return w->isVisible() && w->isEnabled();
    return false;
}

void ActivationTracker::activate(QWidget* window) {
    m_wanted = window;
    window->activateWindow();
}

void ActivationTracker::pressInto(QWidget* window) {
    if (window != m_active)
        activate(window);
    if (window != m_round)
        return;
    m_keep = nullptr;
    if (m_pending)
        runPendingActivation();
    else if (m_focused != m_round)
        windowTakesFocus(m_round);
}

void ActivationTracker::buttonPressed(QWidget* button) {
    // The mouse's press, or the button pressed again as the pointer comes
    // back onto it before the release.
    if (button == m_mousePressOn)
        return;
    pressInto(button->window());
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
    if (!own)
        return;
    if (m_keep) {
        if (own == m_round && m_keep->isVisible()) {
            // Given for a press that was held back, maybe late (window
            // managers differ): back to the window that keeps the focus.
            m_keep->raise();
            activate(m_keep);
            return;
        }
        if (own != m_keep)
            m_keep = nullptr;
    }
    m_wanted = own;
    if (own == m_focused)
        return;
    if (m_pending)
        runPendingActivation(); // the focus moves on before the input came
    QWidget* before = m_focused;
    m_focused = own;
    if (own != m_round || !m_onActivate)
        return;
    if (!before) {
        m_onActivate(); // start-up
        return;
    }
    // The focus may have come with a press on an answer control that the
    // window system delivers only now.
    m_pending = true;
    m_pendingFrom = before;
    m_pendingSerial = startRoundTrip();
}

void ActivationTracker::windowTakesFocus(QWidget* window) {
    m_wanted = window;
    if (window == m_focused)
        return;
    m_focused = window;
    if (window == m_round && m_onActivate)
        m_onActivate();
}

quint32 ActivationTracker::startRoundTrip() {
    const quint32 serial = ++m_serial;
    const inputorder::Note note =
        inputorder::send(m_round ? m_round->windowHandle() : nullptr, serial);
    m_buttonHeld = note.buttonHeld;
    if (!note.sent) {
        // Events the program has posted to itself come first.
        QMetaObject::invokeMethod(
            this, [this, serial] { inputHandled(serial); }, Qt::QueuedConnection);
    }
    return serial;
}

bool ActivationTracker::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const std::optional<quint32> serial = inputorder::noteSerial(eventType, message);
    if (!serial)
        return false;
    inputHandled(*serial);
    return true;
}

void ActivationTracker::inputHandled(quint32 serial) {
    if (serial != m_pendingSerial || !m_pending)
        return;
    if (m_buttonHeld) {
        // A press held on the round window that may yet be handed over, or
        // one on its frame: asked again until the button is up.
        QTimer::singleShot(ButtonHeldRetryMs, this, [this, serial] {
            if (serial == m_pendingSerial && m_pending)
                m_pendingSerial = startRoundTrip();
        });
        return;
    }
    // Any press that came before the note reaches its widget before a
    // posted call runs.
    QMetaObject::invokeMethod(this, &ActivationTracker::runPendingActivation, Qt::QueuedConnection);
}

void ActivationTracker::runPendingActivation() {
    if (!m_pending)
        return;
    dropPendingActivation();
    if (m_onActivate)
        m_onActivate();
}

void ActivationTracker::dropPendingActivation() {
    m_pending = false;
    m_pendingFrom = nullptr;
    m_pendingSerial = 0; // a note on its way is of no use now
}

bool ActivationTracker::isProgramWindow(const QWidget* window) const {
    for (const QPointer<QWidget>& own : m_windows)
        if (own == window)
            return true;
    return false;
}

void ActivationTracker::pressHeldBack(QWidget* window) {
    if (!m_round || window != m_round)
        return;
    if (m_pending) {
        // The window system gave the round window the focus for this press,
        // unless the window it came from has closed (the first press closed
        // it): that activation stands.
        if (!m_pendingFrom || !m_pendingFrom->isVisible())
            return;
        QWidget* from = m_pendingFrom;
        dropPendingActivation();
        m_focused = from;
        keepInFront(from);
        return;
    }
    // The press may also come before the focus that the window system gives
    // the round window for it.
    QWidget* keep = focusTarget();
    if (keep && keep != m_round && keep->isVisible())
        keepInFront(keep);
}

void ActivationTracker::keepInFront(QWidget* window) {
    m_keep = window;
    window->raise();
    activate(window);
}

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        QWidget* window = widget->window();
        const bool left = mouse->button() == Qt::LeftButton;
        if (left)
            m_mousePressOn = widget;
        if (!m_round || window != m_round)
            break;
        m_keep = nullptr;
        const bool onAnswer = left && isAnswerControl(widget);
        if (m_pending) {
            // The press that brought the focus, or one after it.
            if (onAnswer)
                dropPendingActivation();
            else
                runPendingActivation();
        } else if (m_focused != m_round) {
            // The press comes before the focus it brings.
            if (onAnswer) {
                m_focused = m_round;
                m_wanted = m_round;
            } else {
                windowTakesFocus(m_round);
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_mousePressOn = nullptr;
        break;
    case QEvent::KeyPress:
        if (m_round && widget->window() == m_round) {
            m_keep = nullptr;
            runPendingActivation(); // the keyboard: the activation comes first
        }
        break;
    case QEvent::Hide:
        if (widget == m_active && widget != m_round && m_round && m_round->isVisible())
            activate(m_round);
        break;
    default:
        break;
    }
    return false;
}

} // namespace vexilo
