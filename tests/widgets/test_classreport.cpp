/*
 * Runs two Qt Test cases against real widgets and temporary folders. The first drives a
 * ReportDialog directly and compares its source list, summary text and button states after each
 * change. The second starts the whole program, triggers its menu action and lets queued handlers
 * answer the dialogs that open, then checks the event log, the status bar and the text of the PDFs
 * written. The two cases share only the data folder that initTestCase prepares, which must be
 * ready before the program starts; each makes its own learner store.
 */
#include "learnerstore.h"
#include "learnflagtest.h"
#include "reportdialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;
using namespace learnflagtest;
using learnflag::LearnerStore;
using learnflag::ReportDialog;
using widgettest::EventLog;

// learnflag's class report: its dialog, and the report saved and printed
// through the File menu.
class TestClassReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void classReportDialog();
    void classReportThroughTheMenu();

private:
    // Filled once in initTestCase and read by Program in the menu test; the folder is deleted
    // together with the test object.
    QTemporaryDir m_data;
};

void TestClassReport::initTestCase() {
    QVERIFY(learnflagtest::setUp(m_data));
}

void TestClassReport::classReportDialog() {
    // What the report would hold, said as files come and go; its two ways
    // out only while a learner's file can be read.
    QTemporaryDir folder;
    const LearnerStore store(folder.filePath(QStringLiteral("postepy")));
    QVERIFY(store.recordAnswer(QStringLiteral("Ala"), {1, 1}, QDate(2026, 12, 18)).ok());
    const QString damaged = folder.filePath(QStringLiteral("zepsuty.json"));
    // A lone opening brace is incomplete JSON, so this file exists but cannot be read as a
    // learner's progress.
    QVERIFY(bmpfixture::write(damaged, "{"));

    // This folder does not exist, so the dialog must start with no sources instead of proposing
    // it.
    ReportDialog dialog(folder.filePath(QStringLiteral("nie-ma")));
    // Captures the dialog by reference, so each call reads its current state. The two flags print
    // as 0 or 1, print button first: "| 1 1" means both are enabled.
    const auto state = [&] {
        return QStringLiteral("%1 | %2 %3")
            .arg(dialog.summary()->text())
            .arg(dialog.printButton()->isEnabled())
            .arg(dialog.saveButton()->isEnabled());
    };
    QCOMPARE(dialog.sources(), QStringList());
    QCOMPARE(state(), QString::fromUtf8("Dodaj pliki postępów uczniów albo folder z nimi. | 0 0"));
    dialog.setSources({damaged});
    QCOMPARE(state(), QString::fromUtf8("Żadnego z tych plików nie da się odczytać jako pliku "
                                        "postępów. | 0 0"));
    // Four entries shrink to two: the repeated file and the same folder with a trailing slash are
    // dropped, and the order of first mention stays.
    dialog.setSources({damaged, store.folder(), damaged, store.folder() + QStringLiteral("/")});
    QCOMPARE(dialog.sources(), (QStringList{damaged, store.folder()}));
    QCOMPARE(state(), QString::fromUtf8("W raporcie: 1 uczeń. Plików, których nie da się "
                                        "odczytać: 1; raport je wymieni. | 1 1"));
    // Removed from the list by choosing it.
    dialog.list()->item(0)->setSelected(true);
    // Item 0 is the damaged file, so the unreadable count leaves the summary while the one learner
    // remains.
    dialog.findChild<QPushButton*>(QStringLiteral("removeReportSource"))->click();
    QCOMPARE(dialog.sources(), QStringList{store.folder()});
    QCOMPARE(state(), QString::fromUtf8("W raporcie: 1 uczeń. | 1 1"));
    // A folder that is there is proposed at once, and Enter alone saves
    // its report.
    ReportDialog proposing(store.folder());
    QCOMPARE(proposing.sources(), QStringList{store.folder()});
    proposing.show();
    // Without an active window there is no focus widget to compare or to send the key to.
    QVERIFY(QTest::qWaitForWindowActive(&proposing));
    QCOMPARE(QApplication::focusWidget(), proposing.list());
    QVERIFY(proposing.saveButton()->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(proposing.result(), int(QDialog::Accepted));
    QCOMPARE(proposing.output(), ReportDialog::Output::Pdf);
}

void TestClassReport::classReportThroughTheMenu() {
    // File → Raport klasy…: the learners' folder proposed, then the file
    // dialog, then the report, as the other documents are saved.
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // Runs on an early return from a failed check too, and before the temporary folder is removed,
    // since it is declared after it.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldData); });
    // Must come after the variable is set; the next check stops the test before it records answers
    // anywhere but in the temporary folder.
    const LearnerStore store = LearnerStore::forUser();
    QVERIFY(store.folder().startsWith(data.path()));
    for (const char* name : {"Ala Kowalska", "Żaneta Łęcka"})
        QVERIFY(store.recordAnswer(QString::fromUtf8(name), {1, 1}, QDate(2026, 12, 18)).ok());

    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("raport.pdf"));
    {
        QStringList proposed;
        // Handlers are listed in the order the dialogs open. A failed QVERIFY inside one leaves
        // only that lambda, so the sources are copied out and compared later in the test body.
        DialogAnswers answers({[&](QDialog* dialog) {
                                   auto* report = qobject_cast<ReportDialog*>(dialog);
                                   QVERIFY(report);
                                   proposed = report->sources();
                                   report->saveButton()->click();
                               },
                               saveAs(file)});
        program.action("classReportAction")->trigger();
        // The dialog opens once the press has returned.
        QCoreApplication::processEvents();
        QCOMPARE(answers.seen, (QStringList{QString::fromUtf8("Raport klasy"),
                                            QString::fromUtf8("Zapisz raport klasy jako PDF")}));
        QCOMPARE(proposed, QStringList{store.folder()});
        QCOMPARE(log.lines.filter(QStringLiteral("report ")),
                 QStringList{QStringLiteral("report learners=2 unreadable=0")});
        QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
                 QStringLiteral("Zapisano w pliku ") + file);
        // Non-breaking spaces become plain ones, so that names with a space in them match the
        // expected strings.
        const QString text = pdfText(file).replace(QChar::Nbsp, QLatin1Char(' '));
        for (const char* expected : {"Raport klasy", "Ala Kowalska", "Żaneta Łęcka", "1 (ONE)"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    // Saving must leave nothing but the report itself. This has to be checked before printing,
    // which adds a second file to the same folder.
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("raport.pdf")});

    // Printed, to a file: the way of Save as PDF again.
    const QString printed = out.filePath(QStringLiteral("druk.pdf"));
    // The block above has closed, so the first set of answers is gone before this one takes over.
    DialogAnswers printing({[](QDialog* dialog) {
                                auto* report = qobject_cast<ReportDialog*>(dialog);
                                QVERIFY(report);
                                report->printButton()->click();
                            },
                            [&printed](QDialog* dialog) {
                                auto* print = qobject_cast<QPrintDialog*>(dialog);
                                QVERIFY(print);
                                QVERIFY(printToFile(print, printed));
                            }});
    program.action("classReportAction")->trigger();
    // The dialog opens once the press has returned.
    QCoreApplication::processEvents();
    // Two dialogs: the report dialog, then the print dialog.
    QCOMPARE(printing.seen.size(), 2);
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + printed);
    QVERIFY(pdfText(printed).contains(QString::fromUtf8("Żaneta Łęcka")));
}

QTEST_MAIN(TestClassReport)
#include "test_classreport.moc"
