/*
 * Turns the program's arguments into a CommandLine that holds one action: open the window, show
 * help or the version, write a PDF, or report an error. parseCommandLine() lets Qt's parser split
 * the arguments, then checks which options go together and stops at the first error; readTest()
 * checks the values that belong to a test. The option table in addOptions() is shared with
 * namesOurOptions() and showHelp(), so the three know the same options.
 */
#include "commandline.h"

#include "counted.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace learnflag {

namespace {

// Our options' names.
constexpr QLatin1String Pdf("pdf");
constexpr QLatin1String Cards("cards");
constexpr QLatin1String Test("test");
constexpr QLatin1String Count("count");
constexpr QLatin1String Groups("groups");
constexpr QLatin1String Variant("variant");
constexpr QLatin1String Report("report");

// Options of ours that take a value.
bool takesValue(QStringView name) {
    // Must name the same options that addOptions() declares with a value name, since parseError()
    // relies on it. --report is not among them: its files are positional arguments.
    return name == Pdf || name == Count || name == Groups || name == Variant;
}

// "-x" or "--name", as the user would write it.
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString quoted(const QString& text) {
    return QStringLiteral("„%1”").arg(text);
}

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Tablica morskich flag sygnałowych. Z opcją --pdf learnflag zapisuje do pliku PDF "
        "tablicę flag, fiszki albo sprawdzian z kluczem odpowiedzi i kończy pracę, nie "
        "otwierając okna:\n"
        "  learnflag --pdf PLIK [--cards | --test [--count N] [--groups LISTA] "
        "[--variant V]]\n"
        "albo raport klasy z plików postępów uczniów:\n"
        "  learnflag --pdf PLIK --report PLIK_LUB_FOLDER..."));
    parser.addHelpOption();
    parser.addVersionOption();
    // An entry with a third string takes a value, which that string names in the help; an entry
    // without one is a plain switch.
    parser.addOptions({
        {Pdf,
         QStringLiteral("Zapisuje do pliku PDF tablicę flag (bez --cards i --test). Istniejący "
                        "plik zostaje zastąpiony dopiero wtedy, gdy cały dokument jest gotowy. "
                        "Plik „-” to standardowe wyjście."),
         QStringLiteral("plik")},
        {Cards, QStringLiteral("Z --pdf: fiszki, osiem stron A4 do druku dwustronnego (obracanie "
                               "wzdłuż dłuższej krawędzi): obrazki, a na odwrocie nazwy.")},
        {Test, QStringLiteral("Z --pdf: sprawdzian i klucz odpowiedzi na osobnej stronie. Bez "
                              "--variant losuje nowy wariant i wypisuje jego numer (przy --pdf - "
                              "na standardowe wyjście błędów).")},
        {Count,
         QStringLiteral("Z --test: liczba flag, od 1 do %1 (domyślnie %2, a gdy wybrane "
                        "grupy mają mniej flag, wszystkie ich flagi).")
             .arg(vexilo::FlagCount)
             .arg(DefaultTestCount),
         QStringLiteral("liczba")},
        {Groups,
         QStringLiteral("Z --test: grupy flag, oddzielone przecinkami: numeral (proporce "
                        "cyfrowe), substitute (zastępcze), special (flagi specjalne); "
                        "domyślnie wszystkie."),
         QStringLiteral("lista")},
        {Variant,
         QStringLiteral("Z --test: wariant, liczba całkowita od 1; ten sam wariant, liczba "
                        "flag i grupy dają ten sam sprawdzian."),
         QStringLiteral("numer")},
        {Report,
         QStringLiteral("Z --pdf: raport klasy z plików postępów uczniów podanych po opcji "
                        "(pliki albo foldery, z których brane są pliki *.json). Pliku, którego "
                        "nie da się odczytać, raport nie obejmuje, ale go wymienia.")},
    });
    parser.addPositionalArgument(QStringLiteral("PLIK_LUB_FOLDER"),
                                 QStringLiteral("Z --report: pliki postępów i foldery z nimi."),
                                 QStringLiteral("[PLIK_LUB_FOLDER...]"));
}

