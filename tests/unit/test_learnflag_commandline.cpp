/*
 * Checks how learnflag's arguments become a CommandLine, which of them call for a run without a
 * window, and how a drawn test is written back as a command. Accepted rows compare the parsed
 * fields, defaults included, while refused rows compare the whole Polish message, so rewording a
 * message means changing its row. The parser is handed the program's name first, as in a real
 * argument list. One test closes the circle: it draws a test, writes its command, parses that and
 * draws again, expecting the same places.
 */
#include "commandline.h"

#include <QProcess>
#include <QTest>

using namespace learnflag;
using Action = CommandLine::Action;

// QFETCH and addColumn carry these types through Qt's meta-type system. The macro has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(learnflag::CommandLine::Action)
Q_DECLARE_METATYPE(learnflag::Material)
Q_DECLARE_METATYPE(learnflag::FlagGroups)

// learnflag's command line as the application leaves it, and the choice of
// a run without a window before the application is made.
class TestLearnFlagCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void report_data();
    void report();
    void ourOptionsAmongQts_data();
    void ourOptionsAmongQts();
    void keyRemakesItsTest_data();
    void keyRemakesItsTest();
    void remakeCommandQuotesTheFile_data();
    void remakeCommandQuotesTheFile();
};

// Each row spells out the full result, so the window and help rows also pin the defaults: the
// chart, no file, 20 flags, all groups.
void TestLearnFlagCommandLine::accepted_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Material>("material");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<FlagGroups>("groups");
    // 0 means that no variant was given; it cannot clash with a real one, since --variant accepts
    // only 1 and up.
    QTest::addColumn<int>("variant");
    const FlagGroups all = AllGroups;
    const Material chart = Material::Chart;
    QTest::newRow("none: the window")
        << QStringList{} << Action::Window << chart << "" << 20 << all << 0;
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << chart << "" << 20 << all << 0;
    QTest::newRow("help, short") << QStringList{"-h"} << Action::Help << chart << "" << 20 << all
                                 << 0;
    // Help wins over two faults at once: 0 is out of range for --variant, and --test is missing.
    QTest::newRow("help over an error")
        << QStringList{"--variant", "0", "--help"} << Action::Help << chart << "" << 20 << all << 0;
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << chart << "" << 20
                             << all << 0;
    QTest::newRow("the chart") << QStringList{"--pdf", "tablica.pdf"} << Action::WritePdf << chart
                               << "tablica.pdf" << 20 << all << 0;
    // The blank in the name needs no quotes here, because the arguments arrive already split.
    QTest::newRow("with =") << QStringList{"--pdf=a b.pdf"} << Action::WritePdf << chart
                            << "a b.pdf" << 20 << all << 0;
    // The word after --pdf is its value whatever it looks like, so the material stays the chart
    // and the file is called "--cards".
    QTest::newRow("a file named like an option")
        << QStringList{"--pdf", "--cards"} << Action::WritePdf << chart << "--cards" << 20 << all
        << 0;
    QTest::newRow("the cards") << QStringList{"--cards", "--pdf", "fiszki.pdf"} << Action::WritePdf
                               << Material::Cards << "fiszki.pdf" << 20 << all << 0;
    QTest::newRow("a test by default")
        << QStringList{"--pdf", "t.pdf", "--test"} << Action::WritePdf << Material::Test << "t.pdf"
        << 20 << all << 0;
    // Blanks around a group's name are dropped, and the order of the names does not matter: these
    // three add up to AllGroups. 32 is the largest count, 10 + 4 + 18.
    QTest::newRow("a test of everything")
        << QStringList{"--pdf",
                       "t.pdf",
                       "--test",
                       "--count",
                       "32",
                       "--groups",
                       "special,numeral, substitute",
                       "--variant",
                       "48213"}
        << Action::WritePdf << Material::Test << "t.pdf" << 32 << all << 48213;
    // A count equal to what the group holds is still accepted. The conversion to FlagGroups is
    // needed because Qt Test compares the type of a value with that of its column, and a lone
    // FlagGroup is another type.
    QTest::newRow("one group, all its flags")
        << QStringList{"--test", "--pdf", "t.pdf", "--groups", "substitute", "--count", "4"}
        << Action::WritePdf << Material::Test << "t.pdf" << 4 << FlagGroups(FlagGroup::Substitute)
        << 0;
    // The largest value an int holds; one more is refused in refused_data().
    QTest::newRow("the largest variant")
        << QStringList{"--pdf", "t.pdf", "--test", "--count=1", "--variant=2147483647"}
        << Action::WritePdf << Material::Test << "t.pdf" << 1 << all << 2147483647;
    // Without --count: 20, or all the chosen groups hold where that is
    // fewer, as the test dialog has it.
    const struct {
        const char* groups;
        FlagGroups chosen;
        // The smaller of 20 and the sum of the groups: numeral and substitute give 10 + 4 = 14,
        // while special and substitute give 18 + 4 = 22 and are cut to 20.
        int count;
    } defaults[] = {
        {"numeral", FlagGroup::Numeral, 10},
        {"substitute", FlagGroup::Substitute, 4},
        {"special", FlagGroup::Special, 18},
        {"numeral,substitute", FlagGroup::Numeral | FlagGroup::Substitute, 14},
        {"special,substitute", FlagGroup::Special | FlagGroup::Substitute, 20},
    };
    // qPrintable points into a temporary string that is gone after this statement; that is enough,
    // as newRow copies the tag.
    for (const auto& d : defaults)
        QTest::newRow(qPrintable(QStringLiteral("no count, groups %1").arg(d.groups)))
            << QStringList{"--pdf", "t.pdf", "--test", "--groups", d.groups} << Action::WritePdf
            << Material::Test << "t.pdf" << d.count << d.chosen << 0;
    QTest::newRow("standard output") << QStringList{"--pdf", "-", "--test", "--variant", "5"}
                                     << Action::WritePdf << Material::Test << "-" << 20 << all << 5;
    // Groups form a set, so naming one twice adds nothing: the flags to choose from are still 10,
    // not 20.
    QTest::newRow("a group twice")
        << QStringList{"--pdf", "t.pdf", "--test", "--groups", "numeral,numeral", "--count", "10"}
        << Action::WritePdf << Material::Test << "t.pdf" << 10 << FlagGroups(FlagGroup::Numeral)
        << 0;
}

