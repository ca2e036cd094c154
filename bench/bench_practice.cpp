// How long learnflag's series window takes from "Dalej" (Enter) to the next
// question painted, on Qt's offscreen platform with the generated flag
// pictures: the pictures it shows were made while the answer before was
// read, so what is left must fit in one frame (16.7 ms at 60 Hz).
//
//   practice/next_question   next() on the series window (to a question or a
//                            new flag shown), then its paint;
//                            the answer before it (written to the learner's
//                            file) is not timed

#include "flagpictures.h"
#include "learnerstore.h"
#include "likeness.h"
#include "picturefolder.h"
#include "platform.h"
#include "randomsource.h"
#include "runbenchmarks.h"
#include "serieswindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void nextQuestion(benchmark::State& state) {
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError("no temporary folder for the learner's file");
        return;
    }
    const learnflag::FlagPictures pictures(vexilo::PictureFolder(QStringLiteral(VEXILO_DATA_DIR)));
    const learnflag::Likeness likeness = learnflag::Likeness::fromPictures(pictures);
    const learnflag::LearnerStore store(folder.path());
    learnflag::SeriesWindow window(pictures, likeness, store,
                                   std::make_unique<vexilo::StdRandomSource>());
    // A learner of their own for each series, so that every series has
    // flags to show and ask.
    int learners = 0;
    const auto startSeries = [&] {
        window.start(store.load(QStringLiteral("Ala %1").arg(++learners)).progress,
                     learnflag::MaxSeriesLength);
    };
    startSeries();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the series window did not show");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        while (window.showingNew())
            window.next();
        if (window.atEnd() || window.series().stepsAhead().isEmpty()) {
            startSeries();
            while (window.showingNew())
                window.next();
        }
        window.answer(window.series().questionNumber() % 4);
        // What the window does while the answer is read.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.next();
        window.repaint();
    }
}

} // namespace

BENCHMARK(nextQuestion)->Name("practice/next_question")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vexilo::initPlatform(app);
    return bench::runBenchmarks(argc, argv);
}
