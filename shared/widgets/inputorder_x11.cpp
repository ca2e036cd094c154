/*
 * Orders the program's work after pending X11 input by passing a client message through the server
 * and back. send() puts the serial into it, and noteSerial() recognises it by the atom that send()
 * interned and returns the serial.
 */
#include "inputorder.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vexilo::inputorder {

namespace {

// Null before the application exists and on platforms other than X11; send() then returns a Note
// with sent false.
xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Zero until send() first interns it; until then noteSerial() takes no event for a note.
xcb_atom_t g_noteAtom = 0;

} // namespace

bool usesNativeNotes() {
    return xConnection() != nullptr;
}

Note send(QWindow* window, quint32 serial) {
    xcb_connection_t* connection = xConnection();
    if (!connection || !window)
        return {};
    if (!g_noteAtom) {
        static const char name[] = "_VEXILO_INPUT_HANDLED";
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, false, sizeof name - 1, name);
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
            g_noteAtom = reply->atom;
            std::free(reply);
        }
    }
    // The note comes back to the program after every event that the
    // server had for it before the pointer's buttons were read.
    const auto id = xcb_window_t(window->winId());
    // The server handles requests in order, so the buttons are read before the note goes out,
    // though the reply is collected later.
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(connection, id);
    xcb_client_message_event_t note{};
    note.response_type = XCB_CLIENT_MESSAGE;
    note.format = 32;
    note.window = id;
    note.type = g_noteAtom;
    note.data.data32[0] = serial;
    // With an empty event mask the server delivers to the client that created the window, here the
    // program itself.
    xcb_send_event(connection, false, id, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&note));
    xcb_flush(connection);
    Note sent{true, false};
    if (xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection, pointer, nullptr)) {
        // Buttons 1 to 3 only: wheel steps, buttons 4 and 5, do not count as held.
        sent.buttonHeld =
            (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
        std::free(reply);
    }
    return sent;
}

std::optional<quint32> noteSerial(const QByteArray& eventType, void* message) {
    if (!g_noteAtom || eventType != "xcb_generic_event_t")
        return std::nullopt;
    // A sent client message has type 33 + 128 = 161, and 161 & 0x7f gives 33 again.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the type marks an event that came by SendEvent, as
    // our note does.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return std::nullopt;
    const auto* note = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (note->type != g_noteAtom)
        return std::nullopt;
    return note->data.data32[0];
}

} // namespace vexilo::inputorder
