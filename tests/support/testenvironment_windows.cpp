// The environment every test program of Vexilo built for Windows runs in
// (under Wine, tests/windows/wine-run), set up before main() as
// testenvironment.cpp does on Linux: Qt's variables removed, Qt's offscreen
// platform at 96 dpi and scale 1 (or VEXILO_TEST_SCALE_FACTOR), Qt's
// messages on stderr, and a
// scratch folder of the program's own as its temporary folder (TEMP, TMP),
// under VEXILO_TEST_SCRATCH, removed when the program ends.

#include "scratchfolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <process.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

void set(const char* name, const std::string& value) {
    _putenv_s(name, value.c_str());
}

void ownEnvironment() {
    std::vector<std::string> names;
    for (char** entry = _environ; *entry; ++entry) {
        const std::string name(*entry, std::strcspn(*entry, "="));
        if (name.rfind("QT_", 0) == 0 || name.rfind("QML_", 0) == 0)
            names.push_back(name);
    }
    for (const std::string& name : names)
        set(name.c_str(), "");

    std::error_code error;
    fs::path root = VEXILO_TEST_SCRATCH;
    fs::create_directories(root, error);
    if (error)
        root = fs::temp_directory_path(error);
    // The process id and the time: unique among the programs running now.
    const fs::path scratch =
        root / (std::to_string(_getpid()) + "-" + std::to_string(GetTickCount64()));
    fs::create_directories(scratch / "temp", error);
    scratchfolder::folder() = scratch.string();
    std::atexit(scratchfolder::remove);
    set("TEMP", (scratch / "temp").string());
    set("TMP", (scratch / "temp").string());

    set("QT_QPA_PLATFORM", "offscreen");
    const char* scale = std::getenv("VEXILO_TEST_SCALE_FACTOR");
    set("QT_SCALE_FACTOR", scale && *scale ? scale : "1");
    set("QT_FONT_DPI", "96");
    // The fonts the offscreen platform has: those of the designs (Wine's
    // MS Sans Serif) and their stand-ins on Linux.
    set("QT_QPA_FONTDIR", VEXILO_TEST_FONT_DIR);
    // Qt on Windows writes its messages, and Qt Test its results, to the
    // debugger's log unless a console shows them: to the streams CTest
    // reads instead.
    set("QT_FORCE_STDERR_LOGGING", "1");
}

// Runs before main(), before any Qt object exists.
const bool environmentOwned = (ownEnvironment(), true);

} // namespace
