#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace learnflag {

// A learner's progress: for each flag its Leitner box, the day it is next
// due and what the learner answered when it was asked, and the series
// practised. Flags are named as the chart names them ("1 (ONE)",
// "CODE or ANSWER", FlagEntry::displayName()); a flag the progress does not
// hold is new to the learner.

// The boxes: a flag the learner has never been asked is in no box (0). A
// level is a flag remembered over days: a flag moves up one box only when
// it is answered right on or after the day it is due, and a new flag counts
// as in box 1 and due at once; answered right before it is due, it keeps
// its box and its day; answered wrong, whenever it was asked, it goes back
// to box 1. Since every interval is a day or more, no flag moves up twice
// in a day, and box 5 is reached at the earliest on the eleventh day after
// the first right answer (days 0, 1, 4 and 11).
inline constexpr int NewBox = 0;
inline constexpr int FirstBox = 1;
inline constexpr int TopBox = 5;

// The one table of intervals: the days from the answer that leaves a flag
// in box b to the day it is due again, at index b - 1. A flag answered
// wrong is asked again later in the same series, and is due the next day.
inline constexpr std::array<int, TopBox> BoxIntervals = {1, 1, 3, 7, 14};

// The most a count in a learner's progress holds (right and wrong answers
// of a flag, its confusions, a series' questions): a million answers to one
// flag is more than a learner gives in a lifetime. A count stops there, and
// a file with a larger one is damaged. Sums of counts are 64-bit.
inline constexpr int MaxCount = 1000000;

// The interval of box b, 1..TopBox.
int intervalOfBox(int box);

struct FlagProgress {
    int box = NewBox;
    QDate due;
    int right = 0;
    int wrong = 0;
    // The answers that named another flag when this one was asked, by the
    // name of the flag taken for it.
    QMap<QString, int> confusions;
    // The keys of the flag's entry in the file that this version does not
    // know, written back as they were.
    QJsonObject unknownKeys;

    qint64 answers() const { return qint64(right) + wrong; }
    friend bool operator==(const FlagProgress&, const FlagProgress&) = default;
};

// A series practised: the day, the questions answered and the right ones.
struct SeriesRecord {
    QDate date;
    int asked = 0;
    int right = 0;
    QJsonObject unknownKeys;

    friend bool operator==(const SeriesRecord&, const SeriesRecord&) = default;
};

struct Progress {
    QString learner;
    // Keyed by the chart's names. A name that is not one of the 32 (a file
    // edited by hand) is kept and written back, and never asked.
    QMap<QString, FlagProgress> flags;
    QList<SeriesRecord> series;
    QJsonObject unknownKeys;

    // Place k's (1..32) progress; a new flag's when it has none.
    FlagProgress flag(int k) const;
    // Place k's box; NewBox for a new flag.
    int box(int k) const;
    // The answers given, right and wrong, over all flags.
    qint64 answers() const;
    // The last day the learner practised: the latest series' day. Without
    // a series (a window that ended before its first series did), the day
    // of the latest answer, which a flag's due day less its box's interval
    // gives. Invalid when the learner has answered nothing.
    QDate lastPractice() const;

    friend bool operator==(const Progress&, const Progress&) = default;
};

// The chart's name of place k (1..32), and the place of a name (0 when it
// names none of the 32).
QString flagName(int k);
int placeOfFlag(const QString& name);

// One answer: the flag asked and the flag the learner named (the same
// place when the answer was right).
struct Answer {
    int asked = 0;
    int answered = 0;

    bool right() const { return asked == answered; }
};

// How an answer counts: towards the levels, or as extra practice, which
// never moves a flag up.
enum class Counting { Levels, ExtraPractice };

// Applies an answer given on day today: a right answer to a flag that is
// due (or new) moves it up one box and makes it due after its new box's
// interval; a right answer before the flag is due, or in extra practice,
// changes only the count of right answers; a wrong one sends the flag back
// to box 1, due the next day, and counts the flag taken for it among its
// confusions.
void recordAnswer(Progress& progress, const Answer& answer, QDate today,
                  Counting counting = Counting::Levels);

// The day a flag in progress is due, as seen on day today: its due day,
// but never further from today than its box's interval, so that a clock
// set back to an earlier day does not keep a flag away for longer than
// its box says. Invalid for a new flag.
QDate effectiveDue(const FlagProgress& flag, QDate today);
// Whether a flag in a box is due on day today.
bool isDue(const FlagProgress& flag, QDate today);

// A confusion of a learner: the flag shown, the flag taken for it, how
// often.
struct Confusion {
    QString shown;
    QString taken;
    int count = 0;

    friend bool operator==(const Confusion&, const Confusion&) = default;
};

// The learner's confusions, the most frequent first, then in chart order
// of the flag shown and of the flag taken.
QList<Confusion> confusionsOf(const Progress& progress);

} // namespace learnflag
