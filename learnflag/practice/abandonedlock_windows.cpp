#include "abandonedlock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace learnflag {

// A QLockFile on Windows keeps its file open, without sharing its
// deletion, for as long as it holds the lock, and a process that ends lets
// go of it: a lock file that can be removed is abandoned.
bool removeAbandonedLock(const QString& lockFile, qint64 freshLockAge) {
    const QFileInfo info(lockFile);
    if (!info.isFile() || info.isSymLink())
        return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= 0 && age < freshLockAge)
        return false;
    return QFile::remove(lockFile);
}

} // namespace learnflag
