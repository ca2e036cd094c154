#pragma once

#include "progress.h"
#include "progressfile.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace learnflag {

// Where the learners' progress lives: one file for each learner in a
// folder, by default $XDG_DATA_HOME/vexilo/postepy/
// (~/.local/share/vexilo/postepy/).
//
// Any name a person types is a learner's name (Polish letters, blanks, a
// slash, a dot, a very long name); it is trimmed of blanks at its ends and
// must not be empty. The file's name is made from it: the name's letters
// and digits, the rest as dashes, shortened, and a hash of the whole name,
// so "Ala Kowalska" is "Ala-Kowalska-<16 hex digits>.json". The name
// itself is kept in the file, and a file that holds another learner is
// never taken for this one: two names never share a file.
//
// Every answer is written at once and whole: the file is locked against
// other windows practising for the same learner, read again, the answer
// applied to what it holds, written aside and put in place (QSaveFile).
// A file that cannot be read as this learner's progress (damaged, not
// ours, of a newer version) is never written over; the learner can only
// start afresh by asking, which sets the old file aside under a new name.
//
// Only the folder's own regular files are read or written: a link, a
// folder, a FIFO or a device where a learner's file, its lock or
// ostatni-uczen.txt goes is named and left alone. A lock that no window
// holds any more (one killed, empty or not) is taken over at once.
class LearnerStore {
public:
    explicit LearnerStore(QString folder);
    // The store of the user: $XDG_DATA_HOME/vexilo/postepy.
    static LearnerStore forUser();
    static QString userFolder();

    const QString& folder() const { return m_folder; }

    // How long a write waits for another window holding the learner's
    // file, in milliseconds: 10 seconds unless told otherwise. A window
    // sets 0 and tries again later on Status::Busy, so that it never
    // freezes.
    void setLockWait(int milliseconds) { m_lockWait = milliseconds; }

    // A name as the store keeps it: control characters (a tab, a line
    // break) as blanks, trimmed, in Unicode's composed form.
    static QString normalisedName(const QString& name);
    // The file of a learner (an absolute path), whether it exists or not.
    // Looks into the folder: a file of that name holding another learner
    // makes it the next one ("...-2.json").
    QString fileFor(const QString& learner) const;

    // The learners whose files are in the folder, in alphabetical order
    // (Polish collation); files that cannot be read are left out.
    QStringList learners() const;
    // The learner who practised last, or empty; and setting it (false when
    // it could not be written).
    QString lastLearner() const;
    bool setLastLearner(const QString& learner) const;

    enum class Status {
        Read,    // the file read
        New,     // no file yet: empty progress
        Damaged, // see ProgressStatus
        Foreign,
        Newer,
        Unreadable, // the file could not be read at all (permissions, ...)
        NotAFile,   // a link, a folder, a FIFO, a device in the file's place
        Failed,     // a file could not be written (recordAnswer() & co.)
        Busy,       // another window holds the file's lock: nothing written
    };
    struct Result {
        Status status = Status::Read;
        Progress progress; // Read, New: the progress, as now in the file
        QString file;
        // Anything but Read and New: what happened, in Polish, naming the
        // file; what the window shows.
        QString message;
        // Of the bytes the file held as it was read (Read, Damaged, Foreign,
        // Newer): what startAfresh() is given to set aside.
        QByteArray digest;

        bool ok() const { return status == Status::Read || status == Status::New; }
    };

    // Reads a learner's progress.
    Result load(const QString& learner) const;
    // Records an answer given on day today: locked, read again, applied,
    // written whole. On success the result holds the progress as written
    // (with the answers of other windows too).
    Result recordAnswer(const QString& learner, const Answer& answer, QDate today,
                        Counting counting = Counting::Levels) const;
    // Records a series ended (by its last question or by the learner),
    // the same way.
    Result recordSeries(const QString& learner, const SeriesRecord& series) const;
    // Starts afresh: sets the learner's present file aside under a new name
    // (said in the message) and leaves the learner with no file. seen is
    // the digest of the file as the learner was told of it (load()): under
    // the file's lock it is checked again, and a file that changed
    // meanwhile is not set aside. Status New on success (also when another
    // window has set it aside already, said in the message); Read, with
    // the progress, when another window has written a healthy file since;
    // Failed when it could not be set aside or had changed otherwise.
    Result startAfresh(const QString& learner, const QByteArray& seen) const;

private:
    template <typename Change> Result update(const QString& learner, Change change) const;

    QString m_folder;
    int m_lockWait = 10000;
};

} // namespace learnflag
