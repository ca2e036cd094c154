#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The program's message boxes. Every box is application-modal, has no
// parent, sits in the middle of the screen, shows its text with one "OK"
// button (Enter and Escape close it too; a question has two) and returns
// once the user has closed it; the window that was active before gets the
// focus back. Each box logs `message "<title>" "<text>"` when it opens and `message closed`
// when it closes.
namespace vexilo {

// The plain message box: no icon, titled with the program's title.
void showMessage(const QString& text);

// The error box: titled "Error", with the error icon.
void showErrorTitledError(const QString& text);

// A question with the buttons "Tak" (the default) and "Nie" (Escape),
// titled with the program's title; true when the answer is "Tak".
bool askYesNo(const QString& text);

// The default error report for a failure that escaped an event handler:
// the failure's text, the program's title and the error icon.
void showErrorTitledProgram(const QString& text);

// Runs an event handler; a std::exception that escapes it (PictureError
// among them) goes to the default error report, and the program goes on.
void guarded(const std::function<void()>& handler);

// Connects the signal to an event handler that runs through guarded(): the
// way every handler of the programs' windows is connected.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)] { guarded(handler); });
}

} // namespace vexilo
