#include "learnerstore.h"

#include "systemerror.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>

namespace learnflag {

namespace {

// The readable part of a file's name: at most this many characters of the
// learner's name.
constexpr int ReadablePartLength = 40;
// How long a window waits for another one writing the same learner's file.
constexpr int LockWait = 10000;
const QString LastLearnerFile = QStringLiteral("ostatni-uczen.txt");
const QString Suffix = QStringLiteral(".json");

QString readablePart(const QString& name) {
    QString part;
    bool dash = false;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() && !c.isSurrogate()) {
            if (dash && !part.isEmpty())
                part += QLatin1Char('-');
            dash = false;
            part += c;
        } else {
            dash = true;
        }
        if (part.size() >= ReadablePartLength)
            break;
    }
    return part.isEmpty() ? QStringLiteral("uczen") : part;
}

QString hashPart(const QString& name) {
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Reads a file as progress. status New when there is no file.
LearnerStore::Result readFile(const QString& file) {
    LearnerStore::Result result;
    result.file = file;
    QFile in(file);
    if (!in.exists()) {
        result.status = LearnerStore::Status::New;
        return result;
    }
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        result.status = LearnerStore::Status::Unreadable;
        result.message = QStringLiteral("Nie można odczytać pliku postępów %1: %2.")
                             .arg(shown(file), vexilo::systemErrorText(errno ? errno : EIO));
        return result;
    }
    const QByteArray data = in.readAll();
    const ProgressReading reading = readProgress(data);
    switch (reading.status) {
    case ProgressStatus::Read:
        result.status = LearnerStore::Status::Read;
        result.progress = reading.progress;
        return result;
    case ProgressStatus::Damaged:
        result.status = LearnerStore::Status::Damaged;
        result.message = QStringLiteral("Plik postępów %1 jest uszkodzony: %2.");
        break;
    case ProgressStatus::Foreign:
        result.status = LearnerStore::Status::Foreign;
        // The reason says no more than this.
        result.message = QStringLiteral("Plik %1 nie jest plikiem postępów.%2");
        break;
    case ProgressStatus::Newer:
        result.status = LearnerStore::Status::Newer;
        result.message = QStringLiteral("Pliku postępów %1 nie można odczytać: %2.");
        break;
    }
    result.message = result.message.arg(
        shown(file), reading.status == ProgressStatus::Foreign ? QString() : reading.problem);
    return result;
}

// Writes data to file whole; the reason in Polish when it could not.
QString writeWhole(const QString& file, const QByteArray& data) {
    QSaveFile out(file);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return vexilo::systemErrorText(errno ? errno : EIO);
    errno = 0;
    if (out.write(data) != data.size()) {
        const int error = errno;
        out.cancelWriting();
        return vexilo::systemErrorText(error ? error : EIO);
    }
    errno = 0;
    if (!out.commit())
        return vexilo::systemErrorText(errno ? errno : EIO);
    return {};
}

// Why a file's lock could not be taken, in Polish. QLockFile tells a lock
// held by another from one that cannot be made, but not why it cannot: a
// lock file that cannot be written is, in practice, a full disk.
QString lockFailure(const QLockFile& lock, const QString& folder) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("plik jest zajęty przez inne okno programu");
    case QLockFile::PermissionError:
        return vexilo::systemErrorText(EACCES);
    default:
        break;
    }
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < 4096)
        return vexilo::systemErrorText(ENOSPC);
    return QStringLiteral("nie można założyć blokady pliku");
}

} // namespace

LearnerStore::LearnerStore(QString folder)
    : m_folder(std::move(folder)) {}

QString LearnerStore::userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vexilo/postepy");
}

LearnerStore LearnerStore::forUser() {
    return LearnerStore(userFolder());
}

QString LearnerStore::normalisedName(const QString& name) {
    return name.normalized(QString::NormalizationForm_C).trimmed();
}

