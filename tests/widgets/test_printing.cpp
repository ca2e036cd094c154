#include "bmpfixture.h"
#include "chartpictures.h"
#include "documents.h"
#include "learnflagtest.h"
#include "testdialog.h"
#include "testpages.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace vexilo;
using namespace learnflagtest;
using learnflag::FlagGroup;
using learnflag::Material;
using learnflag::TestDialog;
using widgettest::BoxCloser;
using widgettest::colourOf;
using widgettest::EventLog;
using widgettest::near;
using widgettest::writePictures;

// learnflag's documents printed and saved as PDF: the chart, the cards and
// the test, their dialogs, the pages a printer is given and the files
// that cannot be written.
class TestPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void pdf();
    void pdfThroughDialog_data();
    void pdfThroughDialog();
    void printToFile();
    void fullDisk();
    void pdfUnwritable_data();
    void pdfUnwritable();
    void testDialog_data();
    void testDialog();
    void testThroughTheMenu();
    void pagesOnAPrinter_data();
    void pagesOnAPrinter();
    void pagesPastTheDocument_data();
    void pagesPastTheDocument();
    void printDialogOffersTheDocumentsPages_data();
    void printDialogOffersTheDocumentsPages();
    void printDialogInPolish();
    void missingPictures_data();
    void missingPictures();

private:
    QTemporaryDir m_data;
};

void TestPrinting::initTestCase() {
    QVERIFY(learnflagtest::setUp(m_data));
}

void TestPrinting::pdf() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    // Hidden names and zoom do not touch the page.
    program.action("hideNamesAction")->trigger();
    program.action("zoomInAction")->trigger();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("tablica.pdf"));
    QVERIFY(program.mainWindow.savePdf(file));
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + file);
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"tablica.pdf"});

    // One page, A4 portrait.
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    QVERIFY2(!info.isEmpty(), "pdfinfo");
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    QVERIFY(info.contains(QString::fromUtf8("Vexilo – tablica flag")));

    // The names as text: the title, the headings and every flag.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .value_or(QString());
    QVERIFY2(!text.isEmpty(), "pdftotext");
    QVERIFY(text.contains(QString::fromUtf8("Vexilo – tablica flag")));
    for (const auto& group : learnflag::ChartGroups)
        QVERIFY2(text.contains(QString::fromUtf16(group.heading)),
                 qPrintable(QString::fromUtf16(group.heading)));
    for (const QString& name : allNames())
        QVERIFY2(text.contains(name), qPrintable(name));

    // The pictures: every flag's colour on the rendered page, large enough,
    // and in reading order.
    const QString png = out.filePath(QStringLiteral("page"));
    QVERIFY(run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                 QStringLiteral("-singlefile"), file, png}));
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() < page.height(), true);
    QPointF previous(-1, -1);
    for (int k = 1; k <= FlagCount; ++k) {
        QRect found;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (near(page.pixelColor(x, y), colourOf(k), 6))
                    found |= QRect(x, y, 1, 1);
        // At 50 dpi, a centimetre is about 20 pixels: pictures several
        // centimetres wide.
        QVERIFY2(found.width() >= 50,
                 qPrintable(QStringLiteral("flag %1: %2 px wide").arg(k).arg(found.width())));
        const QPointF centre = QRectF(found).center();
        QVERIFY(centre.y() > previous.y() + 5 ||
                (std::abs(centre.y() - previous.y()) <= 5 && centre.x() > previous.x()));
        previous = centre;
    }
}

