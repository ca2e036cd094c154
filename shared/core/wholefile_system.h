#pragma once

#include "wholefile.h"

#include <QString>

// What wholefile.cpp asks of the system it runs on: wholefile_posix.cpp
// (Linux), wholefile_windows.cpp (Windows).
namespace vexilo {

// "to nie jest zwykły plik, tylko <kind>".
QString notRegular(const QString& kind);

// Why writeWholeFile() leaves what stands at file alone (with
// Links::Refuse anything but a regular file; a folder; a file it may not
// write), or empty.
QString refusedInPlace(const QString& file, Links links);

} // namespace vexilo
