#include "classreport.h"

#include "flagcatalogue.h"
#include "progressfile.h"
#include "systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <map>

namespace learnflag {

QStringList reportFiles(const QStringList& filesOrFolders, QList<UnreadableFile>* unreadable) {
    QStringList files;
    const auto add = [&](const QString& file) {
        const QString path = QFileInfo(file).absoluteFilePath();
        for (const QString& present : std::as_const(files)) {
            if (QFileInfo(present).absoluteFilePath() == path)
                return;
        }
        files.append(file);
    };
    for (const QString& name : filesOrFolders) {
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir dir(name);
            if (!dir.isReadable()) {
                unreadable->append({name, vexilo::systemErrorText(EACCES)});
                continue;
            }
            for (const QString& entry :
                 dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
                add(dir.filePath(entry));
        } else {
            add(name);
        }
    }
    return files;
}

ClassReport makeClassReport(const QStringList& filesOrFolders, QDate today) {
    QList<UnreadableFile> unreadable;
    const QStringList files = reportFiles(filesOrFolders, &unreadable);
    QList<Progress> read;
    QStringList readFiles;
    for (const QString& file : files) {
        QFile in(file);
        errno = 0;
        if (!in.open(QIODevice::ReadOnly)) {
            unreadable.append({file, vexilo::systemErrorText(errno ? errno : EIO)});
            continue;
        }
        const ProgressReading reading = readProgress(in.readAll());
        if (reading.status != ProgressStatus::Read) {
            unreadable.append({file, reading.problem});
            continue;
        }
        read.append(reading.progress);
        readFiles.append(file);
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
    std::map<std::pair<int, int>, int> pairs;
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