void TestPrinting::pdfThroughDialog_data() {
    QTest::addColumn<QString>("typed");    // the name typed into the dialog
    QTest::addColumn<bool>("exists");      // a file of the name written is there
    QTest::addColumn<int>("answer");       // the key that answers a question
    QTest::addColumn<QString>("question"); // the question asked, if any
    QTest::addColumn<QString>("written");  // the file written, if any
    const QString replace = QString::fromUtf8("Plik %1 już istnieje.\nCzy zastąpić go nowym?");
    QTest::newRow("without an ending") << "moja tablica" << false << 0 << ""
                                       << "moja tablica.pdf";
    QTest::newRow("ending in .pdf") << "tablica.pdf" << false << 0 << ""
                                    << "tablica.pdf";
    QTest::newRow("another ending") << "flagi.v2" << false << 0 << ""
                                    << "flagi.v2.pdf";
    QTest::newRow("another ending, file kept")
        << "flagi.v2" << true << int(Qt::Key_Escape) << replace << "";
    QTest::newRow("another ending, file replaced")
        << "flagi.v2" << true << int(Qt::Key_Return) << replace << "flagi.v2.pdf";
}

void TestPrinting::pdfThroughDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, written);
    QTemporaryDir out;
    const QString target =
        out.filePath(typed.endsWith(QLatin1String(".pdf")) ? typed : typed + QLatin1String(".pdf"));
    if (exists)
        QVERIFY(bmpfixture::write(target, "kept"));
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    bool asked = false;
    const widgettest::WhenShown<QFileDialog> answerDialog([&](QFileDialog* dialog) {
        if (asked)
            return;
        asked = true;
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Zapisz tablicę jako PDF"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        typeFileName(dialog, out.filePath(typed));
    });
    BoxCloser closer(answer ? answer : int(Qt::Key_Return));
    QTest::keyClick(&program.mainWindow, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(asked);

    if (question.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
    } else {
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().text, question.arg(target));
        QCOMPARE(closer.boxes.first().buttons, (QStringList{"Tak", "Nie"}));
    }
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (written.isEmpty()) {
        QCOMPARE(file.readAll(), QByteArray("kept"));
        QVERIFY(log.lines.filter(QRegularExpression(QStringLiteral("^pdf "))).isEmpty());
        QVERIFY(program.mainWindow.statusBar()->currentMessage().isEmpty());
    } else {
        QCOMPARE(target, out.filePath(written));
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + target);
        // Where it went, in the status bar.
        QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
                 QStringLiteral("Zapisano w pliku ") + target);
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QFileInfo(target).fileName()});
}

void TestPrinting::printToFile() {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    if (!printToFileThroughDialog(program.action("printAction"), file))
        QFAIL("no print dialog");
    // The way of Save as PDF: the whole document in place, said where.
    QCOMPARE(log.lines.last(), QStringLiteral("pdf saved ") + file);
    QCOMPARE(program.mainWindow.statusBar()->currentMessage(),
             QStringLiteral("Zapisano w pliku ") + file);
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"druk.pdf"});
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
}

void TestPrinting::fullDisk() {
    // A filesystem of a few hundred kilobytes that the test may fill: see
    // test_learnflag_full_disk.
    const QString folder = qEnvironmentVariable("VEXILO_TEST_FULL_DISK");
    if (folder.isEmpty())
        QSKIP("needs a small filesystem of its own (test_learnflag_full_disk)");
    const QString kept = folder + QStringLiteral("/tablica.pdf");
    QVERIFY(bmpfixture::write(kept, "kept"));
    // Filled but for a few kilobytes, less than any page takes.
    {
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const qint64 fill = QStorageInfo(folder).bytesAvailable() - 8192;
        QVERIFY(fill > 0);
        QVERIFY(filler.write(QByteArray(fill, '\0')) == fill);
    }
    const QStringList before = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const qint64 freeBefore = QStorageInfo(folder).bytesAvailable();

    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    BoxCloser closer;
    qint64 freeWhileOpen = -1;
    QStringList openWhileOpen;
    closer.whileOpen = [&](const widgettest::SeenBox&) {
        freeWhileOpen = QStorageInfo(folder).bytesAvailable();
        openWhileOpen = filesOpenIn(folder);
    };
    const QString reason = QString::fromUtf8(": brak miejsca na dysku.");

    // Save as PDF over a file that is there: the file stays as it was.
    QVERIFY(!program.mainWindow.savePdf(kept));
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes.last().text,
             QStringLiteral("Nie udało się zapisać pliku ") + kept + reason);
    // The space that the partial file took is free again as the box shows.
    QCOMPARE(freeWhileOpen, freeBefore);
    QCOMPARE(openWhileOpen, QStringList());
    QCOMPARE(log.lines.last(), QStringLiteral("message closed"));
    QVERIFY(log.lines.contains(QStringLiteral("pdf failed ") + kept));

    // Printing to a file goes the same way.
    const QString printed = folder + QStringLiteral("/druk.pdf");
    QVERIFY(printToFileThroughDialog(program.action("printAction"), printed));
    QCOMPARE(closer.boxes.size(), 2);
    QCOMPARE(closer.boxes.last().text,
             QStringLiteral("Nie udało się zapisać pliku ") + printed + reason);
    QCOMPARE(freeWhileOpen, freeBefore);
    QVERIFY(!log.lines.contains(QStringLiteral("printed")));
    QVERIFY(program.mainWindow.statusBar()->currentMessage().isEmpty());

    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

