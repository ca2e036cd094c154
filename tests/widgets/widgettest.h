#pragma once

#include "platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <functional>

// Helpers for the widget tests on the offscreen platform.
namespace widgettest {

// Sets the platform up as a program's main() does.
inline void initPlatform() {
    vexilo::initPlatform(*static_cast<QApplication*>(QCoreApplication::instance()));
}

// A message box as it was seen while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool applicationModal = false;
};

// Calls handler(window) for each top-level widget of type W that shows
// while it lives, as a user answers a window: after its own Show event,
// once the program's show has returned (a dialog's exec() runs its loop by
// then) and the window is active, holding the focus a user's key goes to.
// Driven by the window's own events, never by a timer.
template <typename W> class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(W*)> handler)
        : m_handler(std::move(handler)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = qobject_cast<W*>(watched);
        if (!window || !window->isWindow())
            return false;
        QMetaObject::invokeMethod(
            this,
            [this, shown = QPointer<W>(window)] {
                if (shown && shown->isVisible())
                    (void)QTest::qWaitForWindowActive(shown.data());
                if (shown && shown->isVisible())
                    m_handler(shown.data());
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(W*)> m_handler;
};

// Watches for message boxes while it lives: records each one that opens and
// closes it with a key (Enter unless told otherwise), pressed on the box's
// focused button. whileOpen runs first, while the box is still open.
class BoxCloser {
public:
    explicit BoxCloser(int key = Qt::Key_Return)
        : m_key(key) {}

    QList<SeenBox> boxes;
    std::function<void(const SeenBox&)> whileOpen;

private:
    void close(QMessageBox* box) {
        if (box == m_last)
            return;
        m_last = box;
        SeenBox seen{box->windowTitle(),
                     box->text(),
                     box->icon(),
                     {},
                     box->windowModality() == Qt::ApplicationModal};
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        boxes.append(seen);
        if (whileOpen)
            whileOpen(seen);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(m_key));
    }

    int m_key;
    QPointer<QMessageBox> m_last;
    WhenShown<QMessageBox> m_shown{[this](QMessageBox* box) { close(box); }};
};

// Collects the lines of the event log (category vexilo.events) while it
// lives.
class EventLog {
public:
    EventLog() {
        QLoggingCategory::setFilterRules(QStringLiteral("vexilo.events.debug=true"));
        s_current = this;
        m_previous = qInstallMessageHandler(&EventLog::handler);
    }
    ~EventLog() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (s_current && context.category && qstrcmp(context.category, "vexilo.events") == 0) {
            s_current->lines.append(text);
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }
    static inline EventLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Lets the program handle what it has posted to itself, as the event loop
// does between two inputs.
inline void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A click on a control of a window that another window of the program has
// the focus from: the window manager makes the control's window active and
// passes the press on, in either order (focusFirst), then the release.
inline bool clickIntoInactiveWindow(QWidget* control, bool focusFirst) {
    QWidget* window = control->window();
    QObject context;
    if (focusFirst)
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &context,
                         [&](QWindow* focused) {
                             if (focused == window->windowHandle())
                                 QTest::mousePress(control, Qt::LeftButton);
                         });
    else
        QTest::mousePress(control, Qt::LeftButton);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::mouseRelease(control, Qt::LeftButton);
    settle();
    return true;
}

// The top-level widgets of this class that there are now.
template <typename T> QList<T*> topLevelWidgetsOf() {
    QList<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget))
            found.append(window);
    return found;
}

// Every pixel of the image has this colour.
inline bool allPixels(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

// The family a design's font is shown in: the font itself where the system
// has it (Windows: MS Sans Serif), else its stand-in (fonts.cpp).
inline QString shownFamily(const QString& design, const QString& standIn) {
    return QFontDatabase::families().contains(design) ? design : standIn;
}

} // namespace widgettest
