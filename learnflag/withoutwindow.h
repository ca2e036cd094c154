#pragma once

#include <QByteArray>

namespace learnflag {

struct CommandLine;

// The one line on stderr of a command line that makes no sense; returns
// its status, ExitUsage.
int refuseCommandLine(const CommandLine& command, const char* argv0);

// learnflag's runs that show no window, on Qt's offscreen platform, which
// needs no display, whatever the command line asks besides it: the
// application takes Qt's options off the command line (-platform aside:
// the run stays offscreen), then --help and --version on stdout, a
// command line that makes no sense (refuseCommandLine()), and --pdf, which
// writes the document through writePdf(): status 0 and, for a test of a
// new variant, the variant on stdout; status 1 and one line on stderr
// naming the file and the reason when it cannot be written. With
// --report, the class report: each file that cannot be read named on
// stderr and left out; status 1 when none could be read, and nothing
// written. A command line that asks for the window, which there is no
// display for, ends with noDisplay, said in one line, and status 1.
// Returns the exit status.
int runWithoutWindow(int argc, char* argv[], const QByteArray& noDisplay = {});

} // namespace learnflag
