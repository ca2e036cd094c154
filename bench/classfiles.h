#pragma once

// A class's progress files for the benchmarks: learners who have practised
// for weeks, each file with all 32 flags, their confusions and a series a
// day, as large as a learner's file gets; the start-up benchmark puts them
// where learnflag would find them.

#include "flagcatalogue.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline constexpr int ClassSize = 40;

// The flags' names on the chart, the keys of a progress file, from the
// catalogue.
inline const std::array<std::string, vexilo::FlagCount>& chartNames() {
    static const std::array<std::string, vexilo::FlagCount> names = [] {
        std::array<std::string, vexilo::FlagCount> n;
        for (int k = 1; k <= vexilo::FlagCount; ++k)
            n[k - 1] = vexilo::entryByNameIndex(k).displayName().toStdString();
        return n;
    }();
    return names;
}

// Writes count learners' files into folder (made if need be). False when
// a file could not be written.
inline bool writeClassFiles(const std::filesystem::path& folder, int count = ClassSize) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto& names = chartNames();
    for (int learner = 0; learner < count; ++learner) {
        std::ofstream out(folder / ("uczen-" + std::to_string(learner) + ".json"));
        out << "{\n  \"format\": \"vexilo-progress\",\n  \"version\": 1,\n"
            << "  \"learner\": \"Uczeń Łącki " << learner << "\",\n  \"flags\": {";
        for (int k = 0; k < vexilo::FlagCount; ++k) {
            const int seed = learner * 37 + k * 11;
            out << (k ? ",\n" : "\n") << "    \"" << names[k] << "\": {\"box\": " << 1 + seed % 5
                << ", \"due\": \"2026-12-" << 10 + seed % 20 << "\", \"right\": " << seed % 40
                << ", \"wrong\": " << seed % 13 << ", \"confusions\": {";
            for (int c = 0; c < 4; ++c)
                out << (c ? ", " : "") << '"'
                    << names[(k + 1 + c * 7 + learner) % vexilo::FlagCount]
                    << "\": " << 1 + (seed + c) % 5;
            out << "}}";
        }
        out << "\n  },\n  \"series\": [";
        for (int day = 0; day < 60; ++day)
            out << (day ? ",\n" : "\n") << "    {\"date\": \"2026-" << 10 + day / 30 << '-'
                << (day % 30 < 9 ? "0" : "") << 1 + day % 30
                << "\", \"asked\": 20, \"right\": " << 10 + (learner + day) % 10 << '}';
        out << "\n  ]\n}\n";
        if (!out)
            return false;
    }
    return true;
}

} // namespace bench
