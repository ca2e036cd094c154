#include "series.h"

#include "flagcatalogue.h"
#include "flagpictures.h"
#include "likeness.h"

#include <algorithm>

namespace learnflag {

namespace {

// A shuffle by the injected source, so that tests know the ties' order.
void shuffle(QList<int>& places, vexilo::RandomSource& random) {
    for (qsizetype i = places.size() - 1; i > 0; --i)
        places.swapItemsAt(i, random.below(int(i) + 1));
}

} // namespace

QList<int> newFlagsToBringIn(const Progress& progress, int count) {
    QList<int> places;
    for (const ChartGroup& group : ChartGroups) {
        for (int k = group.first; k <= group.last && places.size() < count; ++k) {
            if (progress.box(k) == NewBox)
                places.append(k);
        }
    }
    return places;
}

QList<int> planSeries(const Progress& progress, QDate today, int length,
                      vexilo::RandomSource& random, int lastAsked) {
    QList<int> known;
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        if (progress.box(k) != NewBox)
            known.append(k);
    }
    shuffle(known, random);

    QList<int> plan;
    // 1. Due, the longest overdue first, the lower box first.
    QList<int> due;
    for (int k : std::as_const(known)) {
        if (isDue(progress.flag(k), today))
            due.append(k);
    }
    std::stable_sort(due.begin(), due.end(), [&](int a, int b) {
        const FlagProgress fa = progress.flag(a);
        const FlagProgress fb = progress.flag(b);
        const QDate da = effectiveDue(fa, today);
        const QDate db = effectiveDue(fb, today);
        if (da != db)
            return da < db;
        return fa.box < fb.box;
    });
    plan = due.mid(0, length);

    // 2. New flags.
    if (plan.size() < length)
        plan += newFlagsToBringIn(progress, std::min<int>(NewFlagsPerSeries, length - plan.size()));

    // 3. The lowest boxes, then over again.
    QList<int> rest;
    for (int k : std::as_const(known)) {
        if (!plan.contains(k))
            rest.append(k);
    }
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
        const FlagProgress fa = progress.flag(a);
        const FlagProgress fb = progress.flag(b);
        if (fa.box != fb.box)
            return fa.box < fb.box;
        return effectiveDue(fa, today) < effectiveDue(fb, today);
    });
    for (int k : std::as_const(rest)) {
        if (plan.size() >= length)
            break;
        plan.append(k);
    }
    const QList<int> round = plan;
    qsizetype next = 0;
    while (plan.size() < length && !round.isEmpty()) {
        // The next flag of the round that is not the last one asked.
        qsizetype tried = 0;
        while (tried < round.size() && round[next % round.size()] == plan.last()) {
            ++next;
            ++tried;
        }
        if (tried == round.size())
            break; // one flag only: never so (see planSeries())
        plan.append(round[next % round.size()]);
        ++next;
    }
    if (lastAsked != 0 && plan.size() > 1 && plan.first() == lastAsked) {
        // Moved to the first place whose neighbours are other flags.
        plan.removeFirst();
        for (qsizetype i = 1; i <= plan.size(); ++i) {
            if (plan[i - 1] != lastAsked && (i == plan.size() || plan[i] != lastAsked)) {
                plan.insert(i, lastAsked);
                return plan;
            }
        }
        plan.prepend(lastAsked); // the only flag there is to ask
    }
    return plan;
}

Question makeQuestion(int asked, const Progress& progress, const Likeness& likeness,
                      vexilo::RandomSource& random) {
    Question question;
    question.kind = random.below(2) == 0 ? Question::Kind::PictureAsked : Question::Kind::NameAsked;
    question.asked = asked;
    const std::array<int, 3> wrong = wrongChoices(asked, progress, likeness, random);
    question.rightIndex = random.below(4);
    int w = 0;
    for (int i = 0; i < 4; ++i)
        question.choices[i] = i == question.rightIndex ? asked : wrong[w++];
    return question;
}

QList<Question> makeSeries(const Progress& progress, QDate today, int length,
                           const Likeness& likeness, vexilo::RandomSource& random, int lastAsked) {
    QList<Question> questions;
    for (int k : planSeries(progress, today, length, random, lastAsked))
        questions.append(makeQuestion(k, progress, likeness, random));
    return questions;
}

} // namespace learnflag
