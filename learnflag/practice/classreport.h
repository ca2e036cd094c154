#pragma once

#include "progress.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace learnflag {

// A class's report, made of its learners' progress files: for the teacher,
// who learns what, and which flags the class finds hardest.

struct LearnerSummary {
    QString learner;
    QString file;
    // The flags in boxes 4 and 5, in chart order: the ones the learner
    // knows.
    QStringList known;
    qint64 answers = 0;
    qint64 right = 0;
    QDate lastPractice; // invalid when the learner has not practised
    // The learner's own confusions, the most frequent first.
    QList<Confusion> confusions;
};

struct FlagSummary {
    int place = 0;
    QString name;
    int known = 0;    // learners with the flag in box 4 or 5
    int learners = 0; // learners who have been asked it
    qint64 right = 0;
    qint64 wrong = 0;
    // The share of wrong answers, learner by learner, averaged over the
    // learners asked (0..1): each learner counts alike, however many
    // answers they gave.
    double wrongShare = 0;
};

// A pair of flags the class confuses, either way round, and how often; the
// first in chart order.
struct ConfusedPair {
    QString first;
    QString second;
    qint64 count = 0;

    friend bool operator==(const ConfusedPair&, const ConfusedPair&) = default;
};

struct UnreadableFile {
    QString file;
    QString reason; // in Polish
};

// The flags a learner knows: in boxes 4 and 5.
inline constexpr int KnownFromBox = 4;

// Files that hold the same learner: a copy of another file (the same
// progress, counted once), or another file of the same name (both counted,
// and named).
struct SameLearner {
    QString learner;
    QStringList files;
    bool copies = false; // the same progress: counted once
};

struct ClassReport {
    QDate date;                     // the day it was made
    QList<LearnerSummary> learners; // as Polish sorts their names
    // All 32 flags: those asked, the hardest first (the largest share of
    // wrong answers, then the more learners asked, then chart order); then
    // those nobody has been asked (learners == 0), in chart order.
    QList<FlagSummary> flags;
    QList<SameLearner> sameLearner;
    QList<ConfusedPair> pairs; // the most frequent first
    QList<UnreadableFile> unreadable;
};

// The progress files named: each a file, or a folder whose *.json files
// are read (in the order of their names). A file named twice (itself, in a
// folder named too, or through a symbolic link) is read once.
QStringList reportFiles(const QStringList& filesOrFolders, QList<UnreadableFile>* unreadable);

// The report of files (reportFiles()), made on day today.
ClassReport makeClassReport(const QStringList& filesOrFolders, QDate today);
// The report of progress already read from files; a learner whose
// progress equals another's from another file (a copied file) is counted
// once.
ClassReport makeClassReport(const QList<Progress>& progress, const QStringList& files, QDate today);

} // namespace learnflag
