#include "commandline.h"
#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"
#include "withoutwindow.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[]) {
    // The command line first: what it asks for besides the window needs no
    // display. Started without one, the window starts as it always did.
    if (argc > 1) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QFile::decodeName(argv[i]));
        const learnflag::CommandLine command = learnflag::parseCommandLine(arguments);
        if (command.action != learnflag::CommandLine::Action::Window)
            return learnflag::runWithoutWindow(command, argc, argv);
    }

    if (!vexilo::chooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::initPlatform(app);
    learnflag::useDesktopFont();

    learnflag::MainWindow mainWindow(vexilo::PictureFolder::forProgram());

    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
