#pragma once

#include <QByteArray>
#include <QString>

namespace vexilo {

// The title of a program file: its name without folder and extension,
// every letter after the first in lower case ("/usr/bin/NameFlag.exe" ->
// "Nameflag").
QString titleForFile(const QString& executable);

// Takes the running program's title from its own file, and makes it the
// application's name and, in lower case, its desktop entry's.
void initProgramTitle();

// The running program's title, as initProgramTitle() set it; message boxes
// carry it.
QString programTitle();

// The program's name for its messages on stderr, as it was started: the
// file name of argv[0], in the local 8-bit encoding; `fallback` without
// argv[0].
QByteArray programName(const char* argv0, const QByteArray& fallback);

} // namespace vexilo
