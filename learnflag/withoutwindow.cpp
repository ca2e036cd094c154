#include "withoutwindow.h"

#include "classreport.h"
#include "commandline.h"
#include "documents.h"
#include "flagpictures.h"
#include "picturefolder.h"
#include "platform.h"
#include "reportpages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

namespace learnflag {

namespace {

// The program's name for its messages, as it was started.
QByteArray programName(int argc, char* argv[]) {
    if (argc < 1 || !argv[0])
        return "learnflag";
    return QFile::encodeName(QFileInfo(QFile::decodeName(argv[0])).fileName());
}

void printLine(std::FILE* stream, const QByteArray& program, const QString& text) {
    std::fprintf(stream, "%s: %s\n", program.constData(), text.toLocal8Bit().constData());
}

int writeDocument(const CommandLine& command, const QByteArray& program) {
    const QString file = QDir::toNativeSeparators(command.file);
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
    const QString reason =
        missing.isEmpty() ? writePdf(makeDocument(command.material, pictures, test), command.file)
                          : QStringLiteral("nie da się odczytać obrazka %1")
                                .arg(QDir::toNativeSeparators(pictures.at(missing.first()).file));
    if (!reason.isEmpty()) {
        printLine(stderr, program,
                  QStringLiteral("nie udało się zapisać pliku %1: %2").arg(file, reason));
        return ExitFailure;
    }
    if (command.material == Material::Test && command.test.variant == 0)
        std::printf("%d\n", test.variant);
    return 0;
}

// The class report: each file that cannot be read named on stderr (and in
// the report); nothing written when none can be.
int writeReport(const CommandLine& command, const QByteArray& program) {
    const QString file = QDir::toNativeSeparators(command.file);
    const ClassReport report = makeClassReport(command.reportSources, QDate::currentDate());
    for (const UnreadableFile& unreadable : report.unreadable)
        printLine(stderr, program,
                  QStringLiteral("nie udało się odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(unreadable.file), unreadable.reason));
    if (report.learners.isEmpty()) {
        printLine(stderr, program,
                  QStringLiteral("nie odczytano żadnego pliku postępów; nie zapisano pliku %1")
                      .arg(file));
        return ExitFailure;
    }
    const QString reason = writePdf(makeReportDocument(report), command.file);
    if (!reason.isEmpty()) {
        printLine(stderr, program,
                  QStringLiteral("nie udało się zapisać pliku %1: %2").arg(file, reason));
        return ExitFailure;
    }
    return 0;
}

} // namespace

int runWithoutWindow(const CommandLine& command, int argc, char* argv[]) {
    const QByteArray program = programName(argc, argv);
    switch (command.action) {
    case CommandLine::Action::Error:
        printLine(stderr, program, command.error);
        return ExitUsage;
    case CommandLine::Action::Version:
        std::printf("%s %s\n", program.constData(), VEXILO_VERSION);
        return 0;
    case CommandLine::Action::Help:
    case CommandLine::Action::WritePdf:
        break;
    case CommandLine::Action::Window:
        return ExitUsage;
    }

    // Nothing is shown: Qt's offscreen platform, which needs no display,
    // without the desktop's platform theme, which may want one. Qt's options
    // on the command line were for a window; the application gets none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    int applicationArgc = 1;
    char* applicationArgv[] = {argv[0], nullptr};
    QGuiApplication app(applicationArgc, applicationArgv);
    vexilo::installQtTranslation(app);
    if (command.action == CommandLine::Action::Help)
        showHelp(command.qtOptionsHelp);
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return command.report ? writeReport(command, program) : writeDocument(command, program);
}

} // namespace learnflag
