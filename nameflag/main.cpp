#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"
#include "randomsource.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (!vexilo::chooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::initPlatform(app);

    // The main window, which makes its about window as it is first asked
    // for.
    vexilo::StdRandomSource random;
    nameflag::MainWindow mainWindow(random, vexilo::PictureFolder::forProgram());

    // The main window, centred; its first activation starts the first round.
    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
