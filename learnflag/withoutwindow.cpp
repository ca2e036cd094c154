#include "withoutwindow.h"

#include "classreport.h"
#include "commandline.h"
#include "documents.h"
#include "flagpictures.h"
#include "picturefolder.h"
#include "programtitle.h"
#include "qttranslation.h"
#include "reportpages.h"
#include "systemerror.h"
#include "systemfile.h"
#include "wholefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace learnflag {

namespace {

// One line on a terminal: whatever it names (a file's name, a learner's)
// with its control characters as escapes, so that no name can move the
// cursor, clear the screen or set the terminal's title.
void printLine(std::FILE* stream, const QByteArray& program, const QString& text) {
    std::fprintf(stream, "%s: %s\n",
                 vexilo::terminalSafe(QString::fromLocal8Bit(program)).toLocal8Bit().constData(),
                 vexilo::terminalSafe(text).toLocal8Bit().constData());
}

// A document that could not be written, said in one line: the failure's
// status.
int writeFailed(const QByteArray& program, bool toStandardOutput, const QString& file,
                const QString& reason) {
    printLine(stderr, program,
              toStandardOutput
                  ? QStringLiteral("nie udało się zapisać dokumentu na standardowe wyjście: %1")
                        .arg(reason)
                  : QStringLiteral("nie udało się zapisać pliku %1: %2").arg(file, reason));
    return ExitFailure;
}

int writeDocument(const CommandLine& command, const QByteArray& program, bool outputClosed) {
    // "-" is standard output, as command-line programs have it: the
    // document goes into a pipe (learnflag --pdf - --test | lp), and the
    // new variant, which has to go somewhere else, to standard error.
    const bool toStandardOutput = command.file == QLatin1String("-");
    // A reader that went away (a closed pipe) is a failure to say in one
    // line, not a signal that ends the program unheard.
    vexilo::prepareBinaryOutput(STDOUT_FILENO);
    const QString file = QDir::toNativeSeparators(command.file);
    // What goes to a closed standard output would be lost: nothing is
    // written then.
    const bool variantToPrint = command.material == Material::Test && command.test.variant == 0;
    if (outputClosed && (toStandardOutput || variantToPrint)) {
        if (toStandardOutput)
            return writeFailed(program, true, file, vexilo::systemErrorText(EBADF));
        printLine(
            stderr, program,
            QStringLiteral("nie da się wypisać wariantu: standardowe wyjście jest zamknięte"));
        return ExitFailure;
    }
    const FlagPictures pictures(vexilo::PictureFolder::forProgram());
    DrawnTest test;
    if (command.material == Material::Test) {
        TestChoice choice = command.test;
        if (choice.variant == 0)
            choice.variant = newVariant();
        test = drawTest(choice);
    }
    // A document without its pictures is of no use in a class: nothing is
    // written, and the first picture missing is named.
    const QList<int> missing = missingPictures(command.material, pictures, test);
    QString reason;
    if (!missing.isEmpty()) {
        reason = QStringLiteral("nie da się odczytać obrazka %1")
                     .arg(QDir::toNativeSeparators(pictures.at(missing.first()).file));
    } else {
        const Document document = makeDocument(command.material, pictures, test);
        reason =
            toStandardOutput ? writePdf(document, STDOUT_FILENO) : writePdf(document, command.file);
    }
    if (!reason.isEmpty())
        return writeFailed(program, toStandardOutput, file, reason);
    if (variantToPrint) {
        // A variant that did not reach its reader is a failure too: the
        // test could not be made again.
        std::FILE* stream = toStandardOutput ? stderr : stdout;
        if (std::fprintf(stream, "%d\n", test.variant) < 0 || std::fflush(stream) != 0) {
            printLine(stderr, program,
                      QStringLiteral("nie udało się wypisać wariantu %1: %2")
                          .arg(test.variant)
                          .arg(vexilo::systemErrorText(errno)));
            return ExitFailure;
        }
    }
    return 0;
}

// The class report: each file that cannot be read named on stderr (and in
// the report); nothing written when none can be. "-" is standard output,
// as for the other documents.
int writeReport(const CommandLine& command, const QByteArray& program, bool outputClosed) {
    const bool toStandardOutput = command.file == QLatin1String("-");
    vexilo::prepareBinaryOutput(STDOUT_FILENO);
    const QString file = QDir::toNativeSeparators(command.file);
    const auto failed = [&](const QString& reason) {
        return writeFailed(program, toStandardOutput, file, reason);
    };
    if (outputClosed && toStandardOutput)
        return failed(vexilo::systemErrorText(EBADF));
    const ClassReport report = makeClassReport(command.reportSources, QDate::currentDate());
    for (const UnreadableFile& unreadable : report.unreadable)
        printLine(stderr, program,
                  QStringLiteral("nie udało się odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(unreadable.file), unreadable.reason));
    if (report.learners.isEmpty()) {
        printLine(stderr, program,
                  toStandardOutput
                      ? QStringLiteral("nie odczytano żadnego pliku postępów; nie zapisano "
                                       "dokumentu na standardowe wyjście")
                      : QStringLiteral("nie odczytano żadnego pliku postępów; nie zapisano "
                                       "pliku %1")
                            .arg(file));
        return ExitFailure;
    }
    const Document document = makeReportDocument(report);
    const QString reason =
        toStandardOutput ? writePdf(document, STDOUT_FILENO) : writePdf(document, command.file);
    return reason.isEmpty() ? 0 : failed(reason);
}

} // namespace

int refuseCommandLine(const CommandLine& command, const char* argv0) {
    printLine(stderr, vexilo::programName(argv0, "learnflag"), command.error);
    return ExitUsage;
}

int runWithoutWindow(int argc, char* argv[], const QByteArray& noDisplay) {
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const QByteArray program = vexilo::programName(argv0, "learnflag");
    const bool outputClosed = vexilo::guardStandardStreams();

    // Nothing is shown: a platform that needs no display (systemfile.h),
    // without the desktop's platform theme, which may want one.
    qputenv("QT_QPA_PLATFORM", vexilo::platformWithoutWindow());
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // Qt looks into the session's runtime folder (XDG_RUNTIME_DIR) as it
    // starts, for the mark of a sandbox. Run from cron or a script outside a
    // login session, no such folder is set: Qt would say so and make one
    // of its own in /tmp that outlives the run. A run like this one gets a
    // private folder of its own for its time instead (mode 0700, as the
    // runtime folder has to be), removed as it ends.
    std::unique_ptr<QTemporaryDir> runtimeFolder = vexilo::makePrivateRuntimeFolder();
    // The application takes Qt's options off the command line, a -platform
    // of the user's too: the last one given counts, and that is ours.
    std::vector<char*> applicationArgv(argv, argv + argc);
    char platformOption[] = "-platform";
    std::string platform = vexilo::platformWithoutWindow();
    applicationArgv.insert(applicationArgv.end(), {platformOption, platform.data(), nullptr});
    int applicationArgc = int(applicationArgv.size()) - 1;
    QApplication app(applicationArgc, applicationArgv.data());
    const CommandLine command = parseCommandLine(QCoreApplication::arguments());
    switch (command.action) {
    case CommandLine::Action::Error:
        return refuseCommandLine(command, argv0);
    case CommandLine::Action::Version:
        std::printf("%s %s\n", program.constData(), VEXILO_VERSION);
        return 0;
    case CommandLine::Action::Window:
        // Qt's options alone, for a window there is no display for.
        if (!noDisplay.isEmpty()) {
            std::fprintf(stderr, "%s\n", noDisplay.constData());
            return ExitFailure;
        }
        // One of ours was the value of one of Qt's ("-qwindowtitle --pdf"),
        // which Qt took away with it.
        printLine(stderr, program,
                  QStringLiteral("opcja programu stoi jako wartość opcji biblioteki Qt"));
        return ExitUsage;
    case CommandLine::Action::Help:
    case CommandLine::Action::WritePdf:
        break;
    }
    vexilo::installQtTranslation(app);
    if (command.action == CommandLine::Action::Help) {
        runtimeFolder.reset(); // the help ends the program
        showHelp(command.qtOptionsHelp);
    }
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return command.report ? writeReport(command, program, outputClosed)
                          : writeDocument(command, program, outputClosed);
}

} // namespace learnflag
