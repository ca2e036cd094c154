#include "aboutwindow.h"
#include "displaycheck.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "platform.h"
#include "randomsource.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[]) {
    if (!vexilo::chooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::initPlatform(app);

    // The main window first. The about window is made as it is first asked
    // for.
    vexilo::StdRandomSource random;
    nameflag::MainWindow mainWindow(random, vexilo::PictureFolder::forProgram());
    std::optional<vexilo::AboutWindow> aboutWindow;
    mainWindow.setAboutWindowMaker(
        [&aboutWindow] { return &aboutWindow.emplace(vexilo::NameFlagAbout); });

    // The main window, centred; its first activation starts the first round.
    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
