/*
 * Applies the box rules to a learner's answers and answers questions about the progress held.
 * recordAnswer() changes the progress, asking isDue() whether a flag may move up; isDue() relies
 * on effectiveDue(), and both take their days from intervalOfBox(). Flags are stored by name, so
 * places pass through flagName() on the way in and placeOfFlag() on the way back.
 */
#include "progress.h"

#include "flagcatalogue.h"

#include <algorithm>

namespace learnflag {

int intervalOfBox(int box) {
    // Clamping keeps the index within the table; NewBox gets the interval of box 1.
    return BoxIntervals[std::clamp(box, FirstBox, TopBox) - 1];
}

FlagProgress Progress::flag(int k) const {
    return flags.value(flagName(k));
}

int Progress::box(int k) const {
    const auto it = flags.constFind(flagName(k));
    return it == flags.cend() ? NewBox : it->box;
}

qint64 Progress::answers() const {
    qint64 sum = 0;
    for (const FlagProgress& flag : flags)
        sum += flag.answers();
    return sum;
}

QDate Progress::lastPractice() const {
    QDate last;
    const auto later = [&last](QDate date) {
        if (date.isValid() && (!last.isValid() || date > last))
            last = date;
    };
    for (const SeriesRecord& record : series)
        later(record.date);
    // Works back from the due day: a flag in box 3 due on the 10th gives the 7th.
    if (series.isEmpty()) {
        for (const FlagProgress& flag : flags) {
            if (flag.box != NewBox && flag.due.isValid())
                later(flag.due.addDays(-intervalOfBox(flag.box)));
        }
    }
    return last;
}

QString flagName(int k) {
    return vexilo::entryByNameIndex(k).displayName();
}

int placeOfFlag(const QString& name) {
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        if (flagName(k) == name)
            return k;
    }
    return 0;
}

namespace {

void count(int& counter) {
    if (counter < MaxCount)
        ++counter;
}

} // namespace

void recordAnswer(Progress& progress, const Answer& answer, QDate today, Counting counting) {
    // Creates the entry when the flag has none yet.
    FlagProgress& flag = progress.flags[flagName(answer.asked)];
    if (answer.right()) {
        count(flag.right);
        // Must be worked out before the box and the day change below.
        const bool due = flag.box == NewBox || isDue(flag, today);
        if (due && counting == Counting::Levels) {
            // A new flag counts as in box 1; box 5 is as high as it goes.
            flag.box = std::clamp(flag.box, FirstBox, TopBox - 1) + 1;
            flag.due = today.addDays(intervalOfBox(flag.box));
        }
    } else {
        count(flag.wrong);
        flag.box = FirstBox;
        flag.due = today.addDays(intervalOfBox(FirstBox));
        count(flag.confusions[flagName(answer.answered)]);
    }
}

QDate effectiveDue(const FlagProgress& flag, QDate today) {
    if (flag.box == NewBox)
        return {};
    // A due day further off than one interval is cut back: in box 3 on the 1st, a due day of the
    // 20th is read as the 4th. The stored day is not changed.
    const QDate latest = today.addDays(intervalOfBox(flag.box));
    if (!flag.due.isValid() || flag.due > latest)
        return latest;
    return flag.due;
}

bool isDue(const FlagProgress& flag, QDate today) {
    // The box is tested first, as a new flag has no day to compare.
    return flag.box != NewBox && effectiveDue(flag, today) <= today;
}

QList<Confusion> confusionsOf(const Progress& progress) {
    QList<Confusion> list;
    for (auto flag = progress.flags.cbegin(); flag != progress.flags.cend(); ++flag) {
        for (auto taken = flag->confusions.cbegin(); taken != flag->confusions.cend(); ++taken) {
            // A file may hold a confusion with a count of 0.
            if (taken.value() > 0)
                list.append({flag.key(), taken.key(), taken.value()});
        }
    }
    // Names that are none of the 32 go after them all.
    const auto order = [](const QString& name) {
        const int k = placeOfFlag(name);
        // placeOfFlag() gives 0 for an unknown name, which would otherwise sort first.
        return k == 0 ? vexilo::FlagCount + 1 : k;
    };
    std::stable_sort(list.begin(), list.end(), [&](const Confusion& a, const Confusion& b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (order(a.shown) != order(b.shown))
            return order(a.shown) < order(b.shown);
        return order(a.taken) < order(b.taken);
    });
    return list;
}

} // namespace learnflag
