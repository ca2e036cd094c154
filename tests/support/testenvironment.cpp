// The environment every test program of Vexilo runs in, set up before
// main() so that Qt reads nothing else: the same inside a desktop session,
// with the user's Qt settings and session bus, as on a bare build machine,
// whether the program is started by CTest or by hand.
//
// A desktop session adds variables that change what the widgets draw and
// how Qt starts: a scale factor or font resolution (QT_SCALE_FACTOR,
// QT_FONT_DPI), a platform and platform theme (QT_QPA_PLATFORM="wayland;xcb",
// QT_QPA_PLATFORMTHEME=gtk3, which opens the display), a style, an input
// method (QT_IM_MODULE=ibus), accessibility (QT_ACCESSIBILITY), logging
// rules, a locale, a session bus, a display. Every such variable is removed
// here and the test's own are set: Qt's offscreen platform at 96 dpi and
// scale 1 (or the scale VEXILO_TEST_SCALE_FACTOR names), the locale C.UTF-8
// (or the one VEXILO_TEST_LOCALE names), and a private HOME, XDG folders and
// runtime folder in a scratch folder, so that what Qt or fontconfig read or
// write there is the test's alone. The session
// bus address points into that runtime folder, where no bus listens: a
// library that asks for the bus gets no answer and starts none
// (libdbus would autolaunch one through dbus-launch where no address is set).
//
// The scratch folder lies under the build tree (VEXILO_TEST_SCRATCH) and is
// removed when the program ends; one left by a program that was killed is
// removed by the next test program that starts.

#include "scratchfolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Variables a desktop session or a user's shell may carry that reach Qt, its
// plugins or the libraries below it: removed, whatever their value.
constexpr const char* droppedPrefixes[] = {
    "QT_",  "QML_",       "QSG_",   "LC_",  "XDG_",     "DBUS_",       "GTK_",    "GDK_",
    "GIO_", "GSETTINGS_", "GNOME_", "KDE_", "WAYLAND_", "FONTCONFIG_", "AT_SPI_",
};
constexpr const char* droppedNames[] = {
    "DISPLAY",         "XAUTHORITY",      "LANG",         "LANGUAGE",      "XMODIFIERS",
    "DESKTOP_SESSION", "SESSION_MANAGER", "NO_AT_BRIDGE", "XCURSOR_THEME", "XCURSOR_SIZE",
};

bool dropped(const std::string& name) {
    for (const char* prefix : droppedPrefixes)
        if (name.rfind(prefix, 0) == 0)
            return true;
    for (const char* other : droppedNames)
        if (name == other)
            return true;
    return false;
}

// Folders of test programs that no longer run (named <pid>-XXXXXX).
void removeAbandoned(const fs::path& root) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        const auto dash = name.find('-');
        if (dash == std::string::npos)
            continue;
        const long pid = std::strtol(name.substr(0, dash).c_str(), nullptr, 10);
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

std::string makeScratch() {
    std::error_code error;
    fs::path root;
#ifdef VEXILO_TEST_SCRATCH
    root = VEXILO_TEST_SCRATCH;
    fs::create_directories(root, error);
    if (error)
        root.clear();
    else
        removeAbandoned(root);
#endif
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        root = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = (root / (std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("vexilo test environment: mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void set(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void ownEnvironment() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name(*entry, std::strcspn(*entry, "="));
        if (dropped(name))
            names.push_back(name);
    }
    for (const std::string& name : names)
        ::unsetenv(name.c_str());

    scratchfolder::folder() = makeScratch();
    std::atexit(scratchfolder::remove);
    const fs::path scratch = scratchfolder::folder();
    const fs::path home = scratch / "home";
    const fs::path runtime = scratch / "runtime";
    std::error_code error;
    fs::create_directory(home, error);
    ::mkdir(runtime.c_str(), 0700);
    set("HOME", home.string());
    set("XDG_CONFIG_HOME", (home / ".config").string());
    set("XDG_CACHE_HOME", (home / ".cache").string());
    set("XDG_DATA_HOME", (home / ".local/share").string());
    set("XDG_STATE_HOME", (home / ".local/state").string());
    set("XDG_RUNTIME_DIR", runtime.string());
    set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtime / "no-bus").string());

    set("QT_QPA_PLATFORM", "offscreen");
    const char* scale = std::getenv("VEXILO_TEST_SCALE_FACTOR");
    set("QT_SCALE_FACTOR", scale && *scale ? scale : "1");
    set("QT_FONT_DPI", "96");

    const char* locale = std::getenv("VEXILO_TEST_LOCALE");
    const std::string chosen = locale && *locale ? locale : "C.UTF-8";
    set("LC_ALL", chosen);
    set("LANG", chosen);
}

// Runs before main(), before any Qt object exists.
const bool environmentOwned = (ownEnvironment(), true);

} // namespace
