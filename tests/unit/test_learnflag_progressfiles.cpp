#include "classreport.h"
#include "learnerstore.h"
#include "progressfile.h"
#include "wholefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QLockFile>

#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace learnflag;
using Status = LearnerStore::Status;

namespace {

const QDate Today(2026, 12, 18);

QByteArray contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool put(const QString& file, const QByteArray& data) {
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
}

// The files in a folder, but the lock files that come and go.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

int place(const char* name) {
    return placeOfFlag(QString::fromUtf8(name));
}

Progress learner(const QString& name, const QList<std::pair<int, int>>& boxes,
                 const QList<Answer>& answers = {}, QDate last = {}) {
    Progress progress;
    progress.learner = name;
    for (const auto& [k, box] : boxes) {
        progress.flags[flagName(k)].box = box;
        progress.flags[flagName(k)].due = Today;
    }
    for (const Answer& answer : answers) {
        const int box = progress.box(answer.asked);
        recordAnswer(progress, answer, Today);
        if (box != NewBox)
            progress.flags[flagName(answer.asked)].box = box;
    }
    if (last.isValid())
        progress.series.append({last, 1, 1, {}});
    return progress;
}

} // namespace

Q_DECLARE_METATYPE(learnflag::LearnerStore::Status)

// The learners' files on disk, the class report made of them: each test in
// a folder of its own.
class TestLearnFlagProgressFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userFolder();
    void fileNames();
    void sharedFileName();
    void learnersAndTheLast();
    void answersWritten();
    void untouchable_data();
    void untouchable();
    void unwritableFolder();
    void twoWriters();
    void lockOfAKilledWindow();
    void fullDisk();
    void corpus_data();
    void corpus();
    void countsAtTheBound();
    void specialFiles_data();
    void specialFiles();
    void tooLarge();
    void reportOfSpecialFiles();
    void setAsideRace();
    void locks_data();
    void locks();
    void leftoversRemoved();
    void terminalText_data();
    void terminalText();

    void report();
    void reportRanking_data();
    void reportRanking();
    void reportCountsOnce();
    void reportFiles();
};

void TestLearnFlagProgressFiles::userFolder() {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCOMPARE(LearnerStore::userFolder(), data.path() + QStringLiteral("/vexilo/postepy"));
    const LearnerStore store = LearnerStore::forUser();
    QCOMPARE(store.recordAnswer(QStringLiteral("Ala"), {1, 1}, Today).status, Status::Read);
    QCOMPARE(filesIn(store.folder()).size(), 1);
    qunsetenv("XDG_DATA_HOME");
}

void TestLearnFlagProgressFiles::fileNames() {
    // Whatever a person types: each name a file of its own, in the folder,
    // that the system takes, and the name read back as it was typed.
    const QStringList names = {
        QStringLiteral("Ala Kowalska"),
        QStringLiteral("ala kowalska"),
        QStringLiteral("Ala  Kowalska"),
        QStringLiteral("Ala_Kowalska"),
        QStringLiteral("Ala-Kowalska"),
        QStringLiteral("Żaneta Łęcka-Ćwik"),
        QStringLiteral("ŻANETA ŁĘCKA-ĆWIK"),
        QStringLiteral("Zaneta Lecka-Cwik"),
        QStringLiteral("3b/Ola"),
        QStringLiteral("3b\\Ola"),
        QStringLiteral("3b:Ola"),
        QStringLiteral("/"),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../../etc/passwd"),
        QStringLiteral(".ukryty"),
        QStringLiteral("Ola."),
        QStringLiteral("con"),
        QStringLiteral("*?<>|\""),
        QStringLiteral("ostatni-uczen.txt"),
        QStringLiteral("Ola 🚀"),
        QStringLiteral("Ola\tNowak"),
        QString(300, QChar(u'ż')),
        QString(300, QChar(u'ż')) + QStringLiteral("a"),
        QString(1000, QLatin1Char('x')),
        QStringLiteral("Zoë"),
        QStringLiteral("Zoe\u0308"), // the same, decomposed: one learner
    };
    QTemporaryDir folder;
    const LearnerStore store(folder.path() + QStringLiteral("/postepy"));
    QSet<QString> files;
    QSet<QString> learners;
    for (const QString& name : names) {
        const QString file = store.fileFor(name);
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(store.folder()).absoluteFilePath());
        const QString base = QFileInfo(file).fileName();
        QVERIFY2(!base.startsWith(QLatin1Char('.')), qPrintable(base));
        QVERIFY2(base.endsWith(QStringLiteral(".json")), qPrintable(base));
        QVERIFY2(base.toUtf8().size() <= 255, qPrintable(base));
        for (const QChar c : base)
            QVERIFY2(c.isLetterOrNumber() || c == u'-' || c == u'.', qPrintable(base));

        const LearnerStore::Result written = store.recordAnswer(name, {1, 2}, Today);
        QVERIFY2(written.ok(), qPrintable(written.message));
        QCOMPARE(written.file, file);
        const LearnerStore::Result read = store.load(name);
        QCOMPARE(read.status, Status::Read);
        QCOMPARE(read.progress.learner, LearnerStore::normalisedName(name));
        files.insert(file);
        learners.insert(LearnerStore::normalisedName(name));
    }
    // "Zoë" typed twice, composed and not: one learner, one file.
    QCOMPARE(learners.size(), names.size() - 1);
    QCOMPARE(files.size(), learners.size());
    QCOMPARE(filesIn(store.folder()).size(), files.size());
    QCOMPARE(store.load(QStringLiteral("Zoë")).progress.answers(), 2);
    // Blanks at the ends are not part of a name.
    QCOMPARE(store.fileFor(QStringLiteral("  Ala Kowalska ")),
             store.fileFor(QStringLiteral("Ala Kowalska")));
    QCOMPARE(store.load(QStringLiteral(" Ala Kowalska")).progress.answers(), 1);
    // The readable part of a name is in its file's name.
    QVERIFY(QFileInfo(store.fileFor(QStringLiteral("Żaneta Łęcka-Ćwik")))
                .fileName()
                .startsWith(QStringLiteral("Żaneta-Łęcka-Ćwik-")));
}

