/*
 * Plans a practice series and runs it one step at a time. The constructor queues the steps in
 * m_ahead and take() moves the first of them to m_step; answer() then records the choice in
 * m_progress and may queue the same flag again, and next() goes on to the following step. The
 * planning functions read only the Progress they are given, so summary() can use them again on the
 * progress as it stands after the answers. m_before keeps the progress from the start for that
 * comparison.
 */
#include "series.h"

#include "flagcatalogue.h"
#include "flagpictures.h"
#include "likeness.h"

#include <algorithm>

namespace learnflag {

namespace {

// A shuffle by the injected source, so that tests know the order.
void shuffle(QList<int>& places, vexilo::RandomSource& random) {
    // Each place is swapped with one at or before it, itself included, so an item may stay where
    // it is. A list of none or one draws no random number.
    for (qsizetype i = places.size() - 1; i > 0; --i)
        places.swapItemsAt(i, random.below(int(i) + 1));
}

// In rising chart place and without duplicates; the stable sorts below rely on this order for
// their ties.
QList<int> knownFlags(const Progress& progress) {
    QList<int> known;
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        if (progress.box(k) != NewBox)
            known.append(k);
    }
    return known;
}

} // namespace

QList<int> newFlagsToBringIn(const Progress& progress, int count) {
    QList<int> places;
    for (const ChartGroup& group : ChartGroups) {
        // The size is tested for every flag, so once count is reached the later groups add
        // nothing; a count of 0 gives an empty list.
        for (int k = group.first; k <= group.last && places.size() < count; ++k) {
            if (progress.box(k) == NewBox)
                places.append(k);
        }
    }
    return places;
}

bool mayBringInNewFlags(const Progress& progress) {
    int waiting = 0;
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        waiting += progress.box(k) == FirstBox;
    if (waiting >= MaxWaitingInFirstBox)
        return false;
    if (progress.series.isEmpty())
        return true;
    const SeriesRecord& latest = progress.series.constLast();
    // Multiplied out, so that no rounding blurs the limit: 5 wrong of 20 gives 500 <= 500 and
    // passes, 6 wrong of 20 gives 600 and does not.
    return qint64(latest.asked - latest.right) * 100 <= qint64(MaxWrongPercent) * latest.asked;
}

