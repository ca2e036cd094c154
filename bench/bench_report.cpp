// How long the class report of a class of 40 learners takes, as
// `learnflag --pdf FILE --report FOLDER` makes it, beside reading the same
// files and nothing else:
//
//   report/read_files   the 40 files read whole (the floor)
//   report/data         makeClassReport() on the folder: each file read and
//                       parsed, the summaries, the flags and the pairs
//   report/pdf          the same, then its A4 pages written to a PDF file

#include "classfiles.h"
#include "classreport.h"
#include "documentfile.h"
#include "reportpages.h"
#include "runbenchmarks.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QTemporaryDir& classFolder() {
    static QTemporaryDir folder;
    static const bool written = bench::writeClassFiles(
        QFile::encodeName(folder.filePath(QStringLiteral("3b"))).toStdString());
    if (!written)
        std::abort();
    return folder;
}

QString classPath() {
    return classFolder().filePath(QStringLiteral("3b"));
}

void readFiles(benchmark::State& state) {
    const QDir dir(classPath());
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void reportData(benchmark::State& state) {
    for (auto _ : state) {
        const learnflag::ClassReport report =
            learnflag::makeClassReport({classPath()}, QDate(2026, 12, 18));
        if (report.learners.size() != bench::ClassSize) {
            state.SkipWithError("not every learner's file was read");
            return;
        }
        benchmark::DoNotOptimize(report.pairs.size());
    }
}

void reportPdf(benchmark::State& state) {
    const QString pdf = classFolder().filePath(QStringLiteral("raport.pdf"));
    for (auto _ : state) {
        const learnflag::ClassReport report =
            learnflag::makeClassReport({classPath()}, QDate(2026, 12, 18));
        const QString failure = learnflag::writePdf(learnflag::makeReportDocument(report), pdf);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
    }
}

} // namespace

BENCHMARK(readFiles)->Name("report/read_files")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reportData)->Name("report/data")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reportPdf)->Name("report/pdf")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[]) {
    // As the command line makes it: no display, Qt's offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return bench::runBenchmarks(argc, argv);
}
