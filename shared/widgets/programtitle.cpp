#include "programtitle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace vexilo {

namespace {
QString g_programTitle;
} // namespace

QString titleForFile(const QString& executable) {
    const QString name = QFileInfo(executable).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

void initProgramTitle() {
    g_programTitle = titleForFile(QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationName(g_programTitle);
    // Lets docks and task bars match the windows to the installed desktop
    // entry (org.vexilo.findflag, org.vexilo.nameflag).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vexilo.") + g_programTitle.toLower());
}

QString programTitle() {
    return g_programTitle;
}

QByteArray programName(const char* argv0, const QByteArray& fallback) {
    if (!argv0)
        return fallback;
    // Windows names the program with its ending: learnflag, not learnflag.exe.
    QString name = QFileInfo(QFile::decodeName(argv0)).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return QFile::encodeName(name);
}

} // namespace vexilo
