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
class LearnerStore {
public:
    explicit LearnerStore(QString folder);
    // The store of the user: $XDG_DATA_HOME/vexilo/postepy.
    static LearnerStore forUser();
    static QString userFolder();

    const QString& folder() const { return m_folder; }

    // A name as the store keeps it: trimmed, in Unicode's composed form.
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
        Failed,     // a file could not be written (recordAnswer() & co.)
    };
    struct Result {
        Status status = Status::Read;
        Progress progress; // Read, New: the progress, as now in the file
        QString file;
        // Anything but Read and New: what happened, in Polish, naming the
        // file; what the window shows.
        QString message;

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
    // (said in the message) and leaves the learner with no file. Status New
    // on success, Failed when it could not be set aside.
    Result startAfresh(const QString& learner) const;

private:
    template <typename Change> Result update(const QString& learner, Change change) const;

    QString m_folder;
};

} // namespace learnflag
