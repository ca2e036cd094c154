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
// and written back. A file is read whole and strictly, or not at all: a
// key twice (or two keys told apart only by characters that do not show),
// a string with a control character, a date that is not exactly
// YYYY-MM-DD, a count above MaxCount or a series with more right answers
// than asked make it damaged.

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

// The largest progress file read: far more than years of daily series
// take (a series is some 50 bytes).
inline constexpr qint64 MaxProgressFileSize = 16 * 1024 * 1024;

// Reads a progress file's contents.
ProgressReading readProgress(const QByteArray& data);

// Reads the progress file file, a regular file in its folder, never through
// a link when links is Refuse. The one way learnflag reads a progress file.
struct ProgressFileReading {
    enum class Status {
        Read,
        Missing,
        Damaged, // see ProgressStatus
        Foreign,
        Newer,
        NotRegular, // a link, a folder, a FIFO, a device where the file is
        Failed,     // could not be read (permissions, ...)
    };
    Status status = Status::Read;
    Progress progress; // when Read
    QString problem;   // otherwise, in Polish, without the file's name
    QByteArray digest; // of the bytes read, to tell later whether the file changed
};
ProgressFileReading readProgressFile(const QString& file, bool followLinks);

// The file's contents for progress: QJsonDocument's indented JSON in UTF-8.
QByteArray writeProgress(const Progress& progress);

} // namespace learnflag
