#pragma once

#include "bmpfixture.h"
#include "controls.h"
#include "flagcatalogue.h"
#include "picturefolder.h"
#include "platform.h"
#include "randomsource.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <charconv>
#include <cstdint>
#include <functional>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

// What the long runs share: a random source the driver can read and look
// ahead in, a fast closer for message boxes, the resident size, a picture
// folder in which a file goes missing for a while, and the percentage text
// worked out apart from the program.
namespace soak {

// Draws from a seeded generator, as the programs' own source does, and
// remembers every draw since the driver last forgot them, so that the driver
// knows the rounds without asking the program. Reseeding counts the main
// window's activations and leaves the sequence alone.
class RecordingRandom final : public vexilo::RandomSource {
public:
    explicit RecordingRandom(std::uint32_t seed)
        : m_engine(seed) {}

    struct Draw {
        int bound;
        int value; // 1..bound, as the programs think of it
    };

    int below(int n) override {
        const int value = std::uniform_int_distribution<int>(0, n - 1)(m_engine);
        draws.push_back({n, value + 1});
        ++drawCount;
        return value;
    }
    void reseed() override { ++reseeds; }

    // The next draws from 1..bound for these bounds, without drawing them.
    std::vector<int> peek(std::initializer_list<int> bounds) const {
        std::mt19937 copy = m_engine;
        std::vector<int> values;
        for (int n : bounds)
            values.push_back(std::uniform_int_distribution<int>(0, n - 1)(copy) + 1);
        return values;
    }

    std::vector<Draw> draws; // since the driver last cleared them
    std::int64_t drawCount = 0;
    int reseeds = 0;

private:
    std::mt19937 m_engine;
};

// Closes every message box as soon as it has opened, with Enter on its
// focused button, and tells the driver about it first. The box is real:
// modal, shown and run in its own event loop until the key closes it.
class FastBoxCloser final : public QObject {
public:
    FastBoxCloser() { qApp->installEventFilter(this); }
    ~FastBoxCloser() override { qApp->removeEventFilter(this); }

    std::function<void(const QMessageBox&)> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                if (seen)
                    seen(*box);
                const QPointer<QMessageBox> open(box);
                QMetaObject::invokeMethod(
                    this,
                    [open] {
                        if (!open || !open->isVisible())
                            return;
                        QWidget* target = open->focusWidget() ? open->focusWidget() : open.data();
                        QTest::keyClick(target, Qt::Key_Return);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// How many answers a long run gives: normally the number asked for; the
// build with sanitizers, ten times slower, asks for fewer through
// VEXILO_SOAK_ANSWERS.
inline int answersToGive(int normally) {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("VEXILO_SOAK_ANSWERS", &ok);
    return ok && asked > 0 ? asked : normally;
}

// Under AddressSanitizer freed memory waits in quarantine, and the resident
// size says nothing about leaks; LeakSanitizer checks them at exit instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ResidentSizeMeansSomething = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ResidentSizeMeansSomething = false;
#else
inline constexpr bool ResidentSizeMeansSomething = true;
#endif
#else
inline constexpr bool ResidentSizeMeansSomething = true;
#endif

// Qt's offscreen platform warns, each time, that it cannot raise a window
// or pass on size hints; over a long run those lines would drown the rest.
// Everything else goes to the test's own handler.
inline void quietOffscreenWarnings() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                         const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(type, context, text);
    });
}

// The allocator keeps the memory it was given instead of handing the top of
// the heap back and asking for it again a round later: with the small test
// pictures it would do so every round, and each page taken afresh costs a
// fault, several microseconds in a virtual machine. The resident size then
// does not shrink either, so any growth shows.
inline void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

// VmRSS of this process in KiB; -1 if it cannot be read.
inline long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs the event loop until the condition holds; false if it does not
// within the time given.
inline bool settleUntil(const std::function<bool()>& condition, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// The percentage text for right of asked answers (0 < asked): the score's
// percentage, right / asked * 100 in double precision, rounded to four
// significant digits with a remaining half going up, trailing zeros
// dropped. Worked out here from the exact decimal digits of that double,
// not as the program does it. Covers the values a long run can reach,
// 0.0001 to 100.
inline QString percentText(std::int64_t right, std::int64_t asked, QChar separator) {
    if (right == 0)
        return QStringLiteral("0");
    const double percent = double(right) / double(asked) * 100;
    char exact[256];
    const auto end =
        std::to_chars(exact, exact + sizeof exact, percent, std::chars_format::fixed, 120).ptr;
    const std::string text(exact, end); // every digit of the double: it ends in zeros
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    int whole = int(point); // digits before the point
    const std::size_t first = digits.find_first_not_of('0');
    whole -= int(first);
    digits.erase(0, first);
    const bool up = digits[4] >= '5';
    digits.resize(4);
    if (up) {
        int i = 3;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++whole;
        }
    }
    QString out;
    if (whole <= 0)
        out = QStringLiteral("0") + separator + QString(-whole, QLatin1Char('0')) +
              QString::fromLatin1(digits);
    else if (whole >= 4)
        out = QString::fromLatin1(digits) + QString(whole - 4, QLatin1Char('0'));
    else
        out = QString::fromLatin1(digits.substr(0, whole)) + separator +
              QString::fromLatin1(digits.substr(whole));
    if (out.contains(separator)) {
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(separator))
            out.chop(1);
    }
    return out;
}