void TestLearnFlagCommandLine::accepted() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(Material, material);
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(FlagGroups, groups);
    QFETCH(int, variant);
    const CommandLine line = parseCommandLine(QStringList{"learnflag"} + arguments);
    // Checked first, so that a row refused by mistake prints the parser's message instead of a
    // puzzling mismatch of fields.
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    QCOMPARE(line.action, action);
    QCOMPARE(line.material, material);
    QCOMPARE(line.file, file);
    QCOMPARE(line.test.count, count);
    QCOMPARE(line.test.groups, groups);
    QCOMPARE(line.test.variant, variant);
    // No row of this test asks for a report; those that do are in report_data().
    QVERIFY(!line.report);
}

void TestLearnFlagCommandLine::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // the whole line after "learnflag: "
    QTest::newRow("an unknown option") << QStringList{"--zoom"} << "nieznana opcja --zoom";
    QTest::newRow("an unknown short option") << QStringList{"-x"} << "nieznana opcja -x";
    QTest::newRow("an unknown option with --pdf")
        << QStringList{"--pdf", "a.pdf", "--bogus"} << "nieznana opcja --bogus";
    QTest::newRow("an argument") << QStringList{"tablica.pdf"}
                                 << "nieoczekiwany argument „tablica.pdf”";
    // A missing value and an empty one are told apart: this row ends after --pdf, the next passes
    // an empty string, and each has its own message.
    QTest::newRow("--pdf without its file")
        << QStringList{"--pdf"} << "po opcji --pdf brak wartości";
    QTest::newRow("--pdf with an empty name")
        << QStringList{"--pdf", ""} << "--pdf wymaga nazwy pliku";
    // A repeated option is an error; neither the first nor the last value quietly wins.
    QTest::newRow("--pdf twice") << QStringList{"--pdf", "a.pdf", "--pdf", "b.pdf"}
                                 << "opcja --pdf podana więcej niż raz";
    QTest::newRow("a value to --cards")
        << QStringList{"--pdf", "a.pdf", "--cards=yes"} << "opcja --cards nie przyjmuje wartości";
    QTest::newRow("--cards without --pdf")
        << QStringList{"--cards"} << "opcja --cards działa tylko z opcją --pdf";
    // Both options lack something they depend on, or would without --test; the message names
    // --test, the one that needs --pdf.
    QTest::newRow("--test without --pdf")
        << QStringList{"--test", "--count", "5"} << "opcja --test działa tylko z opcją --pdf";
    QTest::newRow("--cards and --test") << QStringList{"--pdf", "a.pdf", "--cards", "--test"}
                                        << "opcje --cards i --test wykluczają się";
    QTest::newRow("--variant without --test") << QStringList{"--pdf", "a.pdf", "--variant", "7"}
                                              << "opcja --variant działa tylko z opcją --test";
    QTest::newRow("--count with the cards")
        << QStringList{"--pdf", "a.pdf", "--cards", "--count", "7"}
        << "opcja --count działa tylko z opcją --test";
    QTest::newRow("--groups with the chart") << QStringList{"--pdf", "a.pdf", "--groups", "special"}
                                             << "opcja --groups działa tylko z opcją --test";
    const QString count = QStringLiteral("--count przyjmuje liczbę flag od 1 do 32, nie „%1”");
    // The limits are 1 and 32, and only plain digits count. QString::toInt alone would let "+5"
    // and " 5" through, so the parser has to be stricter than that. The last value does not fit an
    // int.
    for (const char* bad : {"0", "33", "-1", "+5", " 5", "5x", "", "99999999999"})
        QTest::newRow(qPrintable(QStringLiteral("count %1").arg(bad)))
            << QStringList{"--pdf", "a.pdf", "--test", "--count", bad} << count.arg(bad);
    // 20 lies within 1 to 32 but exceeds the 4 substitutes, so the count can be judged only once
    // the groups are known, even though --count comes first.
    QTest::newRow("more than the groups hold")
        << QStringList{"--pdf", "a.pdf", "--test", "--count", "20", "--groups", "substitute"}
        << "--count 20: wybrane grupy mają tylko 4 flagi";
    QTest::newRow("an unknown group")
        << QStringList{"--pdf", "a.pdf", "--test", "--groups", "numeral,pennants"}
        << "nieznana grupa flag „pennants” w --groups (są: numeral, substitute, special)";
    QTest::newRow("a group's name in capitals")
        << QStringList{"--pdf", "a.pdf", "--test", "--groups", "Special"}
        << "nieznana grupa flag „Special” w --groups (są: numeral, substitute, special)";
    // Both items are blank once trimmed. They are not reported as unknown groups; the complaint is
    // that no group is left.
    QTest::newRow("no group") << QStringList{"--pdf", "a.pdf", "--test", "--groups", " , "}
                              << "--groups wymaga co najmniej jednej grupy: numeral, substitute, "
                                 "special";
    const QString variant =
        QStringLiteral("--variant przyjmuje liczbę całkowitą od 1 do 2147483647, nie „%1”");
    // 2147483648 is one more than an int can hold and must be refused, not wrapped round to a
    // negative number.
    for (const char* bad : {"0", "-3", "2147483648", "12a", "1e3", ""})
        QTest::newRow(qPrintable(QStringLiteral("variant %1").arg(bad)))
            << QStringList{"--pdf", "a.pdf", "--test", "--variant", bad} << variant.arg(bad);
}

