#pragma once

#include <QString>

// The learners' store's lock files, as the system lets them be judged: one
// file each, abandonedlock_posix.cpp (Linux), abandonedlock_windows.cpp.
namespace learnflag {

// Removes a lock file that no window holds, unless it is younger than
// freshLockAge milliseconds (a window may be making it). True when it was
// removed.
bool removeAbandonedLock(const QString& lockFile, qint64 freshLockAge);

} // namespace learnflag