// After the drill: the score on display and in the rounds is what the
// driver counted, right and wrong answers of the given number in all.
template <typename MainWindow>
void checkScore(const MainWindow& window, std::int64_t right, std::int64_t wrong,
                std::int32_t answers) {
    const QString percent = percentText(right, right + wrong, QLocale().decimalPoint().at(0));
    QCOMPARE(window.askedValue()->caption(), QString::number(right + wrong));
    QCOMPARE(window.rightValue()->caption(), QString::number(right));
    QCOMPARE(window.wrongValue()->caption(), QString::number(wrong));
    QCOMPARE(window.percentValue()->caption(), percent);
    QCOMPARE(window.rounds().score().askedCount, answers);
    QCOMPARE(std::int64_t(window.rounds().score().rightCount), right);
}

// The flag colours of the long runs' pictures: each flag's picture is one
// colour of its own, so a pixel tells which picture a box shows.
inline QColor colourOf(int catalogueIndex) {
    return QColor(40 + catalogueIndex * 6, 200 - catalogueIndex * 5, 90);
}

// The 32 pictures in a folder of the test's own (<data>/nato!), of the
// size given: about that of the program's picture boxes, so that they cost
// little to load and to stretch (the long run is about state and memory;
// speed has its benchmarks). One picture at a time can be taken away and
// put back.
class PictureFolder {
public:
    PictureFolder(const QString& dataFolder, QSize size)
        : m_folder(dataFolder) {
        QDir(dataFolder).mkpath(QStringLiteral("nato!"));
        for (int i = 0; i < vexilo::FlagCount; ++i) {
            const QString file = m_folder.fileFor(vexilo::FlagCatalogue[i].picturePath());
            if (!bmpfixture::write(file,
                                   bmpfixture::makeBmp(size.width(), size.height(), colourOf(i))))
                qFatal("cannot write %s", qPrintable(file));
        }
    }

    const vexilo::PictureFolder& folder() const { return m_folder; }

    // Takes the picture of this catalogue path away until Restore.
    void remove(const QString& picturePath) {
        restore();
        m_missing = picturePath;
        const QString file = m_folder.fileFor(picturePath);
        if (!QFile::rename(file, file + QStringLiteral(".away")))
            qFatal("cannot move %s away", qPrintable(file));
    }
    void restore() {
        if (m_missing.isEmpty())
            return;
        const QString file = m_folder.fileFor(m_missing);
        if (!QFile::rename(file + QStringLiteral(".away"), file))
            qFatal("cannot put %s back", qPrintable(file));
        m_missing.clear();
    }
    // The catalogue path of the picture now missing; empty when none is.
    const QString& missing() const { return m_missing; }

private:
    vexilo::PictureFolder m_folder;
    QString m_missing;
};

