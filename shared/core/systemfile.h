#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What differs between the systems the programs run on, where files and
// the standard streams are concerned. One implementation a system:
// systemfile_posix.cpp (Linux), systemfile_windows.cpp (Windows).
namespace vexilo {

enum class FileKind { Regular, Folder, Other };

struct OpenedFile {
    int error = 0; // an errno value: the file could not be opened or asked
    FileKind kind = FileKind::Other;
    qint64 size = 0;
};

// Opens `file` for reading into `f` without waiting, so that a named pipe
// or a device cannot hold the program up, and asks the open file what it
// is and how large. ENOENT or ENOTDIR in `error`: there is no such file.
OpenedFile openForReading(QFile& f, const QString& file);

// A name that the system keeps for a device (Windows: CON, NUL, AUX, PRN,
// COM1 to COM9, LPT1 to LPT9, with any ending and in any folder), which no
// file of ours can have. Always false on Linux.
bool isDeviceName(const QString& file);

// Standard output or error closed by the caller (">&-"): the null device
// takes its place, so that no file the program opens lands there and gets
// what was meant for the stream. True when standard output was closed.
bool guardStandardStreams();

// Whether the program may make and write files in `folder`, an existing
// folder, as far as the system tells before trying: 0, or the errno value
// of the refusal. On Windows, whose folders' access lists only a write
// finds out, 0 unless the folder is marked read-only.
int folderWriteError(const QString& folder);

// Makes `descriptor` ready for a document's bytes: written as they are,
// and a reader that went away (a closed pipe) a failed write to report,
// not the end of the program.
void prepareBinaryOutput(int descriptor);

// The session's runtime folder for a run outside a session, where the
// system has one and the environment names none: Qt 6.4 looks into it as a
// QGuiApplication starts and would make one of its own that outlives the
// run. Set for the program's environment while the folder returned lives.
// Null where nothing is needed.
std::unique_ptr<QTemporaryDir> makePrivateRuntimeFolder();

// Qt's platform for a run that shows no window (learnflag --pdf): one that
// needs no display on Linux ("offscreen"), the system's own on Windows,
// where there always is a desktop and its fonts ("windows").
const char* platformWithoutWindow();

} // namespace vexilo
