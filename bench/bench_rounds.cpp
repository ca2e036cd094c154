// How long a new round takes in each program's real main window on Qt's
// offscreen platform, with the generated flag pictures, each beside its
// floor: reading and decoding the same picture files and nothing else.
//
//   findflag/round_setup        startRound() on findflag's MainWindow:
//                               the draws, the name, nine loads into the
//                               picture boxes (each stretched to its box),
//                               then their paint
//   findflag/round_setup_floor  loadPictureFile on the same nine files
//   nameflag/new_round          startRound() on nameflag's MainWindow: the draw,
//                               the load into its picture box (stretched to it),
//                               then its paint
//   nameflag/new_round_floor    loadPictureFile on the same file

#include "findflag/mainwindow.h"
#include "nameflag/mainwindow.h"
#include "picturefolder.h"
#include "pictureloader.h"
#include "platform.h"
#include "randomsource.h"
#include "runbenchmarks.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int RecordedRounds = 64;

// Plays recorded draws over and over, so that the rounds measured and
// their floor see the same files.
class ReplayRandom final : public vexilo::RandomSource {
public:
    explicit ReplayRandom(std::vector<int> draws)
        : m_draws(std::move(draws)) {}
    int below(int n) override {
        const int value = m_draws[m_next];
        m_next = (m_next + 1) % m_draws.size();
        if (value >= n)
            std::abort();
        return value;
    }
    void reseed() override {}
    // Back to the first recorded round.
    void rewind() { m_next = 0; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
};

// Draws from a fixed seed and writes down what it drew.
class RecordingRandom final : public vexilo::RandomSource {
public:
    int below(int n) override {
        const int value = std::uniform_int_distribution<int>(0, n - 1)(m_engine);
        draws.push_back(value);
        return value;
    }
    void reseed() override {}
    std::vector<int> draws;

private:
    std::mt19937 m_engine{20240607};
};

// The rounds of findflag that the benchmarks replay: their draws, and the
// files each round loads in the order it loads them.
struct FindFlagScript {
    explicit FindFlagScript(const vexilo::PictureFolder& folder) {
        RecordingRandom random;
        findflag::FindRounds rounds(random);
        for (int r = 0; r < RecordedRounds; ++r) {
            files.emplace_back();
            rounds.startRound();
            for (int k = 1; k <= findflag::PlaceCount; ++k)
                files.back().push_back(folder.fileFor(rounds.pictureFor(k)));
        }
        draws = random.draws;
    }

    std::vector<int> draws;
    std::vector<std::vector<QString>> files;
};

// The same for nameflag: one draw and one file a round.
struct NameFlagScript {
    explicit NameFlagScript(const vexilo::PictureFolder& folder) {
        RecordingRandom random;
        nameflag::NameRounds rounds(random);
        for (int r = 0; r < RecordedRounds; ++r)
            files.push_back(folder.fileFor(rounds.drawFlag().picturePath()));
        draws = random.draws;
    }
    std::vector<int> draws;
    std::vector<QString> files;
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: memory that the process takes afresh from the
// system costs a fault for every page first touched.
struct FaultCounter {
    explicit FaultCounter(benchmark::State& state)
        : m_state(state)
        , m_start(minorFaults()) {}
    ~FaultCounter() {
        m_state.counters["faults"] =
            benchmark::Counter(double(minorFaults() - m_start), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long m_start;
};

vexilo::PictureFolder pictureFolder() {
    return vexilo::PictureFolder(QStringLiteral(VEXILO_DATA_DIR));
}

// Shows a main window as the program's start does and lets its first round
// be painted.
bool start(QWidget& window) {
    window.show();
    window.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&window);
    QCoreApplication::processEvents();
    return active;
}

// New rounds, one after another, in a program's main window shown as the
// program shows it, with the draws of the script replayed.
template <typename Window, typename Script, typename NewRound>
void roundsInWindow(benchmark::State& state, NewRound newRound) {
    const vexilo::PictureFolder folder = pictureFolder();
    const Script script(folder);
    ReplayRandom random(script.draws);
    Window window(random, folder);
    if (!start(window)) {
        state.SkipWithError("the main window did not become active");
        return;
    }
    random.rewind();
    const FaultCounter faults(state);
    for (auto _ : state) {
        newRound(window);
        QCoreApplication::processEvents(); // paints the new pictures
    }
}

void findflagRoundSetUp(benchmark::State& state) {
    roundsInWindow<findflag::MainWindow, FindFlagScript>(
        state, [](findflag::MainWindow& window) { window.startRound(); });
    state.SetItemsProcessed(state.iterations() * findflag::PlaceCount);
}

void findflagRoundSetUpFloor(benchmark::State& state) {
    const FindFlagScript script(pictureFolder());
    std::size_t round = 0;
    const FaultCounter faults(state);
    for (auto _ : state) {
        for (const QString& file : script.files[round])
            benchmark::DoNotOptimize(vexilo::loadPictureFile(file));
        round = (round + 1) % script.files.size();
    }
    state.SetItemsProcessed(state.iterations() * findflag::PlaceCount);
}

void nameflagNewRound(benchmark::State& state) {
    roundsInWindow<nameflag::MainWindow, NameFlagScript>(
        state, [](nameflag::MainWindow& window) { window.startRound(); });
}

void nameflagNewRoundFloor(benchmark::State& state) {
    const NameFlagScript script(pictureFolder());
    std::size_t round = 0;
    const FaultCounter faults(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vexilo::loadPictureFile(script.files[round]));
        round = (round + 1) % script.files.size();
    }
}

} // namespace

BENCHMARK(findflagRoundSetUp)->Name("findflag/round_setup")->Unit(benchmark::kMicrosecond);
BENCHMARK(findflagRoundSetUpFloor)
    ->Name("findflag/round_setup_floor")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(nameflagNewRound)->Name("nameflag/new_round")->Unit(benchmark::kMicrosecond);
BENCHMARK(nameflagNewRoundFloor)->Name("nameflag/new_round_floor")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The allocator keeps the memory it was given and takes no picture from
    // the system afresh: whether a load's buffers come from memory already
    // touched or from new pages (a page fault each, several microseconds in
    // a virtual machine) would otherwise depend on what ran before, and so
    // would the floor. The faults counter shows it stays so.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vexilo::initPlatform(app);
    return bench::runBenchmarks(argc, argv);
}
