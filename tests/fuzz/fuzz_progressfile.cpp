// Feeds any bytes to learnflag's progress file reader, directly and as a
// file the class report reads. A file is either read, and then written
// back into a file that reads as the same progress and writes the same
// again, or refused as damaged, foreign or newer with a reason. Anything
// else is a finding: a crash, a sanitizer report (an overflow in the
// report's sums among them), an exception, a huge allocation, a hang.

#include "classreport.h"
#include "progressfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const QDate Today(2026, 12, 18);

int g_descriptor = -1;
QString g_file;

[[noreturn]] void finding(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "finding: %s %s\n", what, qPrintable(detail));
    std::abort();
}

bool sameKnown(const learnflag::Progress& a, const learnflag::Progress& b) {
    if (a.learner != b.learner || a.flags.keys() != b.flags.keys() ||
        a.series.size() != b.series.size())
        return false;
    for (auto it = a.flags.cbegin(); it != a.flags.cend(); ++it) {
        const learnflag::FlagProgress& other = b.flags[it.key()];
        if (it->box != other.box || it->due != other.due || it->right != other.right ||
            it->wrong != other.wrong || it->confusions != other.confusions)
            return false;
    }
    for (qsizetype i = 0; i < a.series.size(); ++i) {
        if (a.series[i].date != b.series[i].date || a.series[i].asked != b.series[i].asked ||
            a.series[i].right != b.series[i].right)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The report reads a file named on its command line: a file in memory
    // of this process's own, named by its descriptor, which nothing outlives.
    g_descriptor = ::memfd_create("fuzz-progress.json", MFD_CLOEXEC);
    if (g_descriptor < 0)
        finding("no file in memory for the report to read");
    g_file = QStringLiteral("/proc/self/fd/%1").arg(g_descriptor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace learnflag;
    // Not copied: the sanitizer then catches a read one byte past the input.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const ProgressReading reading = readProgress(bytes);
    if (reading.status != ProgressStatus::Read) {
        if (reading.problem.isEmpty())
            finding("a refusal without a reason");
    } else {
        const QByteArray written = writeProgress(reading.progress);
        const ProgressReading again = readProgress(written);
        if (again.status != ProgressStatus::Read)
            finding("a file written that does not read:", again.problem);
        if (!sameKnown(reading.progress, again.progress))
            finding("progress that changed as it was written");
        if (writeProgress(again.progress) != written)
            finding("a file that writes otherwise the second time");
        // The report's sums over many learners of the largest counts.
        const QList<Progress> many(64, reading.progress);
        makeClassReport(many, {}, Today);
    }

    // The same through the report's reading of files.
    if (::ftruncate(g_descriptor, 0) != 0 || ::pwrite(g_descriptor, data, size, 0) != ssize_t(size))
        finding("the fuzzer's own file could not be written");
    const ClassReport report = makeClassReport(QStringList{g_file}, Today);
    const bool read = reading.status == ProgressStatus::Read;
    if (report.learners.size() != (read ? 1 : 0) || report.unreadable.size() != (read ? 0 : 1))
        finding("the report read the file otherwise than the reader");
    return 0;
}
