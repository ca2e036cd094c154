/*
 * Reads regular files whole and names what else may stand at a path, through POSIX calls. Reading
 * opens first and judges the open descriptor afterwards, so the object checked is the one read;
 * the path is looked up by name only to explain a failed open. kindOf() gives the Polish word for
 * a file mode, and its empty result means a regular file. refusedInPlace() only inspects the path
 * and changes nothing.
 */
#include "systemerror.h"
#include "wholefile.h"
#include "wholefile_system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The whole files on Linux: what stands at a path asked of the system
// (lstat, O_NOFOLLOW), a FIFO opened without waiting.
namespace vexilo {

namespace {

QString kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return QStringLiteral("dowiązanie symboliczne");
    if (S_ISDIR(mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("potok (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("urządzenie");
    if (S_ISSOCK(mode))
        return QStringLiteral("gniazdo");
    return S_ISREG(mode) ? QString() : QStringLiteral("plik specjalny");
}

} // namespace

QString nonRegularKind(const QString& file, Links links) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    const int found = links == Links::Refuse ? ::lstat(path.constData(), &status)
                                             : ::stat(path.constData(), &status);
    // Any failure of the call ends here, not just a missing file, so an empty result does not
    // prove that the file can be read. A dangling link gives empty with Follow but is named with
    // Refuse.
    if (found != 0)
        return {};
    return kindOf(status.st_mode);
}

WholeFile readWholeFile(const QString& file, qint64 maxSize, Links links) {
    WholeFile result;
    const QByteArray path = QFile::encodeName(file);
    // O_NONBLOCK: opening a FIFO would wait for a writer. O_NOFOLLOW: a
    // link is refused before anything behind it is opened.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int descriptor = ::open(path.constData(), flags);
    if (descriptor < 0) {
        // Copied at once, since the lstat() calls below may overwrite errno.
        const int error = errno;
        struct stat status {};
        // A part of the path that is no folder: no such file either.
        if (error == ENOENT || error == ENOTDIR) {
            // A dangling link is something in the file's place all the same.
            if (::lstat(path.constData(), &status) == 0 && links == Links::Refuse) {
                result.status = WholeFile::Status::NotRegular;
                result.reason = notRegular(kindOf(status.st_mode));
                return result;
            }
            result.status = WholeFile::Status::Missing;
            result.reason = systemErrorText(ENOENT);
            return result;
        }
        // Some objects fail to open at all, such as a refused link or a socket, and are named by
        // kind instead of by the error. Under Follow a link is passed over, because lstat()
        // describes the link and not its target.
        if (::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
            (links == Links::Refuse || !S_ISLNK(status.st_mode))) {
            result.status = WholeFile::Status::NotRegular;
            result.reason = notRegular(kindOf(status.st_mode));
            return result;
        }
        result.status = WholeFile::Status::Failed;
        result.reason = systemErrorText(error ? error : EIO);
        return result;
    }
    const auto done = [descriptor](WholeFile value) {
        ::close(descriptor);
        return value;
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        result.status = WholeFile::Status::Failed;
        result.reason = systemErrorText(errno ? errno : EIO);
        return done(result);
    }
    if (!S_ISREG(status.st_mode)) {
        result.status = WholeFile::Status::NotRegular;
        result.reason = notRegular(kindOf(status.st_mode));
        return done(result);
    }
    const auto tooLarge = [&] {
        result.status = WholeFile::Status::TooLarge;
        result.reason = QStringLiteral("plik jest za duży (więcej niż %1 bajtów)").arg(maxSize);
        result.data.clear();
        return done(result);
    };
    if (status.st_size > maxSize)
        return tooLarge();
    // Read up to one byte past the bound: a file that grew meanwhile is
    // too large as well.
    result.data.resize(qsizetype(status.st_size) + 1);
    qsizetype filled = 0;
    // The spare byte lets the end show without growing the buffer: a 10-byte file gets 11 bytes,
    // and once 10 are filled the next read asks for 1 and returns 0.
    for (;;) {
        if (filled == result.data.size()) {
            if (filled > maxSize)
                return tooLarge();
            // filled is at most maxSize here, so the buffer gains at least one byte and read() is
            // never asked for 0 bytes, whose result would look like the end. A file that reports
            // size 0 starts with 1 byte and grows to 4098 if maxSize allows.
            result.data.resize(qMin<qint64>(maxSize + 1, qint64(filled) * 2 + 4096));
        }
        const ssize_t got = ::read(descriptor, result.data.data() + filled,
                                   std::size_t(result.data.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = WholeFile::Status::Failed;
            result.reason = systemErrorText(errno ? errno : EIO);
            result.data.clear();
            return done(result);
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxSize)
        return tooLarge();
    result.data.truncate(filled);
    return done(result);
}

QString refusedInPlace(const QString& file, Links links) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0) {
        if (links == Links::Refuse && !S_ISREG(status.st_mode))
            return notRegular(kindOf(status.st_mode));
        // QFileInfo follows links, so under Follow a link to a folder is refused as a folder,
        // while a dangling link passes both tests.
        const QFileInfo existing(file);
        if (existing.isDir())
            return systemErrorText(EISDIR);
        if (existing.exists() && !existing.isWritable())
            return systemErrorText(EACCES);
    }
    return {};
}

} // namespace vexilo