void TestLearnFlagProgressFiles::sharedFileName() {
    // A file where this learner's would be, holding another learner (two
    // names that come to the same file's name): left alone, and this
    // learner goes on beside it.
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString first = store.fileFor(QStringLiteral("Ala"));
    Progress ola;
    ola.learner = QStringLiteral("Ola");
    const QByteArray olaText = writeProgress(ola);
    QVERIFY(put(first, olaText));

    const QString second = store.fileFor(QStringLiteral("Ala"));
    QVERIFY(second != first);
    QVERIFY(second.endsWith(QStringLiteral("-2.json")));
    QVERIFY(store.recordAnswer(QStringLiteral("Ala"), {3, 3}, Today).ok());
    QCOMPARE(contents(first), olaText);
    QCOMPARE(store.load(QStringLiteral("Ala")).file, second);
    QCOMPARE(store.load(QStringLiteral("Ala")).progress.answers(), 1);
}

void TestLearnFlagProgressFiles::learnersAndTheLast() {
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/vexilo/postepy");
    LearnerStore store(path);
    QCOMPARE(store.learners(), QStringList());
    QCOMPARE(store.lastLearner(), QString());
    for (const char* name : {"Zenon", "Łucja", "ala", "Lucyna", "Ewa", "Ćwik"})
        QVERIFY(store.recordAnswer(QString::fromUtf8(name), {1, 1}, Today).ok());
    // A file that is not a learner's is not one.
    QVERIFY(put(path + QStringLiteral("/notatki.json"), "{\"a\": 1}"));
    QVERIFY(put(path + QStringLiteral("/zepsuty.json"), "{\"format\": \"vexilo-pro"));
    // In Polish alphabetical order.
    QCOMPARE(store.learners(), (QStringList{QStringLiteral("ala"), QStringLiteral("Ćwik"),
                                            QStringLiteral("Ewa"), QStringLiteral("Lucyna"),
                                            QStringLiteral("Łucja"), QStringLiteral("Zenon")}));
    QVERIFY(store.setLastLearner(QStringLiteral(" Łucja ")));
    QCOMPARE(store.lastLearner(), QStringLiteral("Łucja"));
    QVERIFY(store.setLastLearner(QStringLiteral("3b/Ola Nowak")));
    QCOMPARE(LearnerStore(path).lastLearner(), QStringLiteral("3b/Ola Nowak"));
}

void TestLearnFlagProgressFiles::answersWritten() {
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala Kowalska");
    QCOMPARE(store.load(name).status, Status::New);
    QCOMPARE(store.load(name).progress.learner, name);
    QCOMPARE(filesIn(folder.path()), QStringList()); // reading writes nothing

    // Each answer in the file at once: the file on disk says what the
    // progress in memory says.
    Progress expected;
    expected.learner = name;
    const int port = place("PORT");
    const int starboard = place("STARBOARD");
    const QList<Answer> answers = {
        {port, starboard}, {port, port}, {1, 1}, {starboard, port}, {port, starboard}};
    for (const Answer& answer : answers) {
        recordAnswer(expected, answer, Today);
        const LearnerStore::Result result = store.recordAnswer(name, answer, Today);
        QCOMPARE(result.status, Status::Read);
        QCOMPARE(result.progress, expected);
        const ProgressReading onDisk = readProgress(contents(result.file));
        QCOMPARE(onDisk.status, ProgressStatus::Read);
        QCOMPARE(onDisk.progress, expected);
    }
    const SeriesRecord series{Today, 5, 2, {}};
    QCOMPARE(store.recordSeries(name, series).progress.series, QList<SeriesRecord>{series});
    // Nothing left beside it: no lock, no file written aside.
    QCOMPARE(filesIn(folder.path()), QStringList{QFileInfo(store.fileFor(name)).fileName()});

    // Keys of a later program or a teacher's script stay where they were.
    const QString file = store.fileFor(name);
    QJsonObject object = QJsonDocument::fromJson(contents(file)).object();
    object.insert(QStringLiteral("klasa"), QStringLiteral("3b"));
    QJsonObject flags = object.value(QStringLiteral("flags")).toObject();
    QJsonObject portEntry = flags.value(QStringLiteral("PORT")).toObject();
    portEntry.insert(QStringLiteral("uwagi"), QStringLiteral("czerwona"));
    flags.insert(QStringLiteral("PORT"), portEntry);
    object.insert(QStringLiteral("flags"), flags);
    QVERIFY(put(file, QJsonDocument(object).toJson()));
    const LearnerStore::Result again = store.recordAnswer(name, {port, port}, Today);
    QVERIFY2(again.ok(), qPrintable(again.message));
    const QJsonObject after = QJsonDocument::fromJson(contents(file)).object();
    QCOMPARE(after.value(QStringLiteral("klasa")).toString(), QStringLiteral("3b"));
    QCOMPARE(after.value(QStringLiteral("flags"))[QStringLiteral("PORT")][QStringLiteral("uwagi")]
                 .toString(),
             QStringLiteral("czerwona"));
    QCOMPARE(after.value(QStringLiteral("flags"))[QStringLiteral("PORT")][QStringLiteral("right")]
                 .toInt(),
             2);
}

void TestLearnFlagProgressFiles::untouchable_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("damaged") << QByteArray("{\"format\": \"vexilo-progress\", \"vers")
                             << Status::Damaged << QStringLiteral("jest uszkodzony");
    QTest::newRow("a box out of range")
        << QByteArray(R"({"format": "vexilo-progress", "version": 1, "learner": "Ala",
                          "flags": {"PORT": {"box": 9, "due": "2026-12-18"}}})")
        << Status::Damaged << QStringLiteral("jest uszkodzony");
    QTest::newRow("not ours") << QByteArray("{\"tasks\": [1, 2]}") << Status::Foreign
                              << QStringLiteral("nie jest plikiem postępów");
    QTest::newRow("newer")
        << QByteArray(R"({"format": "vexilo-progress", "version": 7, "learner": "Ala"})")
        << Status::Newer << QStringLiteral("nowsza wersja programu");
    QTest::newRow("empty") << QByteArray() << Status::Damaged << QStringLiteral("jest uszkodzony");
}

