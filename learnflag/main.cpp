#include "commandline.h"
#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"
#include "withoutwindow.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[]) {
    // A start without arguments reads no command line: the window.
    const bool commandLine = argc > 1;
    if (commandLine) {
        // Our options (a document, the help, the version) show no window and
        // need no display: decided by them alone, before the application is
        // made.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QFile::decodeName(argv[i]));
        if (learnflag::namesOurOptions(arguments))
            return learnflag::runWithoutWindow(argc, argv);
    }

    // Without a display, a command line is still read: one that makes no
    // sense is said as such, the lack of a display otherwise.
    QByteArray noDisplay;
    if (!vexilo::chooseWindowSystem(argc, argv, commandLine ? &noDisplay : nullptr))
        return commandLine ? learnflag::runWithoutWindow(argc, argv, noDisplay) : 1;
    QApplication app(argc, argv);
    // What Qt has left of the command line is ours.
    if (commandLine) {
        const learnflag::CommandLine command =
            learnflag::parseCommandLine(QCoreApplication::arguments());
        if (command.action == learnflag::CommandLine::Action::Error)
            return learnflag::refuseCommandLine(command, argv[0]);
    }
    vexilo::initPlatform(app);
    learnflag::useDesktopFont();

    learnflag::MainWindow mainWindow(vexilo::PictureFolder::forProgram());

    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
