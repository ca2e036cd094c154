#pragma once

#include "platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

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

// Watches for message boxes while it lives: records each one that opens and
// closes it with a key (Enter unless told otherwise), pressed on the box's
// focused button. whileOpen runs first, while the box is still open.
class BoxCloser {
public:
    explicit BoxCloser(int key = Qt::Key_Return)
        : m_key(key) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    QList<SeenBox> boxes;
    std::function<void(const SeenBox&)> whileOpen;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last)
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
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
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
