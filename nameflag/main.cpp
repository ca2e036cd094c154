#include "aboutbox.h"
#include "displaycheck.h"
#include "form1.h"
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
        QIcon(QPixmap::fromImage(vexilo::ProgramIcon(QStringLiteral(":/icons/nameflag.xpm")))));

    // The main window first, then the about window, hidden.
    vexilo::StdRandomSource random;
    nameflag::TForm1 Form1(random, vexilo::PictureFolder::ForProgram());
    vexilo::TAboutBox AboutBox(vexilo::NameFlagAbout);
    Form1.SetAboutBox(&AboutBox);

    // The main window, centred; its first activation sets up the first round.
    Form1.show();
    Form1.activateWindow();
    return app.exec();
}
