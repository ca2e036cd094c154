#include "wholefile.h"

#include "systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString notRegular(const QString& kind) {
    return QStringLiteral("to nie jest zwykły plik, tylko %1").arg(kind);
}

// The reason a file operation failed: the system's, in Polish, while errno
// still holds it.
QString failure(int error) {
    return error != 0 ? systemErrorText(error) : QStringLiteral("błąd zapisu");
}

} // namespace

QString nonRegularKind(const QString& file, Links links) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    const int found = links == Links::Refuse ? ::lstat(path.constData(), &status)
                                             : ::stat(path.constData(), &status);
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
    for (;;) {
        if (filled == result.data.size()) {
            if (filled > maxSize)
                return tooLarge();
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

QString writeWholeFile(const QString& file, const QByteArray& data, Links links) {
    const QByteArray path = QFile::encodeName(file);
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0) {
        if (links == Links::Refuse && !S_ISREG(status.st_mode))
            return notRegular(kindOf(status.st_mode));
        const QFileInfo existing(file);
        if (existing.isDir())
            return systemErrorText(EISDIR);
        if (existing.exists() && !existing.isWritable())
            return systemErrorText(EACCES);
    }
    // Unbuffered, so that a failed write leaves the system's reason in
    // errno; on a failure what was written aside is removed before the
    // reason is returned, so the space it took is free again before anyone
    // is told.
    QSaveFile out(file);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(errno);
    errno = 0;
    if (out.write(data) != data.size()) {
        const int error = errno;
        out.cancelWriting();
        return failure(error);
    }
    errno = 0;
    if (!out.commit())
        return failure(errno);
    return {};
}

QString terminalSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\\':
            safe += QStringLiteral("\\\\");
            continue;
        case U'\n':
            safe += QStringLiteral("\\n");
            continue;
        case U'\t':
            safe += QStringLiteral("\\t");
            continue;
        case U'\r':
            safe += QStringLiteral("\\r");
            continue;
        case 0x1b:
            safe += QStringLiteral("\\e");
            continue;
        default:
            break;
        }
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        // The characters that turn the direction of the text round, and
        // the ones that do not show: a name could hide behind them.
        const bool hiding = (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) ||
                            (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
        if (c < 0x80 && control)
            safe += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else if (control || hiding || (c >= 0xd800 && c <= 0xdfff))
            safe += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else if (QChar::requiresSurrogates(c))
            safe += QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
        else
            safe += QChar(char16_t(c));
    }
    return safe;
}

} // namespace vexilo