void TestPrinting::pdfUnwritable_data() {
    QTest::addColumn<QString>("where"); // inside the test's folder
    QTest::newRow("folder that is a file") << "plik/tablica.pdf";
    QTest::newRow("no such folder") << "brak/tablica.pdf";
    QTest::newRow("a folder by that name") << "folder.pdf";
}

void TestPrinting::pdfUnwritable() {
    QFETCH(QString, where);
    QTemporaryDir out;
    QVERIFY(bmpfixture::write(out.filePath(QStringLiteral("plik")), "not a folder"));
    QVERIFY(QDir(out.path()).mkdir(QStringLiteral("folder.pdf")));
    const QStringList before = QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const QString file = out.filePath(where);
    BoxCloser closer;
    QVERIFY(!program.mainWindow.savePdf(file));
    QCOMPARE(closer.boxes.size(), 1);
    const widgettest::SeenBox box = closer.boxes.first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith(QStringLiteral("Nie udało się zapisać pliku ") + file + ": "),
             qPrintable(box.text));
    QVERIFY2(box.text.size() >
                 QStringLiteral("Nie udało się zapisać pliku : ").size() + file.size(),
             "the reason is given");
    QVERIFY(log.lines.contains(QStringLiteral("pdf failed ") + file));
    // Nothing written, no temporary file left.
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QVERIFY(QDir(out.filePath(QStringLiteral("folder.pdf"))).isEmpty());
}

void TestPrinting::testDialog_data() {
    QTest::addColumn<QList<int>>("groups"); // the groups checked (0..2)
    QTest::addColumn<int>("most");          // the count at most
    QTest::addColumn<bool>("ok");
    QTest::newRow("all") << QList<int>{0, 1, 2} << 32 << true;
    QTest::newRow("numeral pennants") << QList<int>{0} << 10 << true;
    QTest::newRow("substitutes") << QList<int>{1} << 4 << true;
    QTest::newRow("special flags") << QList<int>{2} << 18 << true;
    QTest::newRow("numerals and substitutes") << QList<int>{0, 1} << 14 << true;
    QTest::newRow("none") << QList<int>{} << 1 << false;
}

