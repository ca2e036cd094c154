// Writes the picture corpus into a folder, for the fuzzer's seeds and for
// trying the programs on bad pictures by hand.
//
//   make_corpus [--seeds] <folder>
//
// --seeds writes only the entries that are plain files: named pipes, loops
// and unreadable files are no use to a fuzzer and would stall its reader.

#include "badpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool seeds = args.removeAll(QStringLiteral("--seeds")) > 0;
    QTextStream err(stderr);
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        err << "usage: make_corpus [--seeds] <folder>\n";
        return 2;
    }
    const QString dir = args[0];
    if (!QDir().mkpath(dir)) {
        err << "make_corpus: cannot make " << dir << "\n";
        return 1;
    }
    int failures = 0;
    for (const corpus::Entry& entry : corpus::entries()) {
        if (seeds && entry.kind != corpus::Kind::File)
            continue;
        QString error;
        if (!corpus::create(entry, dir, &error)) {
            err << "make_corpus: " << error << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