void TestLearnFlagCommandLine::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CommandLine line = parseCommandLine(QStringList{"learnflag"} + arguments);
    QCOMPARE(line.action, Action::Error);
    QCOMPARE(line.error, error);
    // The message is shown on a single line after the program's name, so it must not contain a
    // line break.
    QVERIFY(!line.error.contains(QLatin1Char('\n')));
}

// An empty error marks a row that must be accepted. In refused rows the sources are only a filler,
// since report() returns before comparing them.
void TestLearnFlagCommandLine::report_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("sources"); // the files and folders of the report
    QTest::addColumn<QString>("error");       // or the whole line after "learnflag: "
    QTest::newRow("a folder") << QStringList{"--pdf", "raport.pdf", "--report", "postepy"}
                              << QStringList{"postepy"} << "";
    // --report is a switch without a value of its own: the sources are the free arguments, which
    // may come before it, and they keep their order and spelling, down to the slash in "3b/".
    QTest::newRow("files and folders, the option last")
        << QStringList{"--pdf", "r.pdf", "a.json", "3b/", "b c.json", "--report"}
        << QStringList{"a.json", "3b/", "b c.json"} << "";
    // After a bare "--" words are no longer read as options, which is how a source can be called
    // "--cards".
    QTest::newRow("a file named like an option, after --")
        << QStringList{"--report", "--pdf", "r.pdf", "--", "--cards"} << QStringList{"--cards"}
        << "";
    QTest::newRow("nothing to report") << QStringList{"--pdf", "r.pdf", "--report"} << QStringList{}
                                       << "--report wymaga co najmniej jednego pliku postępów "
                                          "albo folderu z nimi";
    QTest::newRow("without --pdf") << QStringList{"--report", "a.json"} << QStringList{}
                                   << "opcja --report działa tylko z opcją --pdf";
    QTest::newRow("with the cards") << QStringList{"--pdf", "r.pdf", "--report", "a", "--cards"}
                                    << QStringList{} << "opcje --report i --cards wykluczają się";
    QTest::newRow("with a test") << QStringList{"--pdf", "r.pdf", "--test", "--report", "a"}
                                 << QStringList{} << "opcje --report i --test wykluczają się";
    QTest::newRow("a test's option")
        << QStringList{"--pdf", "r.pdf", "--report", "a", "--count", "5"} << QStringList{}
        << "opcja --count działa tylko z opcją --test";
    QTest::newRow("a value to --report")
        << QStringList{"--pdf", "r.pdf", "--report=a.json"} << QStringList{}
        << "opcja --report nie przyjmuje wartości";
    // Without --report a file is still no argument of the chart's.
    QTest::newRow("files without --report") << QStringList{"--pdf", "r.pdf", "a.json"}
                                            << QStringList{} << "nieoczekiwany argument „a.json”";
}

