#include "displaycheck.h"

#include "programtitle.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vexilo {

namespace {

QByteArray quoted(const char* variable) {
    return QByteArray(variable) + "=\"" + qgetenv(variable) + '"';
}

// The connection that found the X server answering, held until the
// program's own is made (releaseDisplayCheck()). An X server resets itself
// when its last client leaves, and compiles its keyboard map anew as it
// does: closed at once, this connection would make the program's own wait
// for that on a server that had no other client.
xcb_connection_t* g_heldConnection = nullptr;

// DISPLAY names an X server that accepts a connection.
bool xDisplayAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    releaseDisplayCheck();
    g_heldConnection = connection;
    return true;
}

// WAYLAND_DISPLAY names a compositor's socket (in XDG_RUNTIME_DIR unless
// the name is a path) that accepts a connection, or the compositor handed
// a connection over in WAYLAND_SOCKET.
bool waylandDisplayAnswers() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Qt's Wayland platform plugin lies where Qt looks for platform plugins.
bool qtHasWaylandPlugin() {
    QStringList folders;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& base :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << base + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// The reasons are in Polish, as all the programs say, in UTF-8, the
// system's encoding.
QByteArray xProblem() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "nie ustawiono DISPLAY";
    return "nie da się otworzyć ekranu X " + quoted("DISPLAY");
}

QByteArray waylandProblem() {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return "nie ustawiono WAYLAND_DISPLAY";
    const QByteArray display = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                   ? QByteArray("WAYLAND_SOCKET")
                                   : quoted("WAYLAND_DISPLAY");
    if (!waylandDisplayAnswers())
        return "nie da się otworzyć ekranu Waylanda " + display;
    return "ekran Waylanda " + display +
           " wymaga wtyczki Wayland biblioteki Qt (pakiet Debiana qt6-wayland)";
}

bool waylandUsable() {
    return waylandDisplayAnswers() && qtHasWaylandPlugin();
}

// The platform the user chose: -platform on the command line, which Qt
// puts first, else QT_QPA_PLATFORM. Sets `source` to where it came from.
QByteArray chosenPlatform(int argc, char* argv[], QByteArray& source) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            source = "-platform";
            return argv[i + 1];
        }
    source = "QT_QPA_PLATFORM";
    return qgetenv("QT_QPA_PLATFORM");
}

void reportNoDisplay(const char* argv0, const QByteArray& why, QByteArray* problem) {
    const QByteArray line =
        programName(argv0, "vexilo") + ": potrzebuje pulpitu graficznego, ale " + why;
    if (problem)
        *problem = line;
    else
        std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace

bool chooseWindowSystem(int argc, char* argv[], QByteArray* problem) {
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    QByteArray source;
    const QByteArray chosen = chosenPlatform(argc, argv, source).trimmed();

    if (!chosen.isEmpty()) {
        // A list such as "wayland;xcb", each entry a name with options after
        // a colon: usable if one of them is. Only xcb and wayland are
        // checked; any other platform is Qt's to try.
        QByteArrayList problems;
        for (const QByteArray& entry : chosen.split(';')) {
            const QByteArray name = entry.split(':').first().trimmed();
            if (name.isEmpty())
                continue;
            if (name == "xcb") {
                if (xDisplayAnswers())
                    return true;
                problems << xProblem();
            } else if (name.startsWith("wayland")) {
                if (waylandUsable())
                    return true;
                problems << waylandProblem();
            } else {
                return true;
            }
        }
        if (problems.isEmpty())
            return true;
        const QByteArray choice =
            source == "-platform" ? "-platform " + chosen : source + "=\"" + chosen + '"';
        reportNoDisplay(argv0, "nie można użyć " + choice + ": " + problems.join(" i "), problem);
        return false;
    }

    if (xDisplayAnswers()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (waylandUsable()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        reportNoDisplay(argv0, "nie ustawiono ani DISPLAY, ani WAYLAND_DISPLAY", problem);
    else
        reportNoDisplay(argv0, xProblem() + " i " + waylandProblem(), problem);
    return false;
}

void releaseDisplayCheck() {
    if (g_heldConnection) {
        xcb_disconnect(g_heldConnection);
        g_heldConnection = nullptr;
    }
}

} // namespace vexilo