void TestLearnFlagProgressFiles::untouchable() {
    // A file that cannot be read as the learner's progress: said, in
    // Polish, with its name; never written over, whatever is asked; set
    // aside, whole, only when the learner starts afresh.
    QFETCH(QByteArray, text);
    QFETCH(Status, status);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala");
    const QString file = store.fileFor(name);
    QVERIFY(put(file, text));

    const LearnerStore::Result loaded = store.load(name);
    QCOMPARE(loaded.status, status);
    QVERIFY2(loaded.message.contains(said), qPrintable(loaded.message));
    QVERIFY2(loaded.message.contains(QDir::toNativeSeparators(file)), qPrintable(loaded.message));
    QCOMPARE(store.recordAnswer(name, {1, 1}, Today).status, status);
    QCOMPARE(store.recordSeries(name, {Today, 1, 1, {}}).status, status);
    QCOMPARE(contents(file), text);
    QCOMPARE(filesIn(folder.path()), QStringList{QFileInfo(file).fileName()});
    // Not among the learners, but not in the way of the others.
    QVERIFY(store.recordAnswer(QStringLiteral("Ola"), {1, 1}, Today).ok());
    QCOMPARE(store.learners(), QStringList{QStringLiteral("Ola")});

    const LearnerStore::Result afresh = store.startAfresh(name, loaded.digest);
    QCOMPARE(afresh.status, Status::New);
    QCOMPARE(afresh.progress.answers(), 0);
    QVERIFY(!QFileInfo::exists(file));
    const QStringList aside =
        QDir(folder.path()).entryList({QFileInfo(file).fileName() + "*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(contents(folder.filePath(aside[0])), text);
    QVERIFY2(afresh.message.contains(QDir::toNativeSeparators(folder.filePath(aside[0]))),
             qPrintable(afresh.message));
    // Set aside, it is no learner's file and no class report's.
    QVERIFY(!aside[0].endsWith(QStringLiteral(".json")));
    QCOMPARE(store.recordAnswer(name, {1, 1}, Today).status, Status::Read);
    QCOMPARE(store.load(name).progress.answers(), 1);
}

void TestLearnFlagProgressFiles::unwritableFolder() {
    // Where the folder cannot be made (a file stands in its way): said,
    // and nothing else changes.
    QTemporaryDir folder;
    QVERIFY(put(folder.filePath(QStringLiteral("vexilo")), "x"));
    const LearnerStore store(folder.filePath(QStringLiteral("vexilo/postepy")));
    const LearnerStore::Result result = store.recordAnswer(QStringLiteral("Ala"), {1, 1}, Today);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.message.startsWith(QStringLiteral("Nie udało się zapisać postępów")),
             qPrintable(result.message));
    QCOMPARE(contents(folder.filePath(QStringLiteral("vexilo"))), QByteArray("x"));
    QCOMPARE(store.load(QStringLiteral("Ala")).status, Status::New);
    QCOMPARE(store.learners(), QStringList());
}

void TestLearnFlagProgressFiles::twoWriters() {
    // Two windows practising for the same learner at the same time, each
    // with its own store: every answer of both is in the file.
    QTemporaryDir folder;
    const QString name = QStringLiteral("Ala Kowalska");
    constexpr int Answers = 60;
    const auto practise = [&](int asked) {
        const LearnerStore store(folder.path());
        for (int i = 0; i < Answers; ++i) {
            const int answered = i % 3 == 0 ? asked + 1 : asked;
            if (!store.recordAnswer(name, {asked, answered}, Today).ok())
                return false;
            if (i % 20 == 19 && !store.recordSeries(name, {Today, 20, 13, {}}).ok())
                return false;
        }
        return true;
    };
    bool firstOk = false;
    bool secondOk = false;
    std::thread first([&] { firstOk = practise(1); });
    std::thread second([&] { secondOk = practise(22); });
    first.join();
    second.join();
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    const Progress progress = LearnerStore(folder.path()).load(name).progress;
    QCOMPARE(progress.flag(1).answers(), Answers);
    QCOMPARE(progress.flag(1).wrong, Answers / 3);
    QCOMPARE(progress.flag(1).confusions.value(flagName(2)), Answers / 3);
    QCOMPARE(progress.flag(22).answers(), Answers);
    QCOMPARE(progress.series.size(), 2 * Answers / 20);
    QCOMPARE(filesIn(folder.path()).size(), 1);
}

void TestLearnFlagProgressFiles::lockOfAKilledWindow() {
    // A window killed while it wrote leaves its lock behind: the next
    // answer takes it over and is written, and no lock stays.
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala");
    QVERIFY(store.recordAnswer(name, {1, 1}, Today).ok());
    const QString lockFile = store.fileFor(name) + QStringLiteral(".lock");
    const pid_t child = fork();
    if (child == 0) {
        // Locks and ends at once, as SIGKILL ends a process: no destructor
        // runs to take the lock away.
        QLockFile lock(lockFile);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(lockFile));

    const LearnerStore::Result result = store.recordAnswer(name, {1, 1}, Today);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.progress.answers(), 2);
    QVERIFY(!QFileInfo::exists(lockFile));
}