// What the parser found wrong, in our words.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
    // Unknown options are reported first, so the loop below deals with options the parser knows.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("nieznana opcja %1").arg(dashed(unknown.first()));
    // Starts at 1 to pass over the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // What follows a bare -- is positional, even if it begins with dashes.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // For "--count=5" the sign is at 7, so 5 characters from position 2 give "count"; without
        // a sign, -1 takes the rest.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        if (equals >= 0 && !takesValue(name))
            return QStringLiteral("opcja --%1 nie przyjmuje wartości").arg(name);
        // A value can be lacking only at the very end: anywhere else the parser takes the next
        // argument as the value, whatever it looks like.
        if (equals < 0 && takesValue(name) && i + 1 == arguments.size())
            return QStringLiteral("po opcji --%1 brak wartości").arg(name);
    }
    // Whatever the checks above did not recognise keeps the parser's own message.
    return parser.errorText();
}

// "1 flaga", "4 flagi", "10 flag", "22 flagi".
QString flags(int n) {
    return vexilo::counted(n, "flaga", "flagi", "flag");
}

// A whole number written as such, without sign or blanks.
bool readNumber(const QString& text, int& number) {
    // The digits are checked first because toInt() alone would also take a sign and surrounding
    // blanks. Too large a number, such as 99999999999, passes this check and is refused by
    // toInt(). An empty text is refused on its own, as all_of() holds for no characters.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return false;
    bool ok = false;
    number = text.toInt(&ok);
    return ok;
}

// The test's options; an error, or an empty string.
QString readTest(const QCommandLineParser& parser, TestChoice& test) {
    if (parser.isSet(Groups)) {
        // The preset groups are cleared, so that just the listed ones count.
        test.groups = {};
        for (const QString& item : parser.value(Groups).split(QLatin1Char(','))) {
            const QString name = item.trimmed();
            // Empty items are passed over: "numeral,,special" gives two groups, while "," gives
            // none and is refused after the loop.
            if (name.isEmpty())
                continue;
            const auto known = std::find(GroupNames.begin(), GroupNames.end(), name);
            if (known == GroupNames.end())
                return QStringLiteral("nieznana grupa flag %1 w --groups (są: numeral, "
                                      "substitute, special)")
                    .arg(quoted(name));
            // The name's position in GroupNames serves as the group's index, so that list must
            // keep the order groupAt() goes by. A group named twice changes nothing.
            test.groups |= groupAt(std::size_t(known - GroupNames.begin()));
        }
        if (!test.groups)
            return QStringLiteral(
                "--groups wymaga co najmniej jednej grupy: numeral, substitute, special");
    }
    if (parser.isSet(Count)) {
        const QString count = parser.value(Count);
        // The range is looked at only after the number was read, as test.count holds no usable
        // value otherwise.
        if (!readNumber(count, test.count) || test.count < 1 || test.count > vexilo::FlagCount)
            return QStringLiteral("--count przyjmuje liczbę flag od 1 do %1, nie %2")
                .arg(vexilo::FlagCount)
                .arg(quoted(count));
    } else {
        // The default depends on the groups, so these must have been read before.
        test.count = defaultCount(test.groups); // as the test dialog has it
    }
    // A count from 1 to FlagCount can still be more than the chosen groups hold, so it is compared
    // with them as well.
    if (test.count > flagsIn(test.groups))
        return QStringLiteral("--count %1: wybrane grupy mają tylko %2")
            .arg(test.count)
            .arg(flags(flagsIn(test.groups)));
    // Without the option test.variant is left as it came in.
    if (parser.isSet(Variant)) {
        const QString variant = parser.value(Variant);
        if (!readNumber(variant, test.variant) || test.variant < MinVariant)
            return QStringLiteral("--variant przyjmuje liczbę całkowitą od %1 do %2, nie %3")
                .arg(MinVariant)
                .arg(MaxVariant)
                .arg(quoted(variant));
    }
    return {};
}

CommandLine failed(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = error;
    return line;
}

} // namespace