QList<int> dueFlags(const Progress& progress, QDate today) {
    QList<int> due;
    for (int k : knownFlags(progress)) {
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
    return due;
}

QList<int> weakestFlags(const Progress& progress) {
    QList<int> known = knownFlags(progress);
    // Within a box the shares are compared by cross products, without division: 1 wrong of 2
    // against 2 wrong of 5 gives 5 > 4, so the first flag goes first. The factor of at least 1
    // keeps a flag without answers from turning the other flag's product into 0.
    std::stable_sort(known.begin(), known.end(), [&](int a, int b) {
        const FlagProgress fa = progress.flag(a);
        const FlagProgress fb = progress.flag(b);
        if (fa.box != fb.box)
            return fa.box < fb.box;
        // The larger share of wrong answers first: wa / na > wb / nb.
        return qint64(fa.wrong) * std::max<qint64>(1, fb.answers()) >
               qint64(fb.wrong) * std::max<qint64>(1, fa.answers());
    });
    return known;
}

QDate nextDueDay(const Progress& progress, QDate today) {
    // Stays invalid until a day later than today is found, so also when all the known flags are
    // due today or earlier.
    QDate next;
    for (int k : knownFlags(progress)) {
        const QDate due = effectiveDue(progress.flag(k), today);
        if (due > today && (!next.isValid() || due < next))
            next = due;
    }
    return next;
}

Question makeQuestion(int asked, const Progress& progress, const Likeness& likeness,
                      vexilo::RandomSource& random) {
    Question question;
    // The kind, the wrong choices and the right index are drawn in this order; another order would
    // give other questions from the same random sequence.
    question.kind = random.below(2) == 0 ? Question::Kind::PictureAsked : Question::Kind::NameAsked;
    question.asked = asked;
    const std::array<int, 3> wrong = wrongChoices(asked, progress, likeness, random);
    question.rightIndex = random.below(4);
    // Counts the wrong choices used: with rightIndex 2 the choices are wrong[0], wrong[1], asked,
    // wrong[2].
    int w = 0;
    for (int i = 0; i < 4; ++i)
        question.choices[i] = i == question.rightIndex ? asked : wrong[w++];
    return question;
}

PracticeSeries::PracticeSeries(const Progress& progress, std::function<QDate()> today, int length,
                               const Likeness& likeness, vexilo::RandomSource& random, Mode mode,
                               int lastAsked)
    : m_mode(mode)
    , m_today(std::move(today))
    , m_likeness(likeness)
    , m_random(random)
    , m_before(progress)
    , m_progress(progress) {
    length = std::clamp(length, MinSeriesLength, MaxSeriesLength);
    const QDate day = m_today();
    // Cut to the length before the shuffle, so that the flags left out are the last in the order
    // of urgency or weakness and not random ones.
    QList<int> asked =
        (mode == Mode::Levels ? dueFlags(progress, day) : weakestFlags(progress)).mid(0, length);
    shuffle(asked, random);
    // The places are distinct, so the second one surely differs from lastAsked. A single flag has
    // nothing to swap with and stays first.
    if (lastAsked != 0 && asked.size() > 1 && asked.first() == lastAsked)
        asked.swapItemsAt(0, 1);
    for (int k : std::as_const(asked))
        m_ahead.append({Step::Kind::Ask, k});

    // New flags get only the room the due ones leave: with length 20 and 18 flags due, at most 2
    // come in.
    if (mode == Mode::Levels && mayBringInNewFlags(progress)) {
        // Each new flag shown, then asked after the next one is shown.
        const QList<int> brought =
            newFlagsToBringIn(progress, std::min<int>(NewFlagsPerSeries, length - asked.size()));
        // For new flags A, B, C the steps are: show A, show B, ask A, show C, ask B, ask C. A
        // single new flag is asked right after it is shown.
        for (qsizetype i = 0; i < brought.size(); ++i) {
            m_ahead.append({Step::Kind::ShowNew, brought[i]});
            if (i > 0)
                m_ahead.append({Step::Kind::Ask, brought[i - 1]});
        }
        if (!brought.isEmpty())
            m_ahead.append({Step::Kind::Ask, brought.constLast()});
    }
    take();
}

int PracticeSeries::questionCount() const {
    // On the third of five questions this is 2 + 1 + 2 = 5; steps that only show a flag are not
    // counted.
    return questionNumber() +
           int(std::count_if(m_ahead.cbegin(), m_ahead.cend(),
                             [](const Step& s) { return s.kind == Step::Kind::Ask; }));
}

void PracticeSeries::take() {
    m_answered = false;
    if (m_ended || m_ahead.isEmpty()) {
        m_step.reset();
        return;
    }
    m_step = m_ahead.takeFirst();
    if (!m_seen.contains(m_step->place))
        m_seen.append(m_step->place);
    // Made now, from the progress as it is: a confusion made earlier in
    // the series is among the candidates already.
    if (m_step->kind == Step::Kind::Ask)
        m_question = makeQuestion(m_step->place, m_progress, m_likeness, m_random);
}

std::optional<Answer> PracticeSeries::answer(int index) {
    // atEnd() comes first because m_step may be empty. The m_answered test makes a second answer
    // to the same question count for nothing.
    if (atEnd() || m_answered || m_step->kind != Step::Kind::Ask || index < 0 || index > 3)
        return std::nullopt;
    const Answer given{m_question.asked, m_question.choices.at(std::size_t(index))};
    m_answered = true;
    ++m_answers;
    recordAnswer(m_progress, given, m_today(),
                 m_mode == Mode::Levels ? Counting::Levels : Counting::ExtraPractice);
    if (given.right()) {
        ++m_right;
    } else {
        ++m_confused[{given.asked, given.answered}];
        // A flag that is still to be asked later in the series gets no extra question and uses up
        // none of its comebacks.
        const bool ahead = std::any_of(m_ahead.cbegin(), m_ahead.cend(), [&](const Step& s) {
            return s.kind == Step::Kind::Ask && s.place == given.asked;
        });
        if (!ahead && m_comebacks.value(given.asked) < MaxComebacks) {
            ++m_comebacks[given.asked];
            // Index 2 leaves two steps before it, so the flag returns as the third step from here;
            // a step that shows a new flag counts as one of them.
            m_ahead.insert(std::min<qsizetype>(ComebackGap - 1, m_ahead.size()),
                           {Step::Kind::Ask, given.asked});
        }
    }
    return given;
}

void PracticeSeries::next() {
    // A question can't be skipped: it must be answered before the series goes on. A step that
    // shows a new flag needs no answer.
    if (atEnd() || (m_step->kind == Step::Kind::Ask && !m_answered))
        return;
    if (m_step->kind == Step::Kind::Ask)
        ++m_asked;
    take();
}

SeriesSummary PracticeSeries::summary() const {
    SeriesSummary summary;
    summary.asked = m_answers;
    summary.right = m_right;
    // A new flag that was shown but never answered is still in NewBox and falls into none of the
    // three lists.
    for (int place : m_seen) {
        const int from = m_before.box(place);
        const int to = m_progress.box(place);
        if (from == NewBox && to != NewBox)
            summary.brought.append({place, from, to});
        else if (from != NewBox && to > from)
            summary.up.append({place, from, to});
        else if (to < from)
            summary.down.append({place, from, to});
    }
    for (auto i = m_confused.cbegin(); i != m_confused.cend(); ++i)
        summary.confusions.append({flagName(i.key().first), flagName(i.key().second), i.value()});
    // The map runs by asked and then answered place, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(summary.confusions.begin(), summary.confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    const QDate today = m_today();
    summary.dueToday = int(dueFlags(m_progress, today).size());
    summary.nextDue = nextDueDay(m_progress, today);
    for (int k : knownFlags(m_progress))
        summary.dueThen += effectiveDue(m_progress.flag(k), today) == summary.nextDue;
    // The intake rule looks at the latest series, so this one is added to a copy first. Without
    // answers it is left out: 0 wrong of 0 would pass the rule and hide the result of the series
    // before.
    Progress after = m_progress;
    if (m_answers > 0)
        after.series.append({today, m_answers, m_right, {}});
    summary.intakeOpen = mayBringInNewFlags(after);
    summary.newLeft = !newFlagsToBringIn(m_progress, 1).isEmpty();
    return summary;
}

} // namespace learnflag