QString LearnerStore::fileFor(const QString& learner) const {
    const QString name = normalisedName(learner);
    const QString base =
        QDir(m_folder).filePath(readablePart(name) + QLatin1Char('-') + hashPart(name));
    for (int n = 1;; ++n) {
        const QString file = n == 1 ? base + Suffix : base + QStringLiteral("-%1").arg(n) + Suffix;
        const Result present = readFile(file);
        if (present.status != Status::Read || normalisedName(present.progress.learner) == name)
            return file;
    }
}

QStringList LearnerStore::learners() const {
    QStringList names;
    const QDir dir(m_folder);
    for (const QString& entry :
         dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name)) {
        const Result result = readFile(dir.filePath(entry));
        if (result.status == Status::Read && !names.contains(result.progress.learner))
            names.append(result.progress.learner);
    }
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QString LearnerStore::lastLearner() const {
    QFile in(QDir(m_folder).filePath(LastLearnerFile));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return normalisedName(QString::fromUtf8(in.readAll()));
}

bool LearnerStore::setLastLearner(const QString& learner) const {
    if (!QDir().mkpath(m_folder))
        return false;
    return writeWhole(QDir(m_folder).filePath(LastLearnerFile),
                      normalisedName(learner).toUtf8() + '\n')
        .isEmpty();
}

LearnerStore::Result LearnerStore::load(const QString& learner) const {
    Result result = readFile(fileFor(learner));
    if (result.status == Status::New)
        result.progress.learner = normalisedName(learner);
    return result;
}

template <typename Change>
LearnerStore::Result LearnerStore::update(const QString& learner, Change change) const {
    const QString name = normalisedName(learner);
    const auto failed = [&](const QString& file, const QString& reason) {
        Result result;
        result.status = Status::Failed;
        result.file = file;
        result.message = QStringLiteral("Nie udało się zapisać postępów w pliku %1: %2.")
                             .arg(shown(file), reason);
        return result;
    };
    errno = 0;
    if (!QDir().mkpath(m_folder))
        return failed(m_folder, vexilo::systemErrorText(errno ? errno : EACCES));
    const QString file = fileFor(name);
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWait))
        return failed(file, lockFailure(lock, m_folder));
    Result result = readFile(file);
    if (!result.ok())
        return result;
    if (result.status == Status::New)
        result.progress.learner = name;
    change(result.progress);
    const QString reason = writeWhole(file, writeProgress(result.progress));
    if (!reason.isEmpty())
        return failed(file, reason);
    result.status = Status::Read;
    return result;
}

LearnerStore::Result LearnerStore::recordAnswer(const QString& learner, const Answer& answer,
                                                QDate today, Counting counting) const {
    return update(learner, [&](Progress& progress) {
        learnflag::recordAnswer(progress, answer, today, counting);
    });
}

LearnerStore::Result LearnerStore::recordSeries(const QString& learner,
                                                const SeriesRecord& series) const {
    return update(learner, [&](Progress& progress) { progress.series.append(series); });
}

LearnerStore::Result LearnerStore::startAfresh(const QString& learner) const {
    const QString name = normalisedName(learner);
    const QString file = fileFor(name);
    Result result;
    result.file = file;
    result.progress.learner = name;
    result.status = Status::New;
    if (!QFileInfo::exists(file))
        return result;
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWait)) {
        result.status = Status::Failed;
        result.message =
            QStringLiteral("Nie udało się odłożyć pliku postępów %1: plik jest zajęty przez "
                           "inne okno programu.")
                .arg(shown(file));
        return result;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".odlozony-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".odlozony-%1-%2").arg(stamp).arg(n);
    errno = 0;
    if (!QFile::rename(file, aside)) {
        result.status = Status::Failed;
        result.message = QStringLiteral("Nie udało się odłożyć pliku postępów %1: %2.")
                             .arg(shown(file), vexilo::systemErrorText(errno ? errno : EACCES));
        return result;
    }
    result.message =
        QStringLiteral("Dotychczasowy plik postępów odłożono jako %1.").arg(shown(aside));
    return result;
}

} // namespace learnflag
