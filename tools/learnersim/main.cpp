// learnersim: a learner practising Powtórki over some weeks, day by day,
// with the clock and the random source injected: two series on weekdays,
// none at the weekend, 80 to 90 % of the answers right (more for the flags
// in higher boxes). It prints what the series came to: the day every flag
// was brought in, the day the first flag reached box 5, how many questions
// asked a flag before it was due, and how varied the choices were.
//
//   learnersim [--days N] [--seed S] [--pictures FOLDER] [--trace]

#include "flagcatalogue.h"
#include "flagpictures.h"
#include "likeness.h"
#include "picturefolder.h"
#include "progress.h"
#include "series.h"

#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <random>

using namespace learnflag;

namespace {

// The chance of a right answer: a flag just shown, or in box b.
double chanceOfRight(int box) {
    // The clamp lets an index run from 0 to TopBox, so the table needs TopBox + 1 entries. A box
    // outside that range takes the nearest end's chance.
    static constexpr double ByBox[] = {0.85, 0.78, 0.82, 0.86, 0.89, 0.92};
    return ByBox[std::clamp(box, 0, TopBox)];
}

} // namespace

// One Progress runs through the whole simulation: each series starts from it and hands back its
// updated copy, while counters beside it gather the figures printed at the end.
int main(int argc, char** argv) {
    // Must come before the QGuiApplication below, which picks its platform plugin as it is
    // constructed; offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    QGuiApplication app(argc, argv);
    int days = 21;
    unsigned seed = 1;
    QString pictures = QStringLiteral(VEXILO_DATA_DIR);
    bool trace = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option that ends the line without its value is skipped, as are unknown arguments.
        // Text that is not a number turns into 0, so such a --days simulates nothing.
        if (args[i] == QLatin1String("--days") && i + 1 < args.size())
            days = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else if (args[i] == QLatin1String("--pictures") && i + 1 < args.size())
            pictures = args[++i];
        else if (args[i] == QLatin1String("--trace"))
            trace = true;
    }
    QTextStream out(stdout);
    const FlagPictures flagPictures{vexilo::PictureFolder(pictures)};
    const Likeness likeness = Likeness::fromPictures(flagPictures);

    vexilo::SeededRandomSource random(seed);
    // The learner draws from an engine of its own, so its answers use up no numbers from the
    // source that the series draws on. Both derive from the one seed, so a seed fixes both
    // streams.
    std::mt19937 learner(seed * 7919u + 1);
    std::uniform_real_distribution<double> chance(0, 1);

    // A fixed start instead of the real date keeps runs repeatable. The default 21 days hold 15
    // weekdays, so 30 series.
    const QDate first(2027, 1, 4); // a Monday
    QDate today = first;
    Progress progress;
    progress.learner = QStringLiteral("Symulowany uczeń");

    int questions = 0, right = 0, notDue = 0, comebacks = 0, series = 0, empty = 0;
    int allInDay = -1, topDay = -1;
    QMap<int, QMap<QList<int>, int>> sets; // flag: its sets of wrong choices
    QMap<int, int> asked;

    for (int day = 0; day < days; ++day) {
        today = first.addDays(day);
        // Qt counts Monday as 1, so 6 and 7 are the weekend. Progress stays as it is on those
        // days, so skipping the checks below loses nothing.
        if (today.dayOfWeek() >= 6)
            continue;
        for (int run = 0; run < 2; ++run) {
            PracticeSeries practice(
                progress, [&today] { return today; }, DefaultSeriesLength, likeness, random);
            ++series;
            // At its end before the first step, the series had nothing to show or ask.
            if (practice.atEnd())
                ++empty;
            QSet<int> askedHere;
            int answered = 0, rightHere = 0;
            while (!practice.atEnd()) {
                const PracticeSeries::Step step = practice.step();
                if (step.kind == PracticeSeries::Step::Kind::ShowNew) {
                    practice.next();
                    continue;
                }
                const Question& q = practice.question();
                // Copied before answer() is called, so the due test and the chance of a right
                // answer both use the flag's state as the question found it.
                const FlagProgress flag = practice.progress().flag(q.asked);
                const bool again = askedHere.contains(q.asked);
                // A repeat within the series counts only as a comeback, even if the flag is not
                // due, and a new flag is never counted as early.
                if (again)
                    ++comebacks;
                else if (flag.box != NewBox && !isDue(flag, today))
                    ++notDue;
                askedHere.insert(q.asked);
                QList<int> wrong;
                for (int c : q.choices)
                    if (c != q.asked)
                        wrong.append(c);
                // Sorted so that the order on screen does not matter: with flag 7 asked, choices
                // 12, 7, 3, 20 and 20, 3, 7, 12 both give the key 3, 12, 20.
                std::sort(wrong.begin(), wrong.end());
                ++sets[q.asked][wrong];
                ++asked[q.asked];
                const bool isRight = chance(learner) < chanceOfRight(flag.box);
                // A wrong answer moves 1 to 3 places on from the right one, modulo the four
                // choices, so it never lands on it: from index 2, draws 0, 1, 2 give 3, 0, 1.
                const int index =
                    isRight ? q.rightIndex : (q.rightIndex + 1 + int(learner() % 3)) % 4;
                practice.answer(index);
                ++questions;
                ++answered;
                right += isRight;
                rightHere += isRight;
                practice.next();
            }
            // Take the result back before adding the record, or this assignment would overwrite
            // it. A series without answers leaves no record.
            progress = practice.progress();
            if (answered > 0)
                progress.series.append({today, answered, rightHere, {}});
            if (trace) {
                QList<int> boxes(TopBox + 1, 0);
                for (int k = 1; k <= vexilo::FlagCount; ++k)
                    ++boxes[progress.box(k)];
                out << today.toString(Qt::ISODate) << " series " << run + 1 << ": " << answered
                    << " questions, " << rightHere << " right; boxes new..5:";
                for (int n : boxes)
                    out << ' ' << n;
                out << '\n';
            }
        }
        bool allIn = true, top = false;
        for (int k = 1; k <= vexilo::FlagCount; ++k) {
            allIn = allIn && progress.box(k) != NewBox;
            top = top || progress.box(k) == TopBox;
        }
        // Only the first such day is kept. Days count from 1 and include weekends, so the second
        // Monday is day 8.
        if (allIn && allInDay < 0)
            allInDay = day + 1;
        if (top && topDay < 0)
            topDay = day + 1;
    }

    // For each flag asked, how many different sets it had and how often its commonest came up: one
    // set four times and another once give 2 and 4.
    QList<int> distinct, largest;
    for (auto it = sets.cbegin(); it != sets.cend(); ++it) {
        distinct.append(int(it->size()));
        int most = 0;
        for (int n : *it)
            most = std::max(most, n);
        largest.append(most);
    }
    // Sorting puts the minimum first, the maximum last and the median at size / 2; for an even
    // count that is the upper middle value, the 17th of 32.
    std::sort(distinct.begin(), distinct.end());
    std::sort(largest.begin(), largest.end());
    QList<int> boxes(TopBox + 1, 0);
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        ++boxes[progress.box(k)];

    const auto share = [](int part, int whole) {
        return whole == 0 ? QStringLiteral("-") : QString::number(100.0 * part / whole, 'f', 1);
    };
    out << "days: " << days << " from " << first.toString(Qt::ISODate)
        << " (two series on weekdays), seed " << seed << '\n';
    out << "series: " << series << ", of them empty (nothing due, no new flag): " << empty << '\n';
    out << "questions: " << questions << ", right: " << share(right, questions) << " %\n";
    out << "all 32 flags brought in on day: "
        << (allInDay < 0 ? QStringLiteral("never") : QString::number(allInDay)) << '\n';
    out << "first flag in box 5 on day: "
        << (topDay < 0 ? QStringLiteral("never") : QString::number(topDay)) << '\n';
    out << "questions on a flag not yet due (not counting a missed flag asked again in its "
           "series): "
        << notDue << " (" << share(notDue, questions) << " %)\n";
    out << "a missed flag asked again in its series: " << comebacks << " ("
        << share(comebacks, questions) << " %)\n";
    // The three lists have one entry per flag asked, so this one test keeps first() and last() off
    // empty lists. Flags never asked are absent, so the minimum is at least 1.
    if (!distinct.isEmpty()) {
        out << "distinct sets of wrong choices per flag: min " << distinct.first() << ", median "
            << distinct[distinct.size() / 2] << ", max " << distinct.last() << '\n';
        out << "the most repeated set of a flag, times: median " << largest[largest.size() / 2]
            << ", max " << largest.last() << '\n';
        QList<int> times = asked.values();
        std::sort(times.begin(), times.end());
        out << "times a flag was asked: min " << times.first() << ", median "
            << times[times.size() / 2] << ", max " << times.last() << '\n';
    }
    out << "boxes at the end, new..5:";
    for (int n : boxes)
        out << ' ' << n;
    out << '\n';
    return 0;
}