void TestLearnFlagProgressFiles::fullDisk() {
    // Run on a small filesystem of its own (VEXILO_TEST_FULL_DISK, see
    // CMakeLists.txt): when it fills, the answer is not written, it is said
    // in Polish, and the file holds every answer before.
    const QString disk = qEnvironmentVariable("VEXILO_TEST_FULL_DISK");
    if (disk.isEmpty())
        QSKIP("needs a small filesystem of its own: VEXILO_TEST_FULL_DISK");
    const QString folder = disk + QStringLiteral("/postepy");
    QVERIFY(QDir(folder).removeRecursively());
    const LearnerStore store(folder);
    const QString name = QStringLiteral("Ala");
    for (int k = 1; k <= 32; ++k)
        QVERIFY(store.recordAnswer(name, {k, k % 32 + 1}, Today).ok());
    const QString file = store.fileFor(name);
    const QByteArray before = contents(file);

    // Fill the disk to the last byte.
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write(block.left(1)) == 1) {
    }
    filler.close();

    const LearnerStore::Result result = store.recordAnswer(name, {5, 5}, Today);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.message.contains(QStringLiteral("brak miejsca na dysku")),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(file), qPrintable(result.message));
    QCOMPARE(contents(file), before);
    QCOMPARE(filesIn(folder), QStringList{QFileInfo(file).fileName()});
    QVERIFY(filler.remove());
    QVERIFY(store.recordAnswer(name, {5, 5}, Today).ok());
    QCOMPARE(store.load(name).progress.answers(), 33);
    QVERIFY(QDir(folder).removeRecursively());
}

void TestLearnFlagProgressFiles::corpus_data() {
    // Each file of the corpus, and what a damaged one is said to be.
    const QHash<QString, QString> said = {
        {"damaged-bom-in-learner", "niewidocznym znakiem"},
        {"damaged-bom-key-alone", "niewidocznym znakiem"},
        {"damaged-bom-key-flags", "niewidocznym znakiem"},
        {"damaged-bom-key-learner", "niewidocznym znakiem"},
        {"damaged-c1-control", "znak sterujący"},
        {"damaged-control-in-learner", "znak sterujący"},
        {"damaged-nul-in-learner", "znak sterujący"},
        {"damaged-raw-nul-in-learner", "znak sterujący"},
        {"damaged-raw-tab-in-learner", "znak sterujący"},
        {"damaged-two-byte-order-marks", "to nie jest poprawny JSON"},
        {"damaged-newline-in-unknown", "znak sterujący"},
        {"damaged-lone-surrogate", "niepełny znak"},
        {"damaged-duplicate-key", "dwa razy"},
        {"damaged-duplicate-flag", "dwa razy"},
        {"damaged-duplicate-decomposed", "dwa razy"},
        {"damaged-zero-width-key", "niewidoczne znaki"},
        {"damaged-invisible-own-key", "niewidoczne znaki"},
        {"damaged-invisible-flag-name", "niewidoczne znaki"},
        {"damaged-date-with-words", "termin flagi nie jest datą"},
        {"damaged-date-slashes", "termin flagi nie jest datą"},
        {"damaged-date-with-time", "termin flagi nie jest datą"},
        {"damaged-date-short", "termin flagi nie jest datą"},
        {"damaged-date-no-day", "termin flagi nie jest datą"},
        {"damaged-series-date", "wpis serii"},
        {"damaged-count-int-max", "liczba odpowiedzi"},
        {"damaged-count-above-bound", "liczba odpowiedzi"},
        {"damaged-count-huge", "liczba odpowiedzi"},
        {"damaged-count-negative", "liczba odpowiedzi"},
        {"damaged-count-fraction", "liczba odpowiedzi"},
        {"damaged-confusion-above-bound", "liczba pomyłek"},
        {"damaged-series-more-right", "więcej dobrych odpowiedzi niż pytań"},
        {"damaged-series-asked-above-bound", "wpis serii"},
        {"damaged-nested-deep", "zagnieżdżone"},
    };
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("problem"); // empty: the file is read
    const QDir corpus(QStringLiteral(VEXILO_PROGRESS_CORPUS));
    const QStringList files = corpus.entryList({QStringLiteral("*.json")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        const bool valid = base.startsWith(QStringLiteral("valid-"));
        QVERIFY2(valid || said.contains(base), qPrintable(base + " has no expected problem"));
        QTest::newRow(qPrintable(base)) << corpus.filePath(file) << said.value(base);
    }
}

void TestLearnFlagProgressFiles::corpus() {
    // A file is read whole or not at all: a valid one writes back as it
    // reads; a damaged one is named as such, with what is wrong, and a
    // learner's file of that kind is never written back.
    QFETCH(QString, file);
    QFETCH(QString, problem);
    const ProgressFileReading reading = readProgressFile(file, false);
    if (problem.isEmpty()) {
        QCOMPARE(reading.status, ProgressFileReading::Status::Read);
        QCOMPARE(reading.progress.learner, QStringLiteral("Ala Kowalska"));
        const ProgressReading again = readProgress(writeProgress(reading.progress));
        QCOMPARE(again.status, ProgressStatus::Read);
        QCOMPARE(again.progress, reading.progress);
        return;
    }
    QCOMPARE(reading.status, ProgressFileReading::Status::Damaged);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));

    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala Kowalska");
    const QByteArray text = contents(file);
    QVERIFY(put(store.fileFor(name), text));
    QCOMPARE(store.recordAnswer(name, {1, 1}, Today).status, Status::Damaged);
    QCOMPARE(contents(store.fileFor(name)), text);
    QVERIFY(store.learners().isEmpty());
    const ClassReport report = makeClassReport({folder.path()}, Today);
    QVERIFY(report.learners.isEmpty());
    QCOMPARE(report.unreadable.size(), 1);
}

void TestLearnFlagProgressFiles::countsAtTheBound() {
    // A count stops at its bound, and the file still reads; the report's
    // sums of many such learners are right past what an int holds.
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala");
    const int port = place("PORT");
    const int starboard = place("STARBOARD");
    Progress full;
    full.learner = name;
    FlagProgress& flag = full.flags[flagName(port)];
    flag = {TopBox, Today, MaxCount, MaxCount, {{flagName(starboard), MaxCount}}, {}};
    QVERIFY(put(store.fileFor(name), writeProgress(full)));
    QVERIFY(store.recordAnswer(name, {port, port}, Today).ok());
    QVERIFY(store.recordAnswer(name, {port, starboard}, Today).ok());
    const LearnerStore::Result read = store.load(name);
    QCOMPARE(read.status, Status::Read);
    QCOMPARE(read.progress.flag(port).right, MaxCount);
    QCOMPARE(read.progress.flag(port).wrong, MaxCount);
    QCOMPARE(read.progress.flag(port).confusions.value(flagName(starboard)), MaxCount);

    constexpr int Learners = 3000;
    const ClassReport report = makeClassReport(QList<Progress>(Learners, read.progress), {}, Today);
    const qint64 each = MaxCount;
    QCOMPARE(report.learners.first().answers, 2 * each);
    for (const FlagSummary& summary : report.flags) {
        if (summary.place == port) {
            QCOMPARE(summary.right, Learners * each);
            QCOMPARE(summary.wrong, Learners * each);
        }
    }
    QCOMPARE(report.pairs.first().count, Learners * each);
}

