/*
 * Gathers learners' progress files into one report for a class. Names of files and folders become
 * a list of sources with repeats dropped; what cannot be read goes to the report's unreadable
 * list, and the rest is added up. The adding up walks the learners and, for each, the flags,
 * collecting sums per learner, per flag and per pair of confused flags. Averages and sorting come
 * after that, because during the walk a flag is found by its position in the list.
 */
#include "classreport.h"

#include "flagcatalogue.h"
#include "progressfile.h"
#include "systemerror.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>

namespace learnflag {

namespace {

struct Source {
    QString file;
    // Found in a folder: one of the folder's own files, a link among them
    // not read. A file named itself may be a link to a progress file.
    bool inFolder = false;
};

// Keeps the order given, with a folder's files by name. unreadable must not be null: folders that
// cannot be listed are added to it.
QList<Source> sourcesOf(const QStringList& filesOrFolders, QList<UnreadableFile>* unreadable) {
    QList<Source> files;
    QStringList seen;
    const auto add = [&](const QString& file, bool inFolder) {
        // The file itself, wherever a link named leads: one regular file,
        // named twice (by itself and in its folder, or through a link), is
        // read once. A link in a folder, and what is no regular file, go by
        // their own names (and are refused as such).
        const QFileInfo info(file);
        const bool followed = info.isFile() && !(inFolder && info.isSymLink());
        // canonicalFilePath() is empty for a file that does not exist; the absolute path keeps two
        // missing files apart, so that both are reported.
        const QString path = followed ? info.canonicalFilePath() : info.absoluteFilePath();
        if (seen.contains(path))
            return;
        seen.append(path);
        files.append({file, inFolder});
    };
    for (const QString& name : filesOrFolders) {
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir dir(name);
            // A folder without read permission would otherwise list as empty and go unnoticed.
            if (!dir.isReadable()) {
                unreadable->append({name, vexilo::systemErrorText(EACCES)});
                continue;
            }
            // The FIFOs, devices and links among them too: named, not
            // passed over.
            for (const QString& entry :
                 dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System, QDir::Name))
                add(dir.filePath(entry), true);
        } else {
            add(name, false);
        }
    }
    return files;
}

} // namespace

QStringList reportFiles(const QStringList& filesOrFolders, QList<UnreadableFile>* unreadable) {
    QStringList files;
    for (const Source& source : sourcesOf(filesOrFolders, unreadable))
        files.append(source.file);
    return files;
}

ClassReport makeClassReport(const QStringList& filesOrFolders, QDate today) {
    QList<UnreadableFile> unreadable;
    QList<Progress> read;
    QStringList readFiles;
    for (const Source& source : sourcesOf(filesOrFolders, &unreadable)) {
        ProgressFileReading reading = readProgressFile(source.file, !source.inFolder);
        if (reading.status != ProgressFileReading::Status::Read) {
            unreadable.append({source.file, reading.problem});
            continue;
        }
        // The two lists grow together: readFiles[i] names the file of read[i], which the other
        // makeClassReport() relies on.
        read.append(std::move(reading.progress));
        readFiles.append(source.file);
    }
    ClassReport report = makeClassReport(read, readFiles, today);
    report.unreadable = unreadable;
    return report;
}