void TestPrinting::testDialog() {
    QFETCH(QList<int>, groups);
    QFETCH(int, most);
    QFETCH(bool, ok);
    TestDialog dialog(learnflag::TestChoice{}, 48213);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sprawdzian"));
    QPushButton* okButton = dialog.buttons()->button(QDialogButtonBox::Ok);
    QVERIFY(dialog.buttons()->button(QDialogButtonBox::Cancel));
    // As it starts: 20 of all the flags, a new variant.
    QCOMPARE(dialog.countBox()->value(), 20);
    QCOMPARE(dialog.countBox()->minimum(), 1);
    QCOMPARE(dialog.countBox()->maximum(), 32);
    QCOMPARE(QApplication::focusWidget(), dialog.countBox());
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.countBox())->text(QAccessible::Name),
             QStringLiteral("Liczba flag:"));
    QCOMPARE(dialog.groupBox(1)->text(), QString::fromUtf8("Proporce &zastępcze (4)"));
    QVERIFY(!dialog.variantGiven()->isChecked());
    QVERIFY(!dialog.variantBox()->isEnabled());
    QCOMPARE(dialog.variantBox()->value(), 48213); // the last, to make again
    QCOMPARE(dialog.choice().variant, 0);

    // The groups, by keys as the user would choose them (a button's key
    // presses it a moment later, as a click shows).
    const char keys[] = {'c', 'z', 's'};
    for (int g = 0; g < 3; ++g)
        if (!groups.contains(g))
            QTest::keyClick(QApplication::focusWidget(), keys[g], Qt::AltModifier);
    QTRY_COMPARE(dialog.countBox()->maximum(), most);
    QCOMPARE(dialog.countBox()->value(), std::min(20, most));
    QCOMPARE(okButton->isEnabled(), ok);
    const learnflag::TestChoice chosen = dialog.choice();
    QCOMPARE(chosen.count, std::min(20, most));
    for (int g = 0; g < 3; ++g)
        QCOMPARE(chosen.groups.testFlag(learnflag::groupAt(std::size_t(g))), groups.contains(g));

    // All the groups again: the count comes back to what was set.
    for (int g = 0; g < 3; ++g)
        dialog.groupBox(std::size_t(g))->setChecked(true);
    QCOMPARE(dialog.countBox()->value(), 20);
    QVERIFY(okButton->isEnabled());

    // A variant given.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(dialog.variantBox()->isEnabled());
    QCOMPARE(dialog.choice().variant, 48213);
    dialog.variantBox()->setValue(7);
    QCOMPARE(dialog.choice().variant, 7);
}

void TestPrinting::testThroughTheMenu() {
    // The test's dialog, then the file dialog: the test of the choices
    // made, which the dialog offers again the next time.
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("sprawdzian.pdf"));
    QStringList offered; // what the test dialog showed each time
    auto choose = [&offered](int count, QList<int> groups, int variant) {
        return [&offered, count, groups, variant](QDialog* dialog) {
            auto* test = qobject_cast<TestDialog*>(dialog);
            if (!test) {
                dialog->reject();
                return;
            }
            offered.append(QStringLiteral("%1 %2%3%4 %5 %6")
                               .arg(test->countBox()->value())
                               .arg(test->groupBox(0)->isChecked())
                               .arg(test->groupBox(1)->isChecked())
                               .arg(test->groupBox(2)->isChecked())
                               .arg(test->variantGiven()->isChecked())
                               .arg(test->variantBox()->value()));
            if (count == 0) {
                test->buttons()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            for (int g = 0; g < 3; ++g)
                test->groupBox(std::size_t(g))->setChecked(groups.contains(g));
            test->countBox()->setValue(count);
            test->variantGiven()->setChecked(variant > 0);
            if (variant > 0)
                test->variantBox()->setValue(variant);
            test->buttons()->button(QDialogButtonBox::Ok)->click();
        };
    };
    {
        DialogAnswers answers({choose(5, {0, 1}, 48213), saveAs(file)});
        program.action("saveTestPdfAction")->trigger();
        QCOMPARE(answers.seen,
                 (QStringList{"Sprawdzian", QString::fromUtf8("Zapisz sprawdzian jako PDF")}));
    }
    QCOMPARE(log.lines.mid(1), (QStringList{"test variant=48213 count=5", "pdf saved " + file}));
    // The key names the flags of the variant's draw, in order.
    const learnflag::DrawnTest drawn =
        learnflag::drawTest({5, FlagGroup::Numeral | FlagGroup::Substitute, 48213});
    QCOMPARE(pdfPages(file), 2);
    const QString key = pdfText(file, 2, 2);
    QVERIFY2(key.contains(QString::fromUtf16(learnflag::KeyHeading)), qPrintable(key));
    qsizetype at = 0;
    for (int i = 0; i < drawn.places.size(); ++i) {
        const QString line = QStringLiteral("%1. %2").arg(i + 1).arg(
            entryByNameIndex(drawn.places[i]).displayName());
        at = key.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral("\n") + key));
    }
    for (int page : {1, 2})
        QVERIFY(pdfText(file, page, page).contains(QStringLiteral("Wariant 48213")));

    // Offered again, and cancelled: nothing drawn, no file dialog.
    {
        DialogAnswers answers({choose(0, {}, 0)});
        program.action("printTestAction")->trigger();
        QCOMPARE(answers.seen, QStringList{"Sprawdzian"});
    }
    // Without a variant: a new one each time, which the dialog offers
    // after.
    const QString another = out.filePath(QStringLiteral("nowy.pdf"));
    {
        DialogAnswers answers({choose(3, {2}, 0), saveAs(another), choose(0, {}, 0)});
        program.action("saveTestPdfAction")->trigger();
        program.action("saveTestPdfAction")->trigger();
    }
    const QRegularExpressionMatch drawnAnew =
        QRegularExpression(QStringLiteral("^test variant=(\\d+) count=3$"))
            .match(log.lines.filter(QStringLiteral("test ")).last());
    QVERIFY(drawnAnew.hasMatch());
    const int variant = drawnAnew.captured(1).toInt();
    QVERIFY(variant >= 1 && variant <= learnflag::NewVariantLimit);
    QVERIFY(pdfText(another, 1, 1).contains(QStringLiteral("Wariant %1").arg(variant)));
    QCOMPARE(offered, (QStringList{"20 111 0 1", "5 110 1 48213", "5 110 1 48213",
                                   QStringLiteral("3 001 0 %1").arg(variant)}));
    QCOMPARE(program.mainWindow.testChoice().count, 3);
}

