#pragma once

#include "progress.h"
#include "randomsource.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>

#include <array>
#include <functional>
#include <optional>

namespace learnflag {

class Likeness;

// A series of practice: which flags it asks, in what order, the questions
// made of them, the answers and the levels they move.

// The due flags a series asks at most (a learner's choice).
inline constexpr int DefaultSeriesLength = 20;
inline constexpr int MinSeriesLength = 1;
inline constexpr int MaxSeriesLength = 100;
// New flags brought in by one series at most.
inline constexpr int NewFlagsPerSeries = 4;
// The intake rule: new flags come in only while the learner keeps up, that
// is while fewer than MaxWaitingInFirstBox flags wait in box 1 and the
// latest series had at most MaxWrongPercent % wrong answers.
inline constexpr int MaxWaitingInFirstBox = 3;
inline constexpr int MaxWrongPercent = 25;
// A flag answered wrong comes back this many questions on (or at the end
// of the series, when fewer are left), at most MaxComebacks times a series.
inline constexpr int ComebackGap = 3;
inline constexpr int MaxComebacks = 2;
// The questions of a series of extra practice, which asks the weakest
// flags and never moves a level up.
inline constexpr int ExtraPracticeLength = 10;

// The new flags a series may bring in: the places of the first count flags
// not in progress, group by group (the numeral pennants, the substitutes,
// the special flags) in chart order.
QList<int> newFlagsToBringIn(const Progress& progress, int count = NewFlagsPerSeries);
// Whether the learner keeps up, so that new flags may come in (above).
bool mayBringInNewFlags(const Progress& progress);
// The flags due on day today, the longest overdue first (ties: the lower
// box first, then chart order).
QList<int> dueFlags(const Progress& progress, QDate today);
// The weakest flags the learner has been asked: the lowest box first, then
// the larger share of wrong answers, then chart order.
QList<int> weakestFlags(const Progress& progress);
// The earliest day after today on which a flag is due; invalid when the
// learner knows no flag.
QDate nextDueDay(const Progress& progress, QDate today);

// A question: a picture and four names (PictureAsked), or a name and four
// pictures (NameAsked).
struct Question {
    enum class Kind { PictureAsked, NameAsked };
    Kind kind = Kind::PictureAsked;
    int asked = 0;                // the flag asked, a chart place
    std::array<int, 4> choices{}; // four distinct places, one of them asked
    int rightIndex = 0;           // the asked flag's index in choices

    friend bool operator==(const Question&, const Question&) = default;
};

// The question for a flag: its kind drawn at random, the three wrong
// choices drawn from wrongChoices() (likeness.h), and the right one put at
// a place drawn at random among the four.
Question makeQuestion(int asked, const Progress& progress, const Likeness& likeness,
                      vexilo::RandomSource& random);

// What a series came to: the answers, the new flags it brought in, the
// flags that moved up or down a box, the pairs confused in it, and when
// the next flags are due.
struct SeriesSummary {
    int asked = 0;
    int right = 0;
    // Places with their box before the series and after it.
    struct Move {
        int place = 0;
        int from = 0;
        int to = 0;

        friend bool operator==(const Move&, const Move&) = default;
    };
    QList<Move> brought; // new flags, into their first box
    QList<Move> up;
    QList<Move> down;
    // The pairs confused in this series, the most frequent first.
    QList<Confusion> confusions;
    // The flags still due today (a series cut short, or answered wrong
    // and due again), and the earliest later day a flag is due with how
    // many are due then.
    int dueToday = 0;
    QDate nextDue;
    int dueThen = 0;
    // Whether the next series may bring in new flags, and whether any are
    // left to bring in.
    bool intakeOpen = false;
    bool newLeft = false;
};

// One series, without widgets: what it shows next, the answers given, the
// levels moved, and its end. Its order: the due flags (the longest overdue
// first, as many as the length allows, their order mixed), then the new
// flags the intake rule lets in, each first shown with its name and asked
// a little later; then it stops. A flag answered wrong comes back
// ComebackGap questions on. A series that finds nothing due and may bring
// in nothing new is empty: its summary tells when the next flags are due.
// A series of extra practice asks the weakest flags and never moves a
// level up.
class PracticeSeries {
public:
    enum class Mode { Levels, ExtraPractice };
    struct Step {
        enum class Kind { ShowNew, Ask };
        Kind kind = Kind::Ask;
        int place = 0;

        friend bool operator==(const Step&, const Step&) = default;
    };

    // today tells the day of each answer; the likeness and the random
    // source must outlive the series. The flag asked last before the series
    // (lastAsked, 0 for none) is not its first.
    PracticeSeries(const Progress& progress, std::function<QDate()> today, int length,
                   const Likeness& likeness, vexilo::RandomSource& random, Mode mode = Mode::Levels,
                   int lastAsked = 0);

    Mode mode() const { return m_mode; }
    const Progress& progress() const { return m_progress; }
    // The steps still to come after the one on show, and the one on show.
    const QList<Step>& stepsAhead() const { return m_ahead; }
    bool atEnd() const { return m_ended || !m_step; }
    Step step() const { return m_step.value_or(Step{}); }
    // The question on show (a step of kind Ask).
    const Question& question() const { return m_question; }
    bool answered() const { return m_answered; }
    // The question's number (1-based) and the questions of the series as
    // now planned (a flag answered wrong adds one).
    int questionNumber() const { return m_asked + (m_step && m_step->kind == Step::Kind::Ask); }
    int questionCount() const;
    int right() const { return m_right; }
    int answers() const { return m_answers; }

    // Answers the question on show with choice index (0..3); the answer as
    // counted, for the learner's file, or none when there was nothing to
    // answer.
    std::optional<Answer> answer(int index);
    // The progress as the learner's file now holds it (with the answers of
    // other windows too), after an answer was written.
    void setProgress(const Progress& progress) { m_progress = progress; }
    // Goes on: to the next step, or to the end.
    void next();
    // Ends the series where it is.
    void end() { m_ended = true; }

    // The series as far as it went.
    SeriesSummary summary() const;

private:
    void take();

    Mode m_mode;
    std::function<QDate()> m_today;
    const Likeness& m_likeness;
    vexilo::RandomSource& m_random;
    Progress m_before;
    Progress m_progress;
    QList<Step> m_ahead;
    std::optional<Step> m_step;
    Question m_question;
    bool m_answered = false;
    bool m_ended = false;
    int m_asked = 0; // questions on show before this one
    int m_answers = 0;
    int m_right = 0;
    QList<int> m_seen; // places shown or asked, in order
    QMap<int, int> m_comebacks;
    QMap<QPair<int, int>, int> m_confused;
};

} // namespace learnflag
