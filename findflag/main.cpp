#include "answerwindow.h"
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

    // The main window first. The answer window and the about window are
    // made as they are first asked for.
    vexilo::StdRandomSource random;
    const vexilo::PictureFolder folder = vexilo::PictureFolder::forProgram();
    findflag::MainWindow mainWindow(random, folder);
    std::optional<findflag::AnswerWindow> answerWindow;
    mainWindow.setAnswerWindowMaker([&] { return &answerWindow.emplace(&mainWindow, folder); });

    // The main window, centred; its first activation starts the first round.
    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}