void TestLearnFlagCommandLine::report() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, sources);
    QFETCH(QString, error);
    const CommandLine line = parseCommandLine(QStringList{"learnflag"} + arguments);
    QCOMPARE(line.error, error);
    // A refused row is settled by its message and action; the other fields are not compared.
    if (!error.isEmpty()) {
        QCOMPARE(line.action, Action::Error);
        return;
    }
    QCOMPARE(line.action, Action::WritePdf);
    QVERIFY(line.report);
    QCOMPARE(line.reportSources, sources);
    // The accepted rows write to either r.pdf or raport.pdf, and the second does not end with
    // "r.pdf".
    QVERIFY(line.file.endsWith(QStringLiteral("r.pdf")) ||
            line.file == QStringLiteral("raport.pdf"));
}

void TestLearnFlagCommandLine::ourOptionsAmongQts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ours");
    QTest::newRow("none") << QStringList{} << false;
    // Values such as "xcb" and ":0" stand as separate words and must not be taken for something of
    // ours.
    QTest::newRow("Qt's alone") << QStringList{"-platform",     "xcb", "-style=fusion", "--reverse",
                                               "-qwindowtitle", "x y", "-display",      ":0"}
                                << false;
    // Whole words after one dash, as Qt reads them: no -h in -stylesheet,
    // no -v in -visual.
    QTest::newRow("Qt's with the letters of ours")
        << QStringList{"-stylesheet", "a.qss", "-visual", "33", "-session", "s"} << false;
    QTest::newRow("unknown") << QStringList{"--bogus", "extra"} << false;
    QTest::newRow("a document among Qt's")
        << QStringList{"-platform", "xcb", "--pdf", "a.pdf", "-style", "fusion"} << true;
    // namesOurOptions only recognises our options and does not judge them: --cards alone gives
    // true here, and parseCommandLine then refuses it for lack of --pdf.
    QTest::newRow("the cards alone, which make no sense") << QStringList{"--cards"} << true;
    QTest::newRow("a report") << QStringList{"--report", "a.json"} << true;
    // Each request is put after one of Qt's options, so looking at the first argument alone would
    // miss it.
    for (const char* asked : {"-h", "--help", "--help-all", "-v", "--version"})
        QTest::addRow("%s", asked) << QStringList{"-reverse", asked} << true;
}

// Whether a run shows no window, decided from the whole command line before
// the application is made: by our options only, whatever of Qt's are there.
void TestLearnFlagCommandLine::ourOptionsAmongQts() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ours);
    QCOMPARE(namesOurOptions(QStringList{"learnflag"} + arguments), ours);
}

