#pragma once

#include "progress.h"
#include "randomsource.h"

#include <QDate>
#include <QList>

#include <array>

namespace learnflag {

class Likeness;

// A series of practice: which flags it asks, in what order, and the
// questions made of them.

inline constexpr int DefaultSeriesLength = 20;
inline constexpr int MinSeriesLength = 1;
inline constexpr int MaxSeriesLength = 100;
// New flags brought in by one series at most.
inline constexpr int NewFlagsPerSeries = 4;

// The flags (chart places, 1..32) a series of length questions asks, in
// their order:
//  1. the flags that are due, the longest overdue first (ties: the lower
//     box first, then at random);
//  2. new flags, NewFlagsPerSeries at most, group by group (the numeral
//     pennants first, then the substitutes, then the special flags), in
//     chart order within a group;
//  3. the flags of the lowest boxes among those the learner has been
//     asked (the earliest due first among equal boxes), then these again
//     as long as questions are left.
// No flag twice in a row, nor first the flag asked last before the series
// (lastAsked, 0 for none), which then comes at the next place it may.
// Always length flags: with two flags or more to ask there is always
// another one, and a series of two questions or more has two (a new one,
// when only one is known).
QList<int> planSeries(const Progress& progress, QDate today, int length,
                      vexilo::RandomSource& random, int lastAsked = 0);

// The new flags a series may bring in: the places of the first
// NewFlagsPerSeries flags not in progress, group by group in chart order.
QList<int> newFlagsToBringIn(const Progress& progress, int count = NewFlagsPerSeries);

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
// choices from wrongChoices() (likeness.h), and the right one put at a
// place drawn at random among the four.
Question makeQuestion(int asked, const Progress& progress, const Likeness& likeness,
                      vexilo::RandomSource& random);

// A whole series: planSeries() made into questions.
QList<Question> makeSeries(const Progress& progress, QDate today, int length,
                           const Likeness& likeness, vexilo::RandomSource& random,
                           int lastAsked = 0);

} // namespace learnflag
