#pragma once

// The test program's scratch folder, which the test environment makes
// before main() (testenvironment.cpp, testenvironment_windows.cpp) and
// removes as the program ends.

#include <filesystem>
#include <string>
#include <system_error>

namespace scratchfolder {

inline std::string& folder() {
    static std::string path;
    return path;
}

inline void remove() {
    std::error_code error;
    if (!folder().empty())
        std::filesystem::remove_all(folder(), error);
}

} // namespace scratchfolder