namespace {

// Something that is not a regular file, made at path.
enum class Thing { LinkToNotes, LinkToDevice, DanglingLink, Fifo, Folder };

bool make(Thing thing, const QString& path, const QString& notes) {
    const QByteArray where = QFile::encodeName(path);
    switch (thing) {
    case Thing::LinkToNotes:
        return QFile::link(notes, path);
    case Thing::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Thing::DanglingLink:
        return QFile::link(path + QStringLiteral(".nic"), path);
    case Thing::Fifo:
        return ::mkfifo(where.constData(), 0600) == 0;
    case Thing::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

// Whether the thing is still there as it was made.
bool intact(Thing thing, const QString& path) {
    const QFileInfo info(path);
    switch (thing) {
    case Thing::LinkToNotes:
    case Thing::LinkToDevice:
    case Thing::DanglingLink:
        return info.isSymLink();
    case Thing::Fifo:
        return vexilo::nonRegularKind(path, vexilo::Links::Refuse).contains(QStringLiteral("FIFO"));
    case Thing::Folder:
        return info.isDir() && !info.isSymLink();
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Thing)

void TestLearnFlagProgressFiles::specialFiles_data() {
    QTest::addColumn<Thing>("thing");
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the user's notes") << Thing::LinkToNotes << "dowiązanie symboliczne";
    QTest::newRow("a link to /dev/zero") << Thing::LinkToDevice << "dowiązanie symboliczne";
    QTest::newRow("a dangling link") << Thing::DanglingLink << "dowiązanie symboliczne";
    QTest::newRow("a FIFO") << Thing::Fifo << "potok (FIFO)";
    QTest::newRow("a folder") << Thing::Folder << "folder";
}

void TestLearnFlagProgressFiles::specialFiles() {
    // Where a learner's file, ostatni-uczen.txt or a lock goes, anything but
    // a regular file is named and left alone: nothing read or written
    // through it, nothing waits on it, and the other learners go on.
    QFETCH(Thing, thing);
    QFETCH(QString, kind);
    QTemporaryDir home;
    const QString notes = home.filePath(QStringLiteral("notatki.txt"));
    const QByteArray noteText = "moje notatki\n";
    QVERIFY(put(notes, noteText));
    const QString folder = home.filePath(QStringLiteral("postepy"));
    const LearnerStore store(folder);
    QVERIFY(store.recordAnswer(QStringLiteral("Ola"), {1, 1}, Today).ok());
    const QString name = QStringLiteral("Ala");

    // As the learner's file.
    const QString file = store.fileFor(name);
    QVERIFY(make(thing, file, notes));
    QCOMPARE(store.fileFor(name), file);
    const LearnerStore::Result loaded = store.load(name);
    QCOMPARE(loaded.status, Status::NotAFile);
    QVERIFY2(loaded.message.contains(file) && loaded.message.contains(kind),
             qPrintable(loaded.message));
    QCOMPARE(store.recordAnswer(name, {1, 1}, Today).status, Status::NotAFile);
    QCOMPARE(store.startAfresh(name, loaded.digest).status, Status::Failed);
    QVERIFY(intact(thing, file));
    QCOMPARE(store.learners(), QStringList{QStringLiteral("Ola")});
    // In the report of the folder too (a folder in it is passed over, as
    // any folder there is).
    const ClassReport report = makeClassReport({folder}, Today);
    QCOMPARE(report.learners.size(), 1);
    if (thing != Thing::Folder) {
        QCOMPARE(report.unreadable.size(), 1);
        QCOMPARE(report.unreadable.first().file, file);
        QVERIFY2(report.unreadable.first().reason.contains(kind),
                 qPrintable(report.unreadable.first().reason));
    }

    // As ostatni-uczen.txt.
    const QString last = QDir(folder).filePath(QStringLiteral("ostatni-uczen.txt"));
    QVERIFY(make(thing, last, notes));
    QCOMPARE(store.lastLearner(), QString());
    QVERIFY(!store.setLastLearner(name));
    QVERIFY(intact(thing, last));

    // As the lock of another learner's file.
    const QString lock = store.fileFor(QStringLiteral("Ola")) + QStringLiteral(".lock");
    QVERIFY(make(thing, lock, notes));
    const LearnerStore::Result locked = store.recordAnswer(QStringLiteral("Ola"), {2, 2}, Today);
    QCOMPARE(locked.status, Status::Failed);
    QVERIFY2(locked.message.contains(QStringLiteral("w miejscu blokady")) &&
                 locked.message.contains(kind),
             qPrintable(locked.message));
    QVERIFY(intact(thing, lock));
    QCOMPARE(store.load(QStringLiteral("Ola")).progress.answers(), 1);
    QCOMPARE(contents(notes), noteText);
}

void TestLearnFlagProgressFiles::tooLarge() {
    // A file larger than a progress file can be is damaged, not read.
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString file = store.fileFor(QStringLiteral("Ala"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(out.resize(MaxProgressFileSize + 1)); // sparse: no disk taken
    out.close();
    const LearnerStore::Result loaded = store.load(QStringLiteral("Ala"));
    QCOMPARE(loaded.status, Status::Damaged);
    QVERIFY2(loaded.message.contains(QStringLiteral("za duży")), qPrintable(loaded.message));
    QCOMPARE(QFileInfo(file).size(), MaxProgressFileSize + 1);
}

void TestLearnFlagProgressFiles::reportOfSpecialFiles() {
    // Named on the command line, a FIFO or a device is refused without a
    // byte read (nothing waits), a link to a progress file is that file.
    QTemporaryDir folder;
    Progress kuba;
    kuba.learner = QStringLiteral("Kuba");
    const QString real = folder.filePath(QStringLiteral("kuba.json"));
    QVERIFY(put(real, writeProgress(kuba)));
    const QString link = folder.filePath(QStringLiteral("link.json"));
    QVERIFY(QFile::link(real, link));
    const QString fifo = folder.filePath(QStringLiteral("fifo.json"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ClassReport report = makeClassReport({fifo, QStringLiteral("/dev/zero"), link}, Today);
    QCOMPARE(report.learners.size(), 1);
    QCOMPARE(report.learners.first().file, link);
    QCOMPARE(report.unreadable.size(), 2);
    QCOMPARE(report.unreadable[0].file, fifo);
    QVERIFY2(report.unreadable[0].reason.contains(QStringLiteral("FIFO")),
             qPrintable(report.unreadable[0].reason));
    QCOMPARE(report.unreadable[1].file, QStringLiteral("/dev/zero"));
    QVERIFY2(report.unreadable[1].reason.contains(QStringLiteral("urządzenie")),
             qPrintable(report.unreadable[1].reason));
}

void TestLearnFlagProgressFiles::setAsideRace() {
    // Two windows told of the same damaged file; the first starts afresh and
    // answers. The second's "Zacznij od nowa" then sets nothing aside: the
    // first's healthy file stays, and it goes on with it.
    QTemporaryDir folder;
    const LearnerStore first(folder.path());
    const LearnerStore second(folder.path());
    const QString name = QStringLiteral("Ala");
    const QString file = first.fileFor(name);
    QVERIFY(put(file, "{\"format\": \"vexilo-pro"));
    const LearnerStore::Result seenByFirst = first.load(name);
    const LearnerStore::Result seenBySecond = second.load(name);
    QCOMPARE(seenBySecond.status, Status::Damaged);
    const auto asideFiles = [&] {
        return QDir(folder.path()).entryList({QStringLiteral("*.odlozony-*")}, QDir::Files);
    };

    QCOMPARE(first.startAfresh(name, seenByFirst.digest).status, Status::New);
    QCOMPARE(asideFiles().size(), 1);
    // At the same moment: the second finds it set aside already.
    const LearnerStore::Result both = second.startAfresh(name, seenBySecond.digest);
    QCOMPARE(both.status, Status::New);
    QVERIFY2(both.message.contains(QStringLiteral("inne okno programu")), qPrintable(both.message));

    for (int k = 1; k <= 3; ++k)
        QVERIFY(first.recordAnswer(name, {k, k}, Today).ok());
    const QByteArray healthy = contents(file);
    const LearnerStore::Result late = second.startAfresh(name, seenBySecond.digest);
    QCOMPARE(late.status, Status::Read);
    QCOMPARE(late.progress.answers(), 3);
    QVERIFY2(late.message.contains(QStringLiteral("niczego nie odłożono")),
             qPrintable(late.message));
    QCOMPARE(contents(file), healthy);
    QCOMPARE(asideFiles().size(), 1);

    // Damaged again, but otherwise than the learner was told: left as it is.
    QVERIFY(put(file, "{\"format\": \"vexilo-progress\", \"version\": 1}"));
    const LearnerStore::Result changed = second.startAfresh(name, seenBySecond.digest);
    QCOMPARE(changed.status, Status::Failed);
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(asideFiles().size(), 1);
}

void TestLearnFlagProgressFiles::locks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("held"); // by a live window: a QLockFile of this process
    QTest::newRow("empty, of a window killed as it made it") << QByteArray() << false;
    QTest::newRow("not a lock's contents") << QByteArray("nie blokada\n") << false;
    QTest::newRow("of another computer") << QByteArray("4242\nlearnflag\ninny-komputer\n") << false;
    QTest::newRow("of this process, let go")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
               QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n"
        << false;
    QTest::newRow("held by a live window") << QByteArray() << true;
}

void TestLearnFlagProgressFiles::locks() {
    // A lock no window holds is taken over at once, whatever it holds; one
    // a live window holds makes a write that may not wait say Busy and
    // change nothing.
    QFETCH(QByteArray, text);
    QFETCH(bool, held);
    QTemporaryDir folder;
    LearnerStore store(folder.path());
    store.setLockWait(0);
    const QString name = QStringLiteral("Ala");
    QVERIFY(store.recordAnswer(name, {1, 1}, Today).ok());
    const QString lockFile = store.fileFor(name) + QStringLiteral(".lock");
    QLockFile live(lockFile);
    if (held) {
        QVERIFY(live.tryLock(0));
    } else {
        // Left behind a while ago: a lock just made may be one that its
        // window is about to take hold of.
        QFile lock(lockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write(text) == text.size() && lock.flush());
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                 QFileDevice::FileModificationTime));
    }
    const QByteArray before = contents(store.fileFor(name));
    const LearnerStore::Result result = store.recordAnswer(name, {1, 1}, Today);
    if (held) {
        QCOMPARE(result.status, Status::Busy);
        QVERIFY2(result.message.contains(QStringLiteral("zajęty przez inne okno programu")),
                 qPrintable(result.message));
        QCOMPARE(contents(store.fileFor(name)), before);
        live.unlock();
        QVERIFY(store.recordAnswer(name, {1, 1}, Today).ok());
    } else {
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.progress.answers(), 2);
    }
    QVERIFY(!QFileInfo::exists(lockFile));
}

void TestLearnFlagProgressFiles::leftoversRemoved() {
    // What a window killed while it wrote leaves beside the learner's file
    // is removed the next time the file is written; nothing else is.
    QTemporaryDir folder;
    const LearnerStore store(folder.path());
    const QString name = QStringLiteral("Ala");
    QVERIFY(store.recordAnswer(name, {1, 1}, Today).ok());
    QVERIFY(store.recordAnswer(QStringLiteral("Ola"), {1, 1}, Today).ok());
    const QString file = QFileInfo(store.fileFor(name)).fileName();
    const QString other = QFileInfo(store.fileFor(QStringLiteral("Ola"))).fileName();
    const QStringList left = {file + QStringLiteral(".a1B2c3"), file + QStringLiteral(".XyZ789")};
    const QStringList kept = {other + QStringLiteral(".a1B2c3"),
                              file + QStringLiteral(".odlozony-20261218-140512"),
                              file + QStringLiteral(".abc"), file + QStringLiteral(".abcdefg")};
    for (const QString& entry : left + kept)
        QVERIFY(put(folder.filePath(entry), "x"));
    QVERIFY(store.recordAnswer(name, {2, 2}, Today).ok());
    QStringList expected = kept + QStringList{file, other};
    expected.sort();
    QCOMPARE(filesIn(folder.path()), expected);
}

void TestLearnFlagProgressFiles::terminalText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Żaneta Łęcka.json")
                           << QStringLiteral("Żaneta Łęcka.json");
    QTest::newRow("a title and a cleared screen")
        << QStringLiteral("a\x1b]0;tytul\x07\x1b[2Jb.json")
        << QStringLiteral("a\\e]0;tytul\\x07\\e[2Jb.json");
    QTest::newRow("lines") << QStringLiteral("a\nb\r\tc") << QStringLiteral("a\\nb\\r\\tc");
    QTest::newRow("C1 and DEL") << QStringLiteral("a\u009b2Jb\x7f")
                                << QStringLiteral("a\\u009b2Jb\\x7f");
    QTest::newRow("direction turned")
        << QStringLiteral("a\u202egpj.json") << QStringLiteral("a\\u202egpj.json");
    QTest::newRow("a backslash") << QStringLiteral("a\\e") << QStringLiteral("a\\\\e");
    QTest::newRow("beyond 16 bits") << QStringLiteral("Ola 🚀") << QStringLiteral("Ola 🚀");
}

void TestLearnFlagProgressFiles::terminalText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(vexilo::terminalSafe(text), shown);
}

void TestLearnFlagProgressFiles::report() {
    const int port = place("PORT");
    const int starboard = place("STARBOARD");
    const QList<Progress> learners = {
        learner(QStringLiteral("Ala"), {{1, 5}, {2, 4}, {port, 4}, {starboard, 3}},
                {{port, starboard}, {port, port}, {starboard, port}, {3, 8}}, QDate(2026, 12, 17)),
        learner(QStringLiteral("Żaneta"), {{1, 4}, {2, 2}, {port, 1}},
                {{starboard, port}, {starboard, port}, {1, 1}}, QDate(2026, 12, 10)),
        learner(QStringLiteral("Nowy"), {}),
    };
    const ClassReport report =
        makeClassReport(learners, {QStringLiteral("a.json"), QStringLiteral("b.json")}, Today);
    QCOMPARE(report.date, Today);
    QCOMPARE(report.learners.size(), 3);
    const LearnerSummary& ala = report.learners[0];
    QCOMPARE(ala.learner, QStringLiteral("Ala"));
    QCOMPARE(ala.file, QStringLiteral("a.json"));
    // Boxes 4 and 5, in chart order.
    QCOMPARE(ala.known, (QStringList{flagName(1), flagName(2), QStringLiteral("PORT")}));
    QCOMPARE(ala.answers, 4);
    QCOMPARE(ala.right, 1);
    QCOMPARE(ala.lastPractice, QDate(2026, 12, 17));
    // As Polish sorts: Ż after N.
    QCOMPARE(report.learners[1].learner, QStringLiteral("Nowy"));
    QCOMPARE(report.learners[1].answers, 0);
    QVERIFY(!report.learners[1].lastPractice.isValid());
    QCOMPARE(report.learners[2].known, QStringList{flagName(1)});
    // Their own confusions, for a page of their own.
    QCOMPARE(report.learners[2].confusions,
             (QList<Confusion>{{QStringLiteral("STARBOARD"), QStringLiteral("PORT"), 2}}));

    // Every flag once: those asked by the share of wrong answers, learner
    // by learner, then the more learners; then those nobody was asked, in
    // chart order.
    QCOMPARE(report.flags.size(), 32);
    QSet<int> places;
    for (const FlagSummary& flag : report.flags)
        places.insert(flag.place);
    QCOMPARE(places.size(), 32);
    QCOMPARE(report.flags[0].name, QStringLiteral("STARBOARD")); // all wrong, two learners
    QCOMPARE(report.flags[0].wrong, 3);
    QCOMPARE(report.flags[0].learners, 2);
    QCOMPARE(report.flags[0].wrongShare, 1.0);
    QCOMPARE(report.flags[1].name, flagName(3));            // all wrong, one learner
    QCOMPARE(report.flags[2].name, QStringLiteral("PORT")); // half wrong
    QCOMPARE(report.flags[2].wrongShare, 0.5);
    QCOMPARE(report.flags[2].known, 1);
    QCOMPARE(report.flags[3].name, flagName(1)); // none wrong
    QCOMPARE(report.flags[3].known, 2);
    QCOMPARE(report.flags[3].right, 1);
    QCOMPARE(report.flags[4].name, flagName(2)); // not asked: in chart order
    QCOMPARE(report.flags[4].learners, 0);
    QCOMPARE(report.flags[31].place, 32);

    // Pairs either way round, the most frequent first.
    QCOMPARE(report.pairs,
             (QList<ConfusedPair>{{QStringLiteral("PORT"), QStringLiteral("STARBOARD"), 4},
                                  {flagName(3), flagName(8), 1}}));
    QVERIFY(report.unreadable.isEmpty());
}

void TestLearnFlagProgressFiles::reportRanking_data() {
    QTest::addColumn<QList<QList<int>>>("answers"); // per learner: place, right, wrong
    QTest::addColumn<QList<int>>("hardest");        // the first places
    // One learner's 10 right and 2 wrong (a sixth) against 49 wrong of
    // 70 answers at 21 learners (seven tenths): the latter is harder.
    QList<QList<int>> many = {{1, 10, 2}};
    for (int i = 0; i < 21; ++i)
        many.append({2, i < 7 ? 1 : 3, i < 7 ? 3 : 2});
    QTest::newRow("share, not count") << many << QList<int>{2, 1};
    // Each learner counts alike: one who answered a hundred times does
    // not outweigh three who each answered once.
    QTest::newRow("learner by learner")
        << QList<QList<int>>{{5, 0, 100}, {6, 100, 0}, {6, 0, 1}, {5, 1, 0}, {6, 0, 1}, {5, 1, 0}}
        << QList<int>{6, 5};
    QTest::newRow("ties: the more learners")
        << QList<QList<int>>{{7, 1, 1}, {8, 1, 1}, {8, 2, 2}} << QList<int>{8, 7};
}

void TestLearnFlagProgressFiles::reportRanking() {
    QFETCH(QList<QList<int>>, answers);
    QFETCH(QList<int>, hardest);
    QList<Progress> learners;
    QStringList files;
    for (const QList<int>& a : answers) {
        Progress p;
        p.learner = QStringLiteral("Uczeń %1").arg(learners.size() + 1);
        FlagProgress& flag = p.flags[flagName(a[0])];
        flag.box = 2;
        flag.due = Today;
        flag.right = a[1];
        flag.wrong = a[2];
        learners.append(p);
        files.append(QStringLiteral("%1.json").arg(files.size()));
    }
    const ClassReport report = makeClassReport(learners, files, Today);
    QList<int> first;
    for (const FlagSummary& flag : report.flags.mid(0, hardest.size()))
        first.append(flag.place);
    QCOMPARE(first, hardest);
    QCOMPARE(report.flags[hardest.size()].learners, 0);
}

void TestLearnFlagProgressFiles::reportCountsOnce() {
    // One learner's file given twice: as a file and in its folder, through
    // a symbolic link, and as a copy: counted once. Another file of the
    // same name with other progress: counted, and both files named.
    QTemporaryDir folder;
    const QString classFolder = folder.filePath(QStringLiteral("3b"));
    const LearnerStore store(classFolder);
    QVERIFY(store.recordAnswer(QStringLiteral("Ala"), {1, 1}, Today).ok());
    QVERIFY(store.recordAnswer(QStringLiteral("Ola"), {2, 3}, Today).ok());
    const QString ala = store.fileFor(QStringLiteral("Ala"));
    const QString link = folder.filePath(QStringLiteral("link.json"));
    QVERIFY(QFile::link(ala, link));
    const QString copy = folder.filePath(QStringLiteral("kopia.json"));
    QVERIFY(QFile::copy(ala, copy));
    Progress other;
    other.learner = QStringLiteral("Ola");
    const QString otherOla = folder.filePath(QStringLiteral("ola-domowy.json"));
    QVERIFY(put(otherOla, writeProgress(other)));

    const ClassReport report =
        makeClassReport({classFolder, ala, link, copy, folder.path(), otherOla}, Today);
    QStringList names;
    for (const LearnerSummary& summary : report.learners)
        names.append(summary.learner);
    QCOMPARE(names,
             (QStringList{QStringLiteral("Ala"), QStringLiteral("Ola"), QStringLiteral("Ola")}));
    QCOMPARE(report.flags[0].learners + report.flags[1].learners, 2); // flags 1 and 2
    QCOMPARE(report.sameLearner.size(), 2);
    for (const SameLearner& same : report.sameLearner) {
        QCOMPARE(same.learner, same.copies ? QStringLiteral("Ala") : QStringLiteral("Ola"));
        QCOMPARE(same.files.size(), 2);
        QVERIFY(same.files.contains(same.copies ? copy : otherOla));
    }
}

void TestLearnFlagProgressFiles::reportFiles() {
    QTemporaryDir folder;
    const QString classFolder = folder.filePath(QStringLiteral("3b"));
    const LearnerStore store(classFolder);
    for (const char* name : {"Ola", "Ala", "Ewa"})
        QVERIFY(store.recordAnswer(QString::fromUtf8(name), {1, 1}, Today).ok());
    QVERIFY(store.setLastLearner(QStringLiteral("Ola")));
    QVERIFY(put(classFolder + QStringLiteral("/zepsuty.json"), "{"));
    QVERIFY(put(classFolder + QStringLiteral("/opis.txt"), "nie plik postępów"));
    QVERIFY(QDir(classFolder).mkdir(QStringLiteral("stare.json")));
    const QString extra = folder.filePath(QStringLiteral("Kuba.json"));
    Progress kuba;
    kuba.learner = QStringLiteral("Kuba");
    QVERIFY(put(extra, writeProgress(kuba)));
    const QString missing = folder.filePath(QStringLiteral("brak.json"));

    // A folder's *.json files in the order of their names; a file named
    // again is read once; what cannot be read is named, with the reason.
    const ClassReport report = makeClassReport(
        {classFolder, extra, missing, store.fileFor(QStringLiteral("Ala")), extra}, Today);
    QStringList names;
    for (const LearnerSummary& summary : report.learners)
        names.append(summary.learner);
    QCOMPARE(names, (QStringList{QStringLiteral("Ala"), QStringLiteral("Ewa"),
                                 QStringLiteral("Kuba"), QStringLiteral("Ola")}));
    QCOMPARE(report.flags.last().known, 0);
    QCOMPARE(report.unreadable.size(), 2);
    QCOMPARE(report.unreadable[0].file, classFolder + QStringLiteral("/zepsuty.json"));
    QVERIFY(!report.unreadable[0].reason.isEmpty());
    QCOMPARE(report.unreadable[1].file, missing);
    QVERIFY2(report.unreadable[1].reason.contains(QStringLiteral("nie ma takiego pliku")),
             qPrintable(report.unreadable[1].reason));
    // Nothing in the folder changed.
    QCOMPARE(filesIn(classFolder).size(), 6);
}

QTEST_GUILESS_MAIN(TestLearnFlagProgressFiles)
#include "test_learnflag_progressfiles.moc"
