#pragma once

#include <QByteArray>
#include <QString>

namespace vexilo {

// Whole files: read at once within a size, written aside and put in place
// at once (QSaveFile), every failure said in Polish.

// Whether a symbolic link where the file should be is followed.
enum class Links {
    Follow, // a file the user named: a link to a regular file is that file
    Refuse, // a program's own file in its own folder: a link is not its file
};

struct WholeFile {
    enum class Status {
        Read,
        Missing,    // nothing of that name
        NotRegular, // a link (refused), a folder, a FIFO, a device, a socket
        TooLarge,   // larger than asked for: not read
        Failed,     // could not be opened or read
    };
    Status status = Status::Read;
    QByteArray data; // when Read
    QString reason;  // otherwise, in Polish, without the file's name
};

// Reads a regular file whole, when it holds at most maxSize bytes. Nothing
// else is opened in a way that could wait: a FIFO or a device is refused
// without a byte read.
WholeFile readWholeFile(const QString& file, qint64 maxSize, Links links);

// What stands at file when it is not a regular file, in Polish ("folder",
// "dowiązanie symboliczne", ...); empty for a regular file or nothing.
// With Links::Follow a link is judged by what it points to.
QString nonRegularKind(const QString& file, Links links);

// Writes data to file whole: written aside and put in place only once all
// of it is written, so that on any failure an existing file stays as it
// was and nothing is left beside it. With Links::Refuse anything but a
// regular file in the file's place is left alone and said. Returns an
// empty string on success, else the reason, in Polish.
QString writeWholeFile(const QString& file, const QByteArray& data, Links links);

// Text for a terminal: control characters (and the other characters that
// move the cursor or change the terminal) shown as escapes, \e, \n, \x7f,
// \u202e; a backslash doubled.
QString terminalSafe(const QString& text);

} // namespace vexilo