// The order of the checks decides which message the user sees when several things are wrong. Every
// check on combinations comes before any value is stored in the result.
CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // parse() and not process(), which would print messages and end the program itself.
    if (!parser.parse(arguments))
        return failed(parseError(parser, arguments));

    CommandLine line;
    // Help and version come before the checks on combinations, so "--help --cards" shows the help
    // although --cards needs --pdf. An unknown option still fails above.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::Help;
        line.qtOptionsHelp = parser.isSet(QStringLiteral("help-all"));
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    const bool report = parser.isSet(Report);
    // Just --report takes positional arguments; without it, a stray word is an error.
    if (!report && !parser.positionalArguments().isEmpty())
        return failed(QStringLiteral("nieoczekiwany argument %1")
                          .arg(quoted(parser.positionalArguments()[0])));
    // The parser's value() would quietly take the last of several values. Switches such as --cards
    // may be repeated, as that changes nothing.
    for (QLatin1String name : {Pdf, Count, Groups, Variant})
        if (parser.values(name).size() > 1)
            return failed(QStringLiteral("opcja --%1 podana więcej niż raz").arg(name));

    const bool pdf = parser.isSet(Pdf);
    const bool test = parser.isSet(Test);
    // Must come before the return for the window, or "learnflag --cards" would open the window and
    // ignore the option.
    for (QLatin1String name : {Cards, Test, Count, Groups, Variant, Report})
        if (!pdf && parser.isSet(name))
            return failed(QStringLiteral("opcja --%1 działa tylko z opcją --pdf").arg(name));
    if (!pdf)
        return line; // the window
    // --count, --groups and --variant need no check against --report here: --test is ruled out
    // with it, so the loop further down refuses them.
    for (QLatin1String name : {Cards, Test})
        if (report && parser.isSet(name))
            return failed(QStringLiteral("opcje --report i --%1 wykluczają się").arg(name));
    if (report && parser.positionalArguments().isEmpty())
        return failed(QStringLiteral("--report wymaga co najmniej jednego pliku postępów albo "
                                     "folderu z nimi"));
    if (parser.isSet(Cards) && test)
        return failed(QStringLiteral("opcje --cards i --test wykluczają się"));
    for (QLatin1String name : {Count, Groups, Variant})
        if (!test && parser.isSet(name))
            return failed(QStringLiteral("opcja --%1 działa tylko z opcją --test").arg(name));

    line.file = parser.value(Pdf);
    // Reached by "--pdf=" or an empty argument after --pdf: the option is set, but names no file.
    if (line.file.isEmpty())
        return failed(QStringLiteral("--pdf wymaga nazwy pliku"));
    // --cards and --test cannot both be set by now. With --report the material is Chart, so
    // line.report has to be looked at to tell the two apart.
    line.material = test ? Material::Test : parser.isSet(Cards) ? Material::Cards : Material::Chart;
    line.report = report;
    if (report)
        line.reportSources = parser.positionalArguments();
    if (test) {
        // readTest() may have filled in part of line.test when it fails; that line is dropped, and
        // failed() returns a fresh one with just the error.
        const QString error = readTest(parser, line.test);
        if (!error.isEmpty())
            return failed(error);
    }
    line.action = CommandLine::Action::WritePdf;
    return line;
}

// Tells whether at least one option of addOptions() is among the arguments, help and version
// included. It checks neither values nor combinations; that is left to parseCommandLine().
bool namesOurOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // A word after one dash is one option, as Qt reads its own: -stylesheet
    // or -visual is no -h or -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.parse(arguments); // Qt's options are unknown to it; ours are found all the same
    return !parser.optionNames().isEmpty();
}

// Does not return. The parser is given a made-up list of the program's name and one help option,
// so nothing else on the real command line can turn the help into an error message.
void showHelp(bool withQtOptions) {
    QCommandLineParser parser;
    addOptions(parser);
    // The parser prints and ends the program itself.
    parser.process({QCoreApplication::arguments().value(0),
                    withQtOptions ? QStringLiteral("--help-all") : QStringLiteral("--help")});
    std::exit(0);
}

} // namespace learnflag
