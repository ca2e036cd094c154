#include "fixedwindow.h"

#include "activation.h"
#include "controls.h"
#include "events.h"
#include "fonts.h"
#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>

namespace vexilo {

FixedWindow::FixedWindow(const QString& caption, int clientWidth, int clientHeight)
    : QWidget(nullptr) {
    setWindowTitle(caption);
    resize(clientWidth, clientHeight);
    setFont(windowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    ActivationTracker::instance().addWindow(this);
}

void FixedWindow::placeAt(QPoint outerTopLeft) {
    m_centred = false;
    m_outerTopLeft = outerTopLeft;
}

void FixedWindow::setDialogBorder() {
    // A normal window rather than a dialog: a dialog without a parent would
    // be kept above all of the program's windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
}

namespace {

QAbstractButton* firstStockIconButton(const QWidget* window, StockIcon kind) {
    for (StockIconButton* button : window->findChildren<StockIconButton*>())
        if (button->stockIcon() == kind)
            return button;
    return nullptr;
}

bool canPress(const QAbstractButton* button) {
    return button && button->isVisible() && button->isEnabled();
}

} // namespace

QAbstractButton* FixedWindow::cancelButton() const {
    return m_cancelButton ? m_cancelButton : firstStockIconButton(this, StockIcon::Cancel);
}

QAbstractButton* FixedWindow::defaultButton() const {
    return m_defaultButton ? m_defaultButton : firstStockIconButton(this, StockIcon::OK);
}

void FixedWindow::makeRoundWindow() {
    ActivationTracker::instance().setRoundWindow(this, [this] {
        qCDebug(lcEvents, "activate");
        guarded([this] { roundWindowActivated(); });
    });
}

void FixedWindow::addAnswerControl(QWidget* control) {
    ActivationTracker::instance().addAnswerControl(control);
}

void FixedWindow::closing(QCloseEvent& event) {
    event.accept();
}

void FixedWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    guarded([this, event] { closing(*event); });
}

void FixedWindow::moveToScreenCentre(QWidget& window, QSize outer) {
    const QScreen* where = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = where->geometry();
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

void FixedWindow::setVisible(bool visible) {
    // Placed as it first appears, before it has a native window: a position
    // given then is that of the outer frame, which the window manager
    // honours. Given once the native window exists, it would place the
    // inside there, with the frame above and to the left of it.
    if (visible && !m_placed) {
        m_placed = true;
        if (m_centred) {
            moveToScreenCentre(*this, size() + DesignedFrame);
        } else {
            move(m_outerTopLeft);
        }
    }
    QWidget::setVisible(visible);
}

QAbstractButton* FixedWindow::acceleratedButton(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers == Qt::AltModifier) {
        // Alt and the letter: always.
    } else if (modifiers == Qt::NoModifier) {
        // The letter alone: while the focus is on a button.
        if (!qobject_cast<QAbstractButton*>(focusWidget()))
            return nullptr;
    } else {
        return nullptr;
    }
    QChar letter;
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        letter = QChar(event.key());
    else if (!event.text().isEmpty() && event.text()[0].isLetter())
        letter = event.text()[0].toUpper();
    if (letter.isNull())
        return nullptr;
    // A caption's access key, as QKeySequence::mnemonic() gives it, is
    // Alt and its letter in upper case.
    const QKeySequence accessKey(QKeyCombination(Qt::AltModifier, Qt::Key(letter.unicode())));
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (canPress(button) && QKeySequence::mnemonic(button->text()) == accessKey)
            return button;
    return nullptr;
}

bool FixedWindow::event(QEvent* event) {
    // Access keys are pressed here rather than through Qt's own mnemonic
    // shortcuts, which would move the focus to the button.
    if (event->type() == QEvent::ShortcutOverride &&
        acceleratedButton(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (QAbstractButton* cancel = cancelButton(); canPress(cancel)) {
            cancel->click();
            return;
        }
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
               modifiers == Qt::NoModifier) {
        if (QAbstractButton* button = defaultButton(); canPress(button)) {
            button->click();
            return;
        }
    } else if (QAbstractButton* button = acceleratedButton(*event)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vexilo
