#include "aboutwindow.h"
#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[]) {
    if (!vexilo::chooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::initPlatform(app);
    learnflag::useDesktopFont();

    learnflag::MainWindow mainWindow(vexilo::PictureFolder::forProgram());
    // Made when first asked for, as in the trainers.
    std::optional<vexilo::AboutWindow> aboutWindow;
    mainWindow.setAboutWindowMaker(
        [&aboutWindow] { return &aboutWindow.emplace(vexilo::LearnFlagAbout); });

    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
