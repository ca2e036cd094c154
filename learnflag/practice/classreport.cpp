#include "classreport.h"

#include "flagcatalogue.h"
#include "progressfile.h"
#include "systemerror.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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

QList<Source> sourcesOf(const QStringList& filesOrFolders, QList<UnreadableFile>* unreadable) {
    QList<Source> files;
    const auto add = [&](const QString& file, bool inFolder) {
        const QString path = QFileInfo(file).absoluteFilePath();
        for (const Source& present : std::as_const(files)) {
            if (QFileInfo(present.file).absoluteFilePath() == path)
                return;
        }
        files.append({file, inFolder});
    };
    for (const QString& name : filesOrFolders) {
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir dir(name);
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
    std::map<std::pair<int, int>, qint64> pairs;
    for (qsizetype i = 0; i < progress.size(); ++i) {
        const Progress& learner = progress[i];
        LearnerSummary summary;
        summary.learner = learner.learner;
        summary.file = files.value(i);
        summary.lastPractice = learner.lastPractice();
        for (int k = 1; k <= vexilo::FlagCount; ++k) {
            const FlagProgress flag = learner.flag(k);
            FlagSummary& total = report.flags[k - 1];
            summary.answers += flag.answers();
            summary.right += flag.right;
            if (flag.box >= KnownFromBox) {
                summary.known.append(flagName(k));
                ++total.known;
            }
            if (flag.box != NewBox)
                ++total.learners;
            total.right += flag.right;
            total.wrong += flag.wrong;
            for (auto it = flag.confusions.cbegin(); it != flag.confusions.cend(); ++it) {
                const int other = placeOfFlag(it.key());
                if (other != 0 && other != k && it.value() > 0)
                    pairs[{std::min(k, other), std::max(k, other)}] += it.value();
            }
        }
        report.learners.append(summary);
    }
    std::stable_sort(report.flags.begin(), report.flags.end(),
                     [](const FlagSummary& a, const FlagSummary& b) {
                         if (a.known != b.known)
                             return a.known < b.known;
                         return a.wrong > b.wrong;
                     });
    for (const auto& [pair, count] : pairs)
        report.pairs.append({flagName(pair.first), flagName(pair.second), count});
    std::stable_sort(
        report.pairs.begin(), report.pairs.end(),
        [](const ConfusedPair& a, const ConfusedPair& b) { return a.count > b.count; });
    return report;
}

} // namespace learnflag
