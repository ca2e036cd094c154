#pragma once

#include "materials.h"

#include <QString>
#include <QStringList>

namespace learnflag {

// learnflag's command line: with --pdf it writes a document and shows no
// window, so it needs no display.
//
//   learnflag [--pdf FILE [--cards | --test [--count N] [--groups LIST] [--variant V]]]
//   learnflag --pdf FILE --report FILE_OR_FOLDER...
//
// Qt's own options (-platform, -style, -reverse and the like) are Qt's: the
// application takes them off the command line as it is made, and what it
// leaves (QCoreApplication::arguments()) is read here.
struct CommandLine {
    enum class Action {
        Window,   // no option of ours: the window, as always
        Help,     // --help: the help text on stdout
        Version,  // --version: the program's name and version on stdout
        WritePdf, // --pdf: the document to file
        Error,    // a command line that makes no sense: error, in Polish
    };
    Action action = Action::Window;
    bool qtOptionsHelp = false; // --help-all: Qt's options too
    QString error;
    QString file;
    Material material = Material::Chart;
    // Material::Test: count, groups and the variant, 0 when none was given.
    TestChoice test;
    // --report: the class report instead of a material, made of these
    // progress files and folders of them.
    bool report = false;
    QStringList reportSources;
};

// The exit statuses of a run without a window besides 0: a command line
// that makes no sense, a document that could not be written.
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFailure = 1;

// Reads the command line that the application left; arguments[0] is the
// program.
CommandLine parseCommandLine(const QStringList& arguments);

// Whether the whole command line, Qt's options still on it, holds one of
// our options (--pdf, --help, --version, --cards ...): such a run shows no
// window and needs no display, which is decided before the application is
// made.
bool namesOurOptions(const QStringList& arguments);

// Prints the help of --help, or of --help-all with Qt's options, and ends
// the program with status 0. Needs the application made: Qt's own texts
// then come in its language, and it knows its options.
[[noreturn]] void showHelp(bool withQtOptions);

} // namespace learnflag
