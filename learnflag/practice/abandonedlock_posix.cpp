#include "abandonedlock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace learnflag {

// Removes a lock file that no window holds. A QLockFile holds flock() on
// its file for as long as it holds the lock, and a process that ends, even
// by SIGKILL, lets go of it: a lock file that can be locked so is
// abandoned, whatever it holds (nothing, when the window was killed while
// it made it) and whoever it names. True when it was removed.
bool removeAbandonedLock(const QString& lockFile, qint64 freshLockAge) {
    const QByteArray path = QFile::encodeName(lockFile);
    struct stat before {};
    if (::lstat(path.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    const qint64 age = QFileInfo(lockFile).lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= 0 && age < freshLockAge)
        return false;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool removed = false;
    struct stat held {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &held) == 0 &&
        ::lstat(path.constData(), &before) == 0 && held.st_ino == before.st_ino &&
        held.st_dev == before.st_dev)
        removed = ::unlink(path.constData()) == 0;
    ::close(descriptor);
    return removed;
}

} // namespace learnflag
