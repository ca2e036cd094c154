/*
 * Keeps the learners' progress as JSON files in one folder, finding a learner's file by the name
 * stored inside it and changing it only under a lock file beside it. Reading goes through
 * readFile(), which turns each outcome of readProgressFile() into a Status and a Polish message.
 * Recording an answer or a series goes through update(): find the file, take its lock, read it
 * again, change it, write it whole. Setting a file aside and renaming a learner follow the same
 * order, and go on only if the file still has the digest the caller saw. The store holds no
 * progress between calls; the folder is the only shared state.
 */
#include "learnerstore.h"

#include "abandonedlock.h"
#include "systemerror.h"
#include "systemfile.h"
#include "wholefile.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>

namespace learnflag {

namespace {

// The readable part of a file's name: at most this many characters of the
// learner's name.
constexpr int ReadablePartLength = 40;
// The largest ostatni-uczen.txt read: a name of some thousand characters.
constexpr qint64 MaxLastLearnerSize = 64 * 1024;
// A lock file younger than this may be one another window has just made
// and not yet taken hold of: it is not taken for abandoned.
constexpr qint64 FreshLockAge = 200;
// It ends in .txt, so the *.json listing in jsonFiles() does not take it for a learner's file.
const QString LastLearnerFile = QStringLiteral("ostatni-uczen.txt");
const QString Suffix = QStringLiteral(".json");

// Runs of other characters become one dash, and only once a further letter or digit follows, so
// the part neither starts nor ends with a dash: "/Ala  K." gives "Ala-K". Half of a surrogate pair
// counts as such a character, so a pair is not split when the name is cut short.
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
    // A name with no letter or digit in it, such as "?!", still needs a readable part; the hash
    // then tells such names apart.
    return part.isEmpty() ? QStringLiteral("uczen") : part;
}

// 16 hex digits are the first 8 bytes of the SHA-256. The name must have gone through
// normalisedName() first, since any difference in its bytes gives another file. Changing this, or
// readablePart(), makes existing files be found only by the slower search through the folder in
// fileFor().
QString hashPart(const QString& name) {
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Reads a file as progress. status New when there is no file.
LearnerStore::Result readFile(const QString& file) {
    using Status = LearnerStore::Status;
    LearnerStore::Result result;
    result.file = file;
    ProgressFileReading reading = readProgressFile(file, false);
    // Taken before the status is looked at, so that a file that is there but does not hold usable
    // progress can still be matched against its digest in setAside().
    result.digest = reading.digest;
    switch (reading.status) {
    case ProgressFileReading::Status::Read:
        result.status = Status::Read;
        result.progress = std::move(reading.progress);
        return result;
    case ProgressFileReading::Status::Missing:
        result.status = Status::New;
        return result;
    case ProgressFileReading::Status::Damaged:
        result.status = Status::Damaged;
        result.message = QStringLiteral("Plik postępów %1 jest uszkodzony: %2.");
        break;
    case ProgressFileReading::Status::Foreign:
        result.status = Status::Foreign;
        // The reason says no more than this.
        result.message = QStringLiteral("Plik %1 nie jest plikiem postępów.%2");
        break;
    case ProgressFileReading::Status::Newer:
        result.status = Status::Newer;
        // What helps is the newer program, not a fresh start: said first.
        result.message = QStringLiteral("Pliku postępów %1 nie można odczytać: %2. Potrzebna "
                                        "jest nowsza wersja learnflag; zainstaluj ją, a "
                                        "postępy zapisane w tym pliku będą dalej liczone.");
        break;
    case ProgressFileReading::Status::NotRegular:
        result.status = Status::NotAFile;
        result.message =
            QStringLiteral("Pliku postępów %1 nie można odczytać: %2. Zostawiono go bez zmian.");
        break;
    case ProgressFileReading::Status::Failed:
        result.status = Status::Unreadable;
        result.message = QStringLiteral("Nie można odczytać pliku postępów %1: %2.");
        break;
    }
    // Both values go in with one arg() call, so a %2 that happens to stand in the file's path is
    // not replaced by the reason. The message for Foreign ends in %2 only to give the empty second
    // value a place.
    result.message = result.message.arg(
        shown(file),
        reading.status == ProgressFileReading::Status::Foreign ? QString() : reading.problem);
    return result;
}

// QSaveFile writes beside the file, "<file>.XXXXXX", and puts that in place;
// a window killed meanwhile leaves it. Removed while the file's lock is held.
void removeLeftovers(const QString& file) {
    // The order matters: without the lock, the file removed could be the one another window is
    // writing at that moment.
    const QFileInfo info(file);
    const QString name = info.fileName();
    static const QRegularExpression tail(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir dir = info.dir();
    for (const QString& entry : dir.entryList({name + QStringLiteral(".??????")},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(entry);
        // The six question marks also match punctuation, so the pattern narrows them to letters
        // and digits. "x.json.aB3dE9" goes, while "x.json.a-b_c1" stays, and so does
        // "x.json.lock", whose ending has only four characters.
        if (tail.match(entry.mid(name.size())).hasMatch() &&
            vexilo::nonRegularKind(path, vexilo::Links::Refuse).isEmpty())
            QFile::remove(path);
    }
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
    // Neither a held lock nor missing rights: fewer than 4096 bytes left on the disk is reported
    // as a full disk, anything else with a general text.
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < 4096)
        return vexilo::systemErrorText(ENOSPC);
    return QStringLiteral("nie można założyć blokady pliku");
}

// Takes the lock of a learner's file, waiting up to wait milliseconds for
// another window that holds it. Empty on success; else the reason, in
// Polish, and *busy when another window holds it still.
QString takeLock(QLockFile& lock, const QString& lockFile, const QString& folder, int wait,
                 bool* busy) {
    *busy = false;
    // Qt's stale-lock time would take a lock held longer than it away from
    // a live window; whether a lock is abandoned is told by its flock().
    lock.setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (int round = 0;; ++round) {
        // Asked again in each round, because what stands at the lock's path can change while
        // waiting.
        const QString kind = vexilo::nonRegularKind(lockFile, vexilo::Links::Refuse);
        if (!kind.isEmpty())
            return QStringLiteral("w miejscu blokady %1 jest %2, nie plik")
                .arg(shown(lockFile), kind);
        // tryLock(0) does not wait; the loop does the waiting, so that each round can also check
        // for an abandoned lock.
        if (lock.tryLock(0))
            return {};
        if (lock.error() != QLockFile::LockFailedError)
            return lockFailure(lock, folder);
        // Once an abandoned lock is removed the next try follows at once, without a pause and
        // without looking at the waiting time. So even with a wait of 0 a lock left by a killed
        // window does not make the file look busy.
        if (removeAbandonedLock(lockFile, FreshLockAge))
            continue;
        // Checked after a try, so a wait of 0 still makes one attempt.
        if (waited.elapsed() >= wait) {
            *busy = true;
            return lockFailure(lock, folder);
        }
        // The first ten pauses are 2 ms, enough for a short write by another window; later ones
        // are 20 ms, so that a long wait does not keep the processor busy.
        QThread::msleep(round < 10 ? 2 : 20);
    }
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

// Composing makes "ó" typed as one character or as "o" with an accent the same name, and so the
// same hash and file. Trimming comes last, so that control characters at the ends, by then blanks,
// go too. Blanks inside the name and its capitals are kept.
QString LearnerStore::normalisedName(const QString& name) {
    QString normalised = name.normalized(QString::NormalizationForm_C);
    for (QChar& c : normalised) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            c = QLatin1Char(' ');
    }
    return normalised.trimmed();
}

// Looser than normalisedName(): runs of blanks count as one and case is ignored, so "ALA  K" and
// "ala k" have the same key. rename() uses it to refuse names a reader would take for the same;
// files are still told apart by normalisedName().
QString LearnerStore::nameKey(const QString& name) {
    return normalisedName(name).simplified().toCaseFolded();
}

// Tries "<base>.json", "<base>-2.json" and so on, passing over files that hold another learner, as
// happens after rename(), which keeps the file's name. The first place without readable progress
// ends the search. That place may hold a damaged file, which is returned as it is, so that load()
// reports the damage instead of beginning a new file beside it.
QString LearnerStore::fileFor(const QString& learner) const {
    const QString name = normalisedName(learner);
    const QString base =
        QDir(m_folder).filePath(readablePart(name) + QLatin1Char('-') + hashPart(name));
    QString free;
    for (int n = 1;; ++n) {
        const QString file = n == 1 ? base + Suffix : base + QStringLiteral("-%1").arg(n) + Suffix;
        const Result present = readFile(file);
        if (present.status == Status::Read && normalisedName(present.progress.learner) == name)
            return file;
        if (present.status != Status::Read) {
            free = file;
            break;
        }
    }
    // Not in a file of its own name: a file copied in under another name.
    const QDir dir(m_folder);
    // This reads the folder's files one after another, so it is the slow path, taken for a new
    // learner, a renamed one or a copied file. It must come before free is returned, or a renamed
    // learner would seem to have no progress.
    for (const QString& entry : jsonFiles()) {
        const QString file = dir.filePath(entry);
        const Result present = readFile(file);
        if (present.status == Status::Read && normalisedName(present.progress.learner) == name)
            return file;
    }
    return free;
}

// QDir::System lets FIFOs and devices through, so that they are reported and not silently passed
// over; symbolic links are left out. Names of locks, leftovers and files set aside do not end in
// .json and so do not match. Sorting by name makes the same file win each time when two hold one
// learner.
QStringList LearnerStore::jsonFiles() const {
    return QDir(m_folder).entryList({QStringLiteral("*.json")},
                                    QDir::Files | QDir::System | QDir::NoSymLinks, QDir::Name);
}

// Readable files come first, one entry for each learner, sorted by name; the others follow in the
// order of their file names, with an empty learner and a message.
QList<LearnerStore::Entry> LearnerStore::entries() const {
    QList<Entry> learners;
    QList<Entry> unreadable;
    const QDir dir(m_folder);
    for (const QString& name : jsonFiles()) {
        const Result result = readFile(dir.filePath(name));
        Entry entry{result.status == Status::Read ? result.progress.learner : QString(),
                    result.file, result.status, result.message, result.digest};
        if (result.status == Status::New)
            continue; // gone meanwhile
        if (result.status != Status::Read) {
            unreadable.append(entry);
            continue;
        }
        // Two files can hold the same learner when one is a copy; the later one is dropped from
        // the list.
        const bool listed = std::any_of(learners.cbegin(), learners.cend(), [&](const Entry& e) {
            return normalisedName(e.learner) == normalisedName(entry.learner);
        });
        if (!listed) {
            // The file listed must be the one load() and update() would use, which need not be the
            // one met first in the folder.
            entry.file = fileFor(entry.learner);
            learners.append(entry);
        }
    }
    // Plain comparison by character code would put "Ł" after "Z"; Polish collation puts it right
    // after "L".
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    std::sort(learners.begin(), learners.end(), [&](const Entry& a, const Entry& b) {
        return collator.compare(a.learner, b.learner) < 0;
    });
    return learners + unreadable;
}

QStringList LearnerStore::learners() const {
    QStringList names;
    for (const Entry& entry : entries()) {
        if (entry.status == Status::Read)
            names.append(entry.learner);
    }
    return names;
}

// Any failure to read, a missing file or one over the size limit included, counts as no last
// learner. The line break setLastLearner() adds is removed by normalisedName().
QString LearnerStore::lastLearner() const {
    const vexilo::WholeFile read = vexilo::readWholeFile(QDir(m_folder).filePath(LastLearnerFile),
                                                         MaxLastLearnerSize, vexilo::Links::Refuse);
    if (read.status != vexilo::WholeFile::Status::Read)
        return {};
    return normalisedName(QString::fromUtf8(read.data));
}

bool LearnerStore::setLastLearner(const QString& learner) const {
    if (!QDir().mkpath(m_folder))
        return false;
    // writeWholeFile() gives the reason for a failure, so an empty string means success.
    return vexilo::writeWholeFile(QDir(m_folder).filePath(LastLearnerFile),
                                  normalisedName(learner).toUtf8() + '\n', vexilo::Links::Refuse)
        .isEmpty();
}

// Tells beforehand, without making the folder, whether writing could work; an empty result means
// no problem was found. An error code of 0 is shown as missing rights.
QString LearnerStore::writeProblem() const {
    const auto problem = [this](int error) {
        return QStringLiteral("W folderze %1 nie można zapisać postępów: %2.")
            .arg(shown(m_folder), vexilo::systemErrorText(error ? error : EACCES));
    };
    // The nearest folder there is: the store's own, or the one it would be
    // made in.
    QString existing = QFileInfo(m_folder).absoluteFilePath();
    // Climbs towards the root until a folder is found: with "/a/b/c" wanted and only "/a" present,
    // "/a" is tested. Something that exists but is no folder stops the climb, since nothing can be
    // made beneath it; isSymLink() is asked too because exists() is false for a link that leads
    // nowhere.
    while (!QFileInfo(existing).isDir()) {
        const QFileInfo info(existing);
        if (info.exists() || info.isSymLink())
            return problem(ENOTDIR);
        const QString up = info.absolutePath();
        // The root is its own parent; without this check the loop would not end.
        if (up == existing)
            return problem(ENOENT);
        existing = up;
    }
    if (const int error = vexilo::folderWriteError(existing))
        return problem(error);
    return {};
}

// Takes no lock, so another window may write right after; update() therefore reads the file again
// for itself.
LearnerStore::Result LearnerStore::load(const QString& learner) const {
    Result result = readFile(fileFor(learner));
    if (result.status == Status::New)
        result.progress.learner = normalisedName(learner);
    return result;
}

// change gets the progress just read under the lock and alters it in place. It is called at most
// once, and not at all when the lock or the reading fails.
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
    // mkpath() returns only true or false, so errno is cleared first: a value left by an earlier
    // call would otherwise be shown as the reason.
    errno = 0;
    if (!QDir().mkpath(m_folder))
        return failed(m_folder, vexilo::systemErrorText(errno ? errno : EACCES));
    const QString file = fileFor(name);
    // The lock's name comes from the file's, so windows practising for different learners do not
    // wait for each other. It is released when lock goes out of scope, on each way out of the
    // function.
    QLockFile lock(file + QStringLiteral(".lock"));
    bool busy = false;
    const QString locked = takeLock(lock, lock.fileName(), m_folder, m_lockWait, &busy);
    if (!locked.isEmpty()) {
        Result result = failed(file, locked);
        if (busy)
            result.status = Status::Busy;
        return result;
    }
    Result result = readFile(file);
    // A damaged, foreign or newer file leaves here, before anything is written, and so keeps its
    // content.
    if (!result.ok())
        return result;
    if (result.status == Status::New)
        result.progress.learner = name;
    change(result.progress);
    removeLeftovers(file);
    const QByteArray data = writeProgress(result.progress);
    const QString reason = vexilo::writeWholeFile(file, data, vexilo::Links::Refuse);
    if (!reason.isEmpty())
        return failed(file, reason);
    // The digest from the reading belongs to the old bytes; the caller needs that of the new ones.
    // The status may still be New from the reading, and becomes Read now that there is a file.
    result.digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    result.status = Status::Read;
    return result;
}

LearnerStore::Result LearnerStore::recordAnswer(const QString& learner, const Answer& answer,
                                                QDate today, Counting counting,
                                                const SeriesRecord* series) const {
    // The answer and the series it ends go into one update, so no other window can see or save the
    // one without the other. With series null only the answer is recorded. The learnflag:: prefix
    // is needed because the method of the same name hides the free function.
    return update(learner, [&](Progress& progress) {
        learnflag::recordAnswer(progress, answer, today, counting);
        if (series)
            learnflag::recordSeries(progress, *series);
    });
}

LearnerStore::Result LearnerStore::recordSeries(const QString& learner,
                                                const SeriesRecord& series) const {
    return update(learner, [&](Progress& progress) { learnflag::recordSeries(progress, series); });
}

LearnerStore::Result LearnerStore::startAfresh(const QString& learner,
                                               const QByteArray& seen) const {
    const QString name = normalisedName(learner);
    Result result = setAside(fileFor(name), seen);
    if (result.status == Status::New)
        result.progress.learner = name;
    return result;
}

// Expects seen to be the digest from an earlier reading. The result starts as New and keeps that
// status if the file is moved away or is already gone.
LearnerStore::Result LearnerStore::setAside(const QString& file, const QByteArray& seen) const {
    Result result;
    result.file = file;
    result.status = Status::New;
    const auto failed = [&](const QString& reason) {
        result.status = Status::Failed;
        result.message =
            QStringLiteral("Nie udało się odłożyć pliku postępów %1: %2.").arg(shown(file), reason);
        return result;
    };
    // Checked before the lock is made, so that no lock file appears in a folder that is not the
    // store's. The paths are compared as text, without resolving links.
    if (QFileInfo(file).absolutePath() != QFileInfo(m_folder).absoluteFilePath())
        return failed(QStringLiteral("plik nie leży w folderze postępów"));
    QLockFile lock(file + QStringLiteral(".lock"));
    bool busy = false;
    const QString locked = takeLock(lock, lock.fileName(), m_folder, m_lockWait, &busy);
    if (!locked.isEmpty())
        return failed(locked);
    // Decided under the lock: the file is still the one the learner was
    // told of, or nothing is set aside.
    const Result present = readFile(file);
    switch (present.status) {
    case Status::New:
        result.message = QStringLiteral("Plik postępów %1 odłożyło już inne okno programu; "
                                        "zaczynasz od nowa.")
                             .arg(shown(file));
        return result;
    case Status::Read:
        // A healthy file is moved only if it is exactly the one the caller saw. With any other
        // digest its progress is handed back, so that the learner can go on with it.
        if (present.digest == seen)
            break; // a learner removed
        result = present;
        result.message = QStringLiteral("Inne okno programu zapisało już w pliku %1 nowe "
                                        "postępy; niczego nie odłożono.")
                             .arg(shown(file));
        return result;
    case Status::NotAFile:
    case Status::Unreadable:
        result.status = Status::Failed;
        result.message = present.message;
        return result;
    // Damaged, Foreign and Newer come here, and must still pass the digest check below.
    default:
        break;
    }
    if (present.digest != seen)
        return failed(
            QStringLiteral("plik zmienił się, odkąd go sprawdzono; niczego nie odłożono"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".odlozony-") + stamp;
    // The stamp counts whole seconds, so a second file set aside within the same second gets "-2",
    // the next "-3". Links are tested as well, since on POSIX rename() silently replaces whatever
    // has the target's name.
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = file + QStringLiteral(".odlozony-%1-%2").arg(stamp).arg(n);
    errno = 0;
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0)
        return failed(vexilo::systemErrorText(errno ? errno : EACCES));
    result.message =
        QStringLiteral("Dotychczasowy plik postępów odłożono jako %1.").arg(shown(aside));
    return result;
}

// Only the name inside the file changes; the file keeps its own name. The learner is afterwards
// found by the search in fileFor(), and anyone new with the old name gets the next free number,
// such as "...-2.json".
LearnerStore::Result LearnerStore::rename(const QString& learner, const QString& newName,
                                          const QByteArray& seen) const {
    const QString name = normalisedName(learner);
    const QString renamed = normalisedName(newName);
    const QString file = fileFor(name);
    Result result;
    result.file = file;
    const auto refused = [&](const QString& reason) {
        result.status = Status::Failed;
        result.message = QStringLiteral("Nie zmieniono imienia: %1.").arg(reason);
        return result;
    };
    if (renamed.simplified().isEmpty())
        return refused(QStringLiteral("imię nie może być puste"));
    // With equal keys only case or blanks differ, so "ala" can become "Ala" without being refused
    // as a name already on the list.
    if (nameKey(renamed) != nameKey(name)) {
        for (const Entry& entry : entries()) {
            if (entry.status == Status::Read && nameKey(entry.learner) == nameKey(renamed))
                return refused(QStringLiteral("uczeń %1 już jest na liście").arg(entry.learner));
        }
    }
    QLockFile lock(file + QStringLiteral(".lock"));
    bool busy = false;
    const QString locked = takeLock(lock, lock.fileName(), m_folder, m_lockWait, &busy);
    if (!locked.isEmpty()) {
        result = refused(locked);
        if (busy)
            result.status = Status::Busy;
        return result;
    }
    // Read under the lock, for the progress that is written back must be the latest. A file that
    // is gone is refused and not made anew, because renaming must not create an empty learner.
    result = readFile(file);
    if (result.status == Status::New)
        return refused(QStringLiteral("pliku ucznia %1 już nie ma").arg(name));
    if (!result.ok())
        return result;
    // If another window has saved an answer since the caller looked, the rename is refused and the
    // file stays as it is.
    if (result.digest != seen)
        return refused(QStringLiteral("plik %1 zmienił się, odkąd go sprawdzono").arg(shown(file)));
    result.progress.learner = renamed;
    removeLeftovers(file);
    const QByteArray data = writeProgress(result.progress);
    const QString reason = vexilo::writeWholeFile(file, data, vexilo::Links::Refuse);
    if (!reason.isEmpty())
        return refused(reason);
    result.digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    result.status = Status::Read;
    return result;
}

} // namespace learnflag
