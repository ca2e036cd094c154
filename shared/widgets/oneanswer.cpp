#include "oneanswer.h"

#include "activation.h"
#include "events.h"
#include "fixedwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleHints>

namespace vexilo {

namespace {

bool isButtonKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// A key that presses a button, closes a box or gives an answer; typing
// into a text field aside.
bool pressesSomething(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    const bool typed = key.key() == Qt::Key_Space ||
                       (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) ||
                       (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) ||
                       (!key.text().isEmpty() && key.text().front().isLetterOrNumber());
    if (!typed)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return !focus || !focus->testAttribute(Qt::WA_InputMethodEnabled);
}

// What a logged press was, so that one press seen on its way to several
// widgets is logged once.
enum Held { HeldMouse = 1, HeldKey = 2 };

} // namespace

OneAnswerPerGesture& OneAnswerPerGesture::instance() {
    static QPointer<OneAnswerPerGesture> instance;
    if (!instance)
        instance = new OneAnswerPerGesture;
    return *instance;
}

OneAnswerPerGesture::OneAnswerPerGesture()
    : QObject(QCoreApplication::instance()) {
    // The filter installed last sees an event first: the tracker must not
    // take a press held back here for the press that activates a window.
    ActivationTracker::instance();
    qApp->installEventFilter(this);
}

void OneAnswerPerGesture::answerGiven() {
    // In any program that answers: the trainers and learnflag's practice.
    if (m_lastInput != 0)
        m_holdFrom = m_lastInput;
}

void OneAnswerPerGesture::addFreeControl(QWidget* control) {
    m_freeControls.removeAll(nullptr);
    if (!m_freeControls.contains(control))
        m_freeControls.append(control);
}

bool OneAnswerPerGesture::isFree(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (const QPointer<QWidget>& control : m_freeControls)
            if (control == w)
                return true;
    return false;
}

bool OneAnswerPerGesture::pressesFreeControl(const QWidget* receiver, const QKeyEvent& key) const {
    if (isButtonKey(key.key()))
        return isFree(receiver); // the focused button
    const auto* form = qobject_cast<const FixedWindow*>(receiver->window());
    return form && isFree(form->acceleratedButton(key));
}

void OneAnswerPerGesture::startHold() {
    // A box or window opened or closed holds input back in a trainer only:
    // learnflag's dialogs take quick input as usual.
    if (ActivationTracker::instance().roundWindow() && m_lastInput != 0)
        m_holdFrom = m_lastInput;
}

bool OneAnswerPerGesture::withinHold(quint64 time) const {
    if (m_holdFrom == 0 || time <= m_holdFrom)
        return false; // no hold, an input made by the program, or the first input itself
    return time - m_holdFrom < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void OneAnswerPerGesture::releaseWithoutClick(QObject* receiver) {
    if (auto* button = qobject_cast<QAbstractButton*>(receiver); button && button->isDown())
        button->setDown(false);
}

void OneAnswerPerGesture::logHeld(int what, quint64 time) {
    if (what == m_loggedWhat && time == m_loggedAt)
        return;
    m_loggedWhat = what;
    m_loggedAt = time;
    qCDebug(lcEvents, "second input");
}

bool OneAnswerPerGesture::holdsKey(QWidget* receiver, QKeyEvent& key) {
    const QEvent::Type type = key.type();
    const quint64 time = key.timestamp();
    if (type == QEvent::KeyRelease) {
        m_releasedCode = key.nativeScanCode();
        m_releasedAt = time;
        if (!pressesSomething(key))
            return false;
        if (m_heldKeys.removeAll(key.key()) == 0 && !withinHold(time)) {
            m_lastInput = time;
            return false;
        }
        releaseWithoutClick(receiver); // Space clicks as it comes up
        return true;
    }
    if (!pressesSomething(key))
        return false;
    // X repeats a key as a release and a press at the same time; Qt marks
    // the pair when both have arrived together.
    const bool repeated = key.isAutoRepeat() || (time != 0 && time == m_releasedAt &&
                                                 key.nativeScanCode() == m_releasedCode);
    if (!repeated && withinHold(time) && !pressesFreeControl(receiver, key)) {
        if (!m_heldKeys.contains(key.key()))
            m_heldKeys.append(key.key());
        logHeld(HeldKey, time);
    } else if (!repeated) {
        m_lastInput = time;
        return false;
    }
    // A shortcut that the press would set off is overridden, so that it
    // comes as a key press, which goes no further.
    key.accept();
    return true;
}

bool OneAnswerPerGesture::holdsMouse(QWidget* receiver, const QMouseEvent& mouse) {
    if (mouse.button() != Qt::LeftButton)
        return false;
    const quint64 time = mouse.timestamp();
    if (mouse.type() == QEvent::MouseButtonRelease) {
        if (!m_holdRelease && (!withinHold(time) || isFree(receiver))) {
            m_lastInput = time;
            return false;
        }
        m_holdRelease = false;
        releaseWithoutClick(receiver);
        return true;
    }
    if (mouse.type() == QEvent::MouseButtonPress && time != m_pressAt) {
        m_pressBefore = m_pressAt;
        m_pressAt = time;
    }
    bool held = withinHold(time);
    if (mouse.type() == QEvent::MouseButtonDblClick && m_holdFrom != 0) {
        // Qt tells a double click within the interval of its first press:
        // held back when that press, or an input after it, started the hold.
        const quint64 firstPress = time == m_pressAt ? m_pressBefore : m_pressAt;
        held = held || m_holdFrom >= firstPress;
    }
    if (!held || isFree(receiver)) {
        m_holdRelease = false;
        m_lastInput = time;
        return false;
    }
    m_holdRelease = true;
    logHeld(HeldMouse, time);
    QWidget* window = receiver->window();
    ActivationTracker& tracker = ActivationTracker::instance();
    if (window == tracker.roundWindow())
        tracker.pressHeldBack(window);
    return true;
}

bool OneAnswerPerGesture::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        return holdsKey(widget, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return holdsMouse(widget, *static_cast<const QMouseEvent*>(event));
    case QEvent::Show:
        // A message box that an input opens, or ...
        if (qobject_cast<QMessageBox*>(widget))
            startHold();
        break;
    case QEvent::Hide:
        // ... a box or a window of the program that it closes: what the
        // next press would reach is new to the user.
        if (widget->isWindow() && (qobject_cast<QMessageBox*>(widget) ||
                                   ActivationTracker::instance().isProgramWindow(widget)))
            startHold();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vexilo
