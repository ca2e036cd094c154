#include "classreport.h"
#include "learnerstore.h"
#include "progressfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <QLockFile>

#include <thread>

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

    void report();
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
    QCOMPARE(report.learners[1].known, QStringList{flagName(1)});
    QCOMPARE(report.learners[2].answers, 0);
    QVERIFY(!report.learners[2].lastPractice.isValid());

    // Every flag once; the fewest who know it first, then the most wrong
    // answers, then chart order.
    QCOMPARE(report.flags.size(), 32);
    QSet<int> places;
    for (const FlagSummary& flag : report.flags)
        places.insert(flag.place);
    QCOMPARE(places.size(), 32);
    QCOMPARE(report.flags[0].name, QStringLiteral("STARBOARD")); // 3 wrong
    QCOMPARE(report.flags[0].wrong, 3);
    QCOMPARE(report.flags[0].learners, 2);
    QCOMPARE(report.flags[1].name, flagName(3));             // 1 wrong
    QCOMPARE(report.flags[2].name, flagName(4));             // then chart order
    QCOMPARE(report.flags[29].name, QStringLiteral("PORT")); // one knows it
    QCOMPARE(report.flags[29].known, 1);
    QCOMPARE(report.flags[30].name, flagName(2));
    QCOMPARE(report.flags[31].name, flagName(1)); // both know it
    QCOMPARE(report.flags[31].known, 2);
    QCOMPARE(report.flags[31].right, 1);

    // Pairs either way round, the most frequent first.
    QCOMPARE(report.pairs,
             (QList<ConfusedPair>{{QStringLiteral("PORT"), QStringLiteral("STARBOARD"), 4},
                                  {flagName(3), flagName(8), 1}}));
    QVERIFY(report.unreadable.isEmpty());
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
                                 QStringLiteral("Ola"), QStringLiteral("Kuba")}));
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
