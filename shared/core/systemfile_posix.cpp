/*
 * Answers the questions of systemfile.h with POSIX calls, reporting failures as errno values that
 * systemErrorText() can word. The functions don't call one another, but some change the whole
 * process: its descriptors, its SIGPIPE handling or its environment.
 */
#include "systemfile.h"

#include <QDir>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {

OpenedFile openForReading(QFile& f, const QString& file) {
    OpenedFile opened;
    // Without O_NONBLOCK, opening a named pipe that has no writer would block here.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    // On success f owns the descriptor and closes it.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        opened.error = errno ? errno : EIO;
        ::close(fd);
        return opened;
    }
    struct stat st {};
    // Asks the descriptor, not the path, so the answer holds for the opened file even if its name
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        opened.error = errno;
        return opened;
    }
    opened.kind = S_ISDIR(st.st_mode)   ? FileKind::Folder
                  : S_ISREG(st.st_mode) ? FileKind::Regular
                                        : FileKind::Other;
    opened.size = st.st_size;
    return opened;
}

bool isDeviceName(const QString&) {
    return false;
}

bool guardStandardStreams() {
    bool outputClosed = false;
    for (int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // open() takes the lowest free number. With only 1 closed, null is already 1 and must stay
        // open; with 0 closed as well, null is 0 and is copied to 1.
        if (null >= 0 && null != descriptor) {
            ::dup2(null, descriptor);
            ::close(null);
        }
        outputClosed = outputClosed || descriptor == STDOUT_FILENO;
    }
    return outputClosed;
}

int folderWriteError(const QString& folder) {
    errno = 0;
    // Making a file in a folder takes search permission as well as write permission.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return errno ? errno : EACCES;
    return 0;
}

void prepareBinaryOutput(int) {
    // Applies to the whole process, whatever the descriptor; a write to a closed pipe then fails
    // with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<QTemporaryDir> makePrivateRuntimeFolder() {
    // Outside a login session (cron, a script over ssh) XDG_RUNTIME_DIR is
    // not set. Mode 0700, as the runtime folder has to be.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/learnflag-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

const char* platformWithoutWindow() {
    return "offscreen";
}

} // namespace vexilo
