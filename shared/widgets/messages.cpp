#include "messages.h"

#include "activation.h"
#include "events.h"
#include "fixedwindow.h"
#include "programtitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace vexilo {

namespace {

// A message box that puts itself in the middle of the screen.
class CentredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // settles the box's size
        // The frame, where already known.
        FixedWindow::moveToScreenCentre(*this, frameGeometry().size());
    }
};

// Shows a box with the buttons given by their texts, the first of them the
// default, the last the one that Escape presses; returns the index of the
// button pressed.
int showBox(const QString& title, const QString& text, QMessageBox::Icon icon,
            const QStringList& buttons) {
    qCDebug(lcEvents, "message \"%s\" \"%s\"", qUtf8Printable(title), qUtf8Printable(text));
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    int pressed = int(buttons.size()) - 1;
    {
        CentredBox box(icon, title, text, QMessageBox::NoButton, nullptr);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        QList<QPushButton*> added;
        for (const QString& caption : buttons)
            added.append(box.addButton(caption, added.isEmpty() ? QMessageBox::AcceptRole
                                                                : QMessageBox::RejectRole));
        box.setDefaultButton(added.first());
        box.setEscapeButton(added.last());
        box.exec();
        if (const int index = int(added.indexOf(box.clickedButton())); index >= 0)
            pressed = index;
    }
    qCDebug(lcEvents, "message closed");
    // Where no window manager hands the focus back, the program's window
    // would be left without it: give it to the program's focused window,
    // which the box has not changed. A window of the program that was just
    // being shown when the box opened has taken that place, or is about to:
    // the window manager may hand it the focus only after the box closes.
    QPointer<QWidget> back = ActivationTracker::instance().focusTarget();
    if (!back)
        back = activeBefore;
    if (back && back->isVisible() && !back->isActiveWindow())
        back->activateWindow();
    return pressed;
}

void showBox(const QString& title, const QString& text, QMessageBox::Icon icon) {
    showBox(title, text, icon, {QStringLiteral("OK")});
}

} // namespace

void showMessage(const QString& text) {
    showBox(programTitle(), text, QMessageBox::NoIcon);
}

void showErrorTitledError(const QString& text) {
    showBox(QStringLiteral("Error"), text, QMessageBox::Critical);
}

void showErrorTitledProgram(const QString& text) {
    showBox(programTitle(), text, QMessageBox::Critical);
}

bool askYesNo(const QString& text) {
    return showBox(programTitle(), text, QMessageBox::Question,
                   {QStringLiteral("Tak"), QStringLiteral("Nie")}) == 0;
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        showErrorTitledProgram(QString::fromUtf8(failure.what()));
    }
}

} // namespace vexilo