void TestPrinting::pagesOnAPrinter_data() {
    QTest::addColumn<Material>("material");
    QTest::addColumn<int>("first"); // the print dialog's range; 0: all
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("pages"); // a text on each page printed
    const QString hint = QStringLiteral("Wydrukuj dwustronnie");
    const QStringList all = {hint, "2 (TWO)", hint, "1 ZASTĘPCZA", hint, "EMERGENCY", hint, "TURN"};
    QTest::newRow("the cards") << Material::Cards << 0 << 0 << all;
    QTest::newRow("a sheet of cards") << Material::Cards << 3 << 4 << all.mid(2, 2);
    QTest::newRow("to past the end") << Material::Cards << 7 << 99 << all.mid(6);
    const QString heading = QString::fromUtf16(learnflag::TestHeading);
    const QString key = QString::fromUtf16(learnflag::KeyHeading);
    // 32 flags: three pages of questions, twelve on the first, fourteen on
    // the next, then the key.
    QTest::newRow("the test") << Material::Test << 0 << 0
                              << QStringList{heading, "21.", "32.", key};
    QTest::newRow("the test without its key")
        << Material::Test << 1 << 3 << QStringList{heading, "21.", "32."};
    QTest::newRow("the key") << Material::Test << 4 << 4 << QStringList{key};
}

void TestPrinting::pagesOnAPrinter() {
    // A printer's dialog may choose some of the pages: a class gets the
    // test and a teacher its key, or one sheet of cards is printed again.
    QFETCH(Material, material);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, pages);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const learnflag::DrawnTest test = learnflag::drawTest({32, learnflag::AllGroups, 1});
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        learnflag::makeDocument(material, program.mainWindow.pictures(), test).setUp(printer);
        printer.setOutputFileName(file);
        if (first > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(first, last);
        }
        QVERIFY(program.mainWindow.printOn(printer, material, test));
    }
    QCOMPARE(log.lines.last(), QStringLiteral("printed"));
    QCOMPARE(pdfPages(file), pages.size());
    for (int page = 1; page <= pages.size(); ++page)
        QVERIFY2(pdfText(file, page, page).contains(pages[page - 1]),
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(pages[page - 1])));
}

