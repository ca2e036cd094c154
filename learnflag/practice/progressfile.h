#pragma once

#include "progress.h"

#include <QByteArray>
#include <QString>

namespace learnflag {

// The progress file: JSON in UTF-8,
//
//   {"format": "vexilo-progress", "version": 1, "learner": "Ala Kowalska",
//    "flags": {"PORT": {"box": 2, "due": "2026-12-20", "right": 5, "wrong": 3,
//                       "confusions": {"STARBOARD": 2}}},
//    "series": [{"date": "2026-12-18", "asked": 20, "right": 15}]}
//
// Keys this version does not know, at any of the three levels, are kept
// and written back.

inline constexpr char ProgressFormat[] = "vexilo-progress";
inline constexpr int ProgressVersion = 1;

// How a file read as progress turned out.
enum class ProgressStatus {
    Read,    // ours, and read whole
    Damaged, // not JSON, or ours with values that make no sense
    Foreign, // JSON, but not a progress file
    Newer,   // a progress file of a later version than this program's
};

struct ProgressReading {
    ProgressStatus status = ProgressStatus::Read;
    Progress progress; // when Read
    QString problem;   // otherwise: what is wrong, in Polish, without the file's name
};

// Reads a progress file's contents.
ProgressReading readProgress(const QByteArray& data);

// The file's contents for progress: indented JSON in UTF-8, keys in a fixed
// order.
QByteArray writeProgress(const Progress& progress);

} // namespace learnflag
