#include "aboutbox.h"
#include "displaycheck.h"
#include "form1.h"
#include "form2.h"
#include "picturefolder.h"
#include "platform.h"
#include "randomsource.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[]) {
    if (!vexilo::ChooseWindowSystem(argc, argv))
        return 1; // no display: said so on stderr
    QApplication app(argc, argv);
    vexilo::InitPlatform(app);
    app.setWindowIcon(
        QIcon(QPixmap::fromImage(vexilo::ProgramIcon(QStringLiteral(":/icons/findflag.xpm")))));

    // The main window first, then the answer window and the about window,
    // both hidden.
    vexilo::StdRandomSource random;
    findflag::TForm1 Form1(random, vexilo::PictureFolder::ForProgram());
    findflag::TForm2 Form2(&Form1);
    vexilo::TAboutBox AboutBox(vexilo::FindFlagAbout);
    Form1.SetAnswerWindow(&Form2);
    Form1.SetAboutBox(&AboutBox);

    // The main window, centred; its first activation sets up the first round.
    Form1.show();
    Form1.activateWindow();
    return app.exec();
}
