#include "aboutwindow.h"
#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (!vexilo::chooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::initPlatform(app);
    learnflag::useDesktopFont();

    learnflag::MainWindow mainWindow(vexilo::PictureFolder::forProgram());
    vexilo::AboutWindow aboutWindow(vexilo::LearnFlagAbout);
    mainWindow.setAboutWindow(&aboutWindow);

    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