ClassReport makeClassReport(const QList<Progress>& progress, const QStringList& files,
                            QDate today) {
    ClassReport report;
    report.date = today;
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        report.flags.append({k, flagName(k)});
    // Per flag, the sum of the learners' own shares of wrong answers, later divided by the number
    // of learners, so that each weighs the same however much they practised: 1 wrong of 2 and 1 of
    // 10 give (0.5 + 0.1) / 2 = 0.3, not 2 of 12.
    std::array<double, vexilo::FlagCount> shares{};
    std::map<std::pair<int, int>, qint64> pairs;
    QList<qsizetype> counted;
    for (qsizetype i = 0; i < progress.size(); ++i) {
        const Progress& learner = progress[i];
        // A copy of a file counted already: named, not counted again.
        // (Progress given without its files is counted as given.)
        const auto copy = files.value(i).isEmpty()
                              ? counted.cend()
                              : std::find_if(counted.cbegin(), counted.cend(),
                                             [&](qsizetype j) { return progress[j] == learner; });
        if (copy != counted.cend()) {
            const QString first = files.value(*copy);
            // counted holds only the first of several equal files, so that file's name identifies
            // the set: with equal files A, B and C, B opens the entry as A, B and C joins it.
            auto same = std::find_if(
                report.sameLearner.begin(), report.sameLearner.end(),
                [&](const SameLearner& s) { return s.copies && s.files.constFirst() == first; });
            if (same == report.sameLearner.end())
                report.sameLearner.append({learner.learner, {first, files.value(i)}, true});
            else
                same->files.append(files.value(i));
            continue;
        }
        counted.append(i);
        LearnerSummary summary;
        summary.learner = learner.learner;
        summary.file = files.value(i);
        summary.lastPractice = learner.lastPractice();
        summary.confusions = confusionsOf(learner);
        for (int k = 1; k <= vexilo::FlagCount; ++k) {
            const FlagProgress flag = learner.flag(k);
            FlagSummary& total = report.flags[k - 1];
            summary.answers += flag.answers();
            summary.right += flag.right;
            if (flag.box >= KnownFromBox) {
                summary.known.append(flagName(k));
                ++total.known;
            }
            // The check on answers also keeps the division below from dividing by 0.
            if (flag.box != NewBox && flag.answers() > 0) {
                ++total.learners;
                shares[k - 1] += double(flag.wrong) / flag.answers();
            }
            total.right += flag.right;
            total.wrong += flag.wrong;
            for (auto it = flag.confusions.cbegin(); it != flag.confusions.cend(); ++it) {
                // The smaller place goes first in the key, so both directions add up in one entry:
                // 2 noted under flag 3 for flag 7 and 1 under flag 7 for flag 3 make 3 at {3, 7}.
                // A key with place 0 and the flag itself are left out.
                const int other = placeOfFlag(it.key());
                if (other != 0 && other != k && it.value() > 0)
                    pairs[{std::min(k, other), std::max(k, other)}] += it.value();
            }
        }
        report.learners.append(summary);
    }
    for (FlagSummary& flag : report.flags)
        flag.wrongShare = flag.learners > 0 ? shares[flag.place - 1] / flag.learners : 0;
    // Flags without learners go last, then the highest share of wrong answers comes first, then
    // the larger number of learners; the sort is stable, so equal flags keep the order of their
    // places.
    std::stable_sort(report.flags.begin(), report.flags.end(),
                     [](const FlagSummary& a, const FlagSummary& b) {
                         if ((a.learners == 0) != (b.learners == 0))
                             return b.learners == 0;
                         if (a.wrongShare != b.wrongShare)
                             return a.wrongShare > b.wrongShare;
                         return a.learners > b.learners;
                     });
    // Other files of one learner's name: both counted, and named.
    for (qsizetype i = 0; i < report.learners.size(); ++i) {
        // Copies skipped above are not in report.learners, so they do not turn up here.
        QStringList named;
        for (qsizetype j = 0; j < report.learners.size(); ++j) {
            if (report.learners[j].learner == report.learners[i].learner)
                named.append(report.learners[j].file);
        }
        // A later learner of the same name finds the entry the first one made. Entries for copies
        // do not count, so a name can stand in both kinds.
        const bool listed = std::any_of(
            report.sameLearner.cbegin(), report.sameLearner.cend(), [&](const SameLearner& s) {
                return !s.copies && s.learner == report.learners[i].learner;
            });
        if (named.size() > 1 && !listed)
            report.sameLearner.append({report.learners[i].learner, named, false});
    }
    // Polish order puts Ł between L and M; comparing plain character codes would put it after Z.
    const QCollator polish(QLocale(QLocale::Polish, QLocale::Poland));
    std::stable_sort(report.learners.begin(), report.learners.end(),
                     [&](const LearnerSummary& a, const LearnerSummary& b) {
                         return polish.compare(a.learner, b.learner) < 0;
                     });
    for (const auto& [pair, count] : pairs)
        report.pairs.append({flagName(pair.first), flagName(pair.second), count});
    // The map yields the pairs by place, and the stable sort keeps that order among equal counts.
    std::stable_sort(
        report.pairs.begin(), report.pairs.end(),
        [](const ConfusedPair& a, const ConfusedPair& b) { return a.count > b.count; });
    return report;
}

} // namespace learnflag