// Which flag (index into FlagCatalogue) a picture shows; -1 for none, -2 for
// a colour of no flag.
inline int flagShown(const QImage& picture) {
    if (picture.isNull())
        return -1;
    const QColor colour = picture.pixelColor(0, 0);
    for (int i = 0; i < vexilo::FlagCount; ++i)
        if (colourOf(i) == colour)
            return i;
    return -2;
}

// What both long runs do before their drill: the program's platform set-up,
// quiet offscreen warnings, memory kept.
inline void prepare() {
    vexilo::initPlatform(*qApp);
    quietOffscreenWarnings();
    keepFreedMemory();
}

// The course of a long run, the same for both programs: this many answers,
// one in WrongOneIn of them wrong, a visit to the about window every
// AboutEvery answers (left by its OK button every other time), and for
// `missingFor` answers of every MissingEvery one picture missing, another
// each time. The resident size after the first SettledAfter answers and at
// the end may differ by GrowthLimitKb at most.
class Course {
public:
    static constexpr int NormalAnswers = 100000;
    static constexpr int WrongOneIn = 50;
    static constexpr int AboutEvery = 1000;
    static constexpr int MissingEvery = 10000;
    static constexpr int MissingFrom = 2000; // within each MissingEvery answers
    static constexpr int SettledAfter = 1000;
    static constexpr long GrowthLimitKb = 4 * 1024;

    // The picture missing in the n-th stretch is that of catalogue index
    // (n * missingStride + missingFirst) modulo the flag count.
    Course(int missingFor, int missingStride, int missingFirst)
        : m_missingFor(missingFor)
        , m_missingStride(missingStride)
        , m_missingFirst(missingFirst) {}

    int answers() const { return m_answers; }
    // Before answer i: takes a picture away or puts it back, as the course
    // says.
    void changePictures(int i, PictureFolder& pictures) const {
        if (i % MissingEvery == MissingFrom)
            pictures.remove(
                vexilo::FlagCatalogue[(i / MissingEvery * m_missingStride + m_missingFirst) %
                                      vexilo::FlagCount]
                    .picturePath());
        else if (i % MissingEvery == MissingFrom + m_missingFor)
            pictures.restore();
    }
    // Whether the user gives answer i right, by the user's own generator.
    static bool answersRight(std::mt19937& user) { return user() % WrongOneIn != 0; }
    // Whether the about window is visited before answer i, and whether
    // that visit ends with its OK button rather than with the answer.
    static bool visitsAbout(int i) { return i % AboutEvery == AboutEvery / 2; }
    static bool leavesAboutByOk(int i) { return i / AboutEvery % 2 == 0; }

    // After answer i: notes the resident size once the run has settled.
    void answered(int i) {
        if (i + 1 == SettledAfter)
            m_settledKb = residentKb();
    }
    // At the end of the drill: the resident size then.
    void ended() { m_endKb = residentKb(); }
    long settledKb() const { return m_settledKb; }
    long endKb() const { return m_endKb; }
    // The resident size has not grown by more than the limit since the run
    // settled (where that size means something).
    void checkGrowth() const {
        if (!ResidentSizeMeansSomething)
            return;
        QVERIFY(m_settledKb > 0 && m_endKb > 0);
        QVERIFY2(
            m_endKb - m_settledKb <= GrowthLimitKb,
            qPrintable(QStringLiteral("resident size grew by %1 KiB").arg(m_endKb - m_settledKb)));
    }

private:
    int m_answers = answersToGive(NormalAnswers);
    int m_missingFor;
    int m_missingStride;
    int m_missingFirst;
    long m_settledKb = 0;
    long m_endKb = 0;
};

} // namespace soak
