#include "accessibility.h"

#include "controls.h"
#include "fixedwindow.h"
#include "picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vexilo {

namespace {

// The text a captioned control shows, as drawn.
QString shownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const TextLine*>(control))
        return label->caption();
    if (const auto* wrapped = qobject_cast<const WrappedText*>(control))
        return wrapped->lines().join(QLatin1Char(' '));
    if (const auto* panel = qobject_cast<const CaptionFrame*>(control))
        return panel->caption();
    return QString();
}

// A label or a panel: static text whose name and text are what it shows.
// Its text can be read but neither selected nor edited. A panel without a
// caption is a plain panel; it keeps the (empty) text, since clients may
// remember which interfaces an object has.
class CaptionAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CaptionAccessible(QWidget* control)
        : QAccessibleWidget(control, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        if (qobject_cast<const CaptionFrame*>(widget()) && shown().isEmpty())
            return QAccessible::Pane;
        return QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return shown();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    QString shown() const { return shownText(widget()); }
};

// A picture box: a graphic. Its name is the one its window gave it; it has
// no description and no text of its own.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureBox* box)
        : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QString();
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (qobject_cast<TextLine*>(widget) || qobject_cast<WrappedText*>(widget) ||
        qobject_cast<CaptionFrame*>(widget))
        return new CaptionAccessible(widget);
    if (auto* box = qobject_cast<PictureBox*>(widget))
        return new PictureAccessible(box);
    if (qobject_cast<FixedWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleFor);
}

void notifyCaptionChanged(QWidget* control, const QString& before) {
    // Nobody to tell while no assistive technology listens: one that comes
    // later reads the captions as they are then.
    if (!QAccessible::isActive())
        return;
    const QString after = shownText(control);
    if (after == before)
        return;
    QAccessibleEvent nameChanged(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleTextUpdateEvent textChanged(control, 0, before, after);
    QAccessible::updateAccessibility(&textChanged);
}

} // namespace vexilo