void TestPrinting::pagesPastTheDocument_data() {
    QTest::addColumn<Material>("material");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("refusal");
    // A list of pages typed into the dialog ("4") is not held to the
    // document's pages as its spin boxes are: the error names the pages,
    // not a file.
    QTest::newRow("the test, from page 5")
        << Material::Test << 5
        << "Nie można wydrukować sprawdzianu od strony 5: dokument ma tylko 4 strony.";
    QTest::newRow("the cards, from page 9")
        << Material::Cards << 9
        << "Nie można wydrukować fiszek od strony 9: dokument ma tylko 8 stron.";
}

void TestPrinting::pagesPastTheDocument() {
    QFETCH(Material, material);
    QFETCH(int, first);
    QFETCH(QString, refusal);
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    const learnflag::DrawnTest test = learnflag::drawTest({32, learnflag::AllGroups, 1});
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    BoxCloser closer;
    {
        QPrinter printer(QPrinter::HighResolution);
        learnflag::makeDocument(material, program.mainWindow.pictures(), test).setUp(printer);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, first);
        QVERIFY(!program.mainWindow.printOn(printer, material, test));
    }
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(closer.boxes.first().text, refusal);
    QVERIFY(!log.lines.contains(QStringLiteral("printed")));
    QVERIFY(!QFileInfo::exists(file));
}

void TestPrinting::printDialogOffersTheDocumentsPages_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("pages");
    QTest::newRow("the cards") << "printCardsAction" << 8;
    // 32 flags: three pages of questions and the key.
    QTest::newRow("the test") << "printTestAction" << 4;
}

void TestPrinting::printDialogOffersTheDocumentsPages() {
    QFETCH(QString, action);
    QFETCH(int, pages);
    Program program(m_data.path());
    QVERIFY(program.start());
    int minimum = -1;
    int maximum = -1;
    QList<DialogAnswers::Answer> steps;
    if (action == QLatin1String("printTestAction"))
        steps << [](QDialog* dialog) { // the test's dialog: every flag
            if (auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("countBox")))
                count->setValue(32);
            dialog->accept();
        };
    steps << [&](QDialog* dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            minimum = print->minPage();
            maximum = print->maxPage();
        }
        dialog->reject();
    };
    DialogAnswers answers(steps);
    program.action(qPrintable(action))->trigger();
    QCOMPARE(minimum, 1);
    QCOMPARE(maximum, pages);
}

namespace {

// What a dialog says: its widgets' texts, titles, tips and list items,
// without the marks of their keys.
QStringList dialogTexts(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                // The names of paper sizes, as Polish has them too (A4,
                // Letter), but those made of words.
                if (box->objectName() != QLatin1String("pageSizeCombo") ||
                    box->itemText(i).contains(QRegularExpression(
                        QStringLiteral("Envelope|Koperta|Postcard|Pocztówka|Fan-fold|Składanka"))))
                    texts << box->itemText(i);
    }
    QStringList cleaned;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        if (!text.trimmed().isEmpty())
            cleaned << text;
    }
    cleaned.removeDuplicates();
    return cleaned;
}

// Qt's print dialog as learnflag opens it, with a range of pages.
// Qt's print dialog as learnflag opens it, with a range of pages, and the
// dialog of its printer's properties (the page and its layout).
QStringList printDialogTexts() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 4);
    QStringList texts = dialogTexts(&dialog);
    auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (!properties)
        return texts << QStringLiteral("(no properties button)");
    const widgettest::WhenShown<QDialog> answer([&](QDialog* shown) {
        if (shown != &dialog) {
            texts << dialogTexts(shown);
            shown->reject();
        }
    });
    dialog.show();
    properties->click();
    dialog.reject();
    texts.removeDuplicates();
    return texts;
}

} // namespace