void TestLearnFlagCommandLine::keyRemakesItsTest_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<FlagGroups>("groups");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("summary"); // the key's line
    // Three numeral pennants and special flags only: the line names both
    // groups whichever the flags drawn came from.
    QTest::newRow("two groups, few flags")
        << 3 << (FlagGroup::Numeral | FlagGroup::Special) << 1
        << "Liczba flag: 3, grupy: proporce cyfrowe, flagi specjalne, wariant 1.";
    // The summary lists the groups in a fixed order, numerals, substitutes, special flags; a set
    // of groups keeps no order of its own.
    QTest::newRow("all groups, by default")
        << 20 << AllGroups << 48213
        << "Liczba flag: 20, grupy: proporce cyfrowe, proporce zastępcze, flagi specjalne, "
           "wariant 48213.";
    // With the largest variant the row also shows that the number survives being written out and
    // read back.
    QTest::newRow("one flag of one group")
        << 1 << FlagGroups(FlagGroup::Substitute) << 2147483647
        << "Liczba flag: 1, grupy: proporce zastępcze, wariant 2147483647.";
    QTest::newRow("every flag") << 32 << AllGroups << 7
                                << "Liczba flag: 32, grupy: proporce cyfrowe, proporce "
                                   "zastępcze, flagi specjalne, wariant 7.";
}

void TestLearnFlagCommandLine::keyRemakesItsTest() {
    QFETCH(int, count);
    QFETCH(FlagGroups, groups);
    QFETCH(int, variant);
    QFETCH(QString, summary);
    const DrawnTest test = drawTest({count, groups, variant});
    QCOMPARE(testSummary(test), summary);
    // The command under the key, read back as the program reads it, makes
    // the same flags in the same order.
    const QString command = remakeCommand(test, testFileName(variant));
    // splitCommand understands double quotes but not the single ones that remakeCommand puts round
    // awkward names. The round trip works because a name like sprawdzian-48213.pdf needs no
    // quotes.
    QStringList arguments = QProcess::splitCommand(command);
    // value(0) gives an empty string for an empty list, so a command that came out empty fails the
    // comparison instead of stopping the program.
    QCOMPARE(arguments.value(0), QStringLiteral("learnflag"));
    const CommandLine line = parseCommandLine(arguments);
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    QCOMPARE(line.action, Action::WritePdf);
    QCOMPARE(line.material, Material::Test);
    QCOMPARE(line.file, QStringLiteral("sprawdzian-%1.pdf").arg(variant));
    QCOMPARE(line.test.count, count);
    QCOMPARE(line.test.groups, groups);
    QCOMPARE(line.test.variant, variant);
    // Drawn from the parsed options, not from the row's values. The lists are compared in order,
    // so the same flags in another order would fail.
    QCOMPARE(drawTest(line.test).places, test.places);
}

// Letters without accents, digits and the marks / _ - . go unquoted; the rows further down each
// hold something that puts the whole name in single quotes.
void TestLearnFlagCommandLine::remakeCommandQuotesTheFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written"); // as the command line has it
    QTest::newRow("plain") << "sprawdzian-5.pdf"
                           << "sprawdzian-5.pdf";
    QTest::newRow("a path") << "/home/ola/klasa_3b/t.pdf"
                            << "/home/ola/klasa_3b/t.pdf";
    QTest::newRow("standard output") << "-"
                                     << "-";
    QTest::newRow("a blank") << "klasa 3b.pdf"
                             << "'klasa 3b.pdf'";
    QTest::newRow("Polish letters") << "łódź.pdf"
                                    << "'łódź.pdf'";
    // A single quote cannot stand inside single quotes in a shell, so the quoted part is closed,
    // an escaped quote is added and a new part opened: 'Ola'\''s.pdf'. The doubled backslash is
    // C++ spelling for one.
    QTest::newRow("a quote") << "Ola's.pdf"
                             << "'Ola'\\''s.pdf'";
    // Within single quotes the shell expands nothing, so the dollar sign, the semicolon and the
    // star stay part of the name.
    QTest::newRow("shell marks") << "$(rm x);*.pdf"
                                 << "'$(rm x);*.pdf'";
    // Quoted, the tilde is no longer replaced by the home folder: the command names a folder
    // literally called "~".
    QTest::newRow("a home folder") << "~/t.pdf"
                                   << "'~/t.pdf'";
}

void TestLearnFlagCommandLine::remakeCommandQuotesTheFile() {
    QFETCH(QString, file);
    QFETCH(QString, written);
    // The test is the same for each row, so only the file's spelling can change the command.
    const DrawnTest test = drawTest({2, FlagGroup::Numeral, 9});
    QCOMPARE(remakeCommand(test, file),
             QStringLiteral("learnflag --pdf %1 --test --count 2 --groups numeral --variant 9")
                 .arg(written));
}

// No application object is created: parsing, drawing and quoting are tested here without one.
QTEST_APPLESS_MAIN(TestLearnFlagCommandLine)
#include "test_learnflag_commandline.moc"
