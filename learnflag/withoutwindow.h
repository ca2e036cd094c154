#pragma once

namespace learnflag {

struct CommandLine;

// learnflag's runs that show no window, whatever the command line asks
// besides it: --help and --version on stdout, a command line that makes no
// sense (one line on stderr, status 2), and --pdf, which writes the
// document through writePdf() on Qt's offscreen platform, so that it needs
// no display: status 0 and, for a test of a new variant, the variant on
// stdout; status 1 and one line on stderr naming the file and the reason
// when it cannot be written. With --report, the class report: each file
// that cannot be read named on stderr and left out; status 1 when none
// could be read, and nothing written. Returns the exit status.
int runWithoutWindow(const CommandLine& command, int argc, char* argv[]);

} // namespace learnflag