void TestPrinting::printDialogInPolish() {
    // The print dialog's texts as Qt has them, without any catalogue...
    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    QVERIFY(!translators.isEmpty());
    for (QTranslator* translator : translators)
        QCoreApplication::removeTranslator(translator);
    const QStringList english = printDialogTexts();
    for (QTranslator* translator : translators)
        QCoreApplication::installTranslator(translator);
    // ...and as the programs show it: none is left in English, but what
    // reads the same in Polish.
    const QStringList polish = printDialogTexts();
    // What reads the same in Polish: the names of units and of numbers of
    // pages to a sheet.
    QSet<QString> same{QStringLiteral("..."), QStringLiteral("OK"), QStringLiteral("Didot (DD)"),
                       QString::fromUtf8("Pica (P\u0338)")};
    for (const char* sheet : {"1 (1x1)", "2 (2x1)", "4 (2x2)", "6 (2x3)", "9 (3x3)", "16 (4x4)"})
        same.insert(QLatin1String(sheet));
    QStringList untranslated;
    for (const QString& text : polish)
        if (english.contains(text) && !same.contains(text))
            untranslated << text;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    for (const char* text :
         {"Druk dwustronny", "Strony", "Zaawansowane", "Koperta DL", "Pocztówka"})
        QVERIFY2(polish.contains(QString::fromUtf8(text)), text);
}

void TestPrinting::missingPictures_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("groups"); // the test's; all its flags asked
    QTest::addColumn<QString>("refusal");   // the error box; empty: none
    const QString file = QStringLiteral("%1/nato!/emergency.bmp");
    QTest::newRow("the cards") << "saveCardsPdfAction" << QList<int>{}
                               << QString::fromUtf8(
                                      "Nie można przygotować fiszek: nie da się odczytać "
                                      "obrazka ") +
                                      file + ".";
    QTest::newRow("printed cards")
        << "printCardsAction" << QList<int>{}
        << QString::fromUtf8("Nie można przygotować fiszek: nie da się odczytać "
                             "obrazka ") +
               file + ".";
    QTest::newRow("a test with the flag")
        << "saveTestPdfAction" << QList<int>{2}
        << QString::fromUtf8("Nie można przygotować sprawdzianu: nie da się odczytać obrazka ") +
               file + ".";
    QTest::newRow("a test without it") << "saveTestPdfAction" << QList<int>{0, 1} << "";
    QTest::newRow("the chart, with an empty frame") << "savePdfAction" << QList<int>{} << "";
}

void TestPrinting::missingPictures() {
    // The cards and the test are of no use without a picture they show;
    // the chart shows an empty frame, as on screen.
    QFETCH(QString, action);
    QFETCH(QList<int>, groups);
    QFETCH(QString, refusal);
    QTemporaryDir data;
    QVERIFY(writePictures(data.path()));
    const QString missing = PictureFolder(data.path()).fileFor(entryByNameIndex(20).picturePath());
    QVERIFY(missing.endsWith(QLatin1String("emergency.bmp")));
    QVERIFY(QFile::remove(missing));
    Program program(data.path());
    QVERIFY(program.start());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("plik.pdf"));
    BoxCloser closer;
    // The test's dialog: all the flags of the groups. The print dialog
    // is cancelled.
    QList<DialogAnswers::Answer> dialogs = {saveAs(file)};
    if (action.contains(QLatin1String("Test")))
        dialogs.prepend([&groups](QDialog* dialog) {
            auto* test = qobject_cast<TestDialog*>(dialog);
            for (int g = 0; test && g < 3; ++g)
                test->groupBox(std::size_t(g))->setChecked(groups.contains(g));
            if (test)
                test->countBox()->setValue(32);
            dialog->accept();
        });
    {
        DialogAnswers answers(dialogs);
        program.action(action.toLatin1().constData())->trigger();
    }
    if (refusal.isEmpty()) {
        QVERIFY(closer.boxes.isEmpty());
        if (action.startsWith(QLatin1String("save")))
            QVERIFY(QFile::exists(file));
    } else {
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(closer.boxes.first().text, refusal.arg(data.path()));
        QVERIFY(!QFile::exists(file));
    }
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
