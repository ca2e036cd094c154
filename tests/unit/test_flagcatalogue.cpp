/*
 * Checks the flag catalogue, where an entry has one position in findflag's order and another in
 * nameflag's. A lookup by either position must reach the same entry object, so the tests compare
 * addresses as well as texts. A few rows are written out by hand, then general rules run over
 * positions 1 to FlagCount. Last, the groups are checked as unbroken ranges in both orders.
 */
#include "flagcatalogue.h"

#include <QSet>
#include <QTest>

using namespace vexilo;

class TestFlagCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with lookups() by the _data suffix and runs the test once for each
    // row added; renaming only one of them breaks the pair.
    void lookups_data();
    void lookups();
    void invariants_data();
    void invariants();
    void pathsAreDistinct();
    void groups_data();
    void groups();
};

// A few rows written out, where the two orders part company.
void TestFlagCatalogue::lookups_data() {
    QTest::addColumn<int>("findIndex");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("picturePath");
    QTest::addColumn<int>("nameIndex");
    QTest::addColumn<QString>("buttonCaption");

    QTest::newRow("first numeral") << 1 << "1 (ONE)"
                                   << "c:\\nato!\\one.bmp" << 1 << "1 (ONE)";
    QTest::newRow("zero") << 10 << "0 (ZERO)"
                          << "c:\\nato!\\zero.bmp" << 10 << "0 (ZERO)";
    // By name the four substitutes come before the special flags, so find position 11 is name
    // position 11 + 4 = 15.
    QTest::newRow("code") << 11 << "CODE or ANSWER"
                          << "c:\\nato!\\code.bmp" << 15 << "Code/Answer";
    QTest::newRow("group") << 17 << "GROUP / FLOTILLA"
                           << "c:\\nato!\\group.bmp" << 21 << "Group/Flotilla";
    QTest::newRow("turn") << 28 << "TURN"
                          << "c:\\nato!\\turn.bmp" << 32 << "Turn";
    QTest::newRow("first substitute")
        << 29 << QString::fromUtf8("1 ZASTĘPCZA") << "c:\\nato!\\1zast.bmp" << 11
        << QString::fromUtf8("1 ZASTĘPCZA");
    QTest::newRow("last substitute")
        << 32 << QString::fromUtf8("4 ZASTĘPCZA") << "c:\\nato!\\4zast.bmp" << 14
        << QString::fromUtf8("4 ZASTĘPCZA");
}

void TestFlagCatalogue::lookups() {
    QFETCH(int, findIndex);
    QFETCH(QString, displayName);
    QFETCH(QString, picturePath);
    QFETCH(int, nameIndex);
    QFETCH(QString, buttonCaption);

    const FlagEntry& byFind = entryByFindIndex(findIndex);
    const FlagEntry& byName = entryByNameIndex(nameIndex);
    // Addresses, not contents: a second entry with equal texts would fail here.
    QCOMPARE(&byFind, &byName);
    QCOMPARE(byFind.displayName(), displayName);
    QCOMPARE(byFind.picturePath(), picturePath);
    QCOMPARE(byName.buttonCaption(), buttonCaption);
}

// Every row, checked against the rules the two orders follow.
void TestFlagCatalogue::invariants_data() {
    QTest::addColumn<int>("k");
    for (int k = 1; k <= FlagCount; ++k)
        QTest::addRow("%d", k) << k;
}

void TestFlagCatalogue::invariants() {
    QFETCH(int, k);
    const FlagEntry& e = entryByFindIndex(k);
    QCOMPARE(e.findIndex(), k);
    QCOMPARE(entryByNameIndex(k).nameIndex(), k);

    // Numerals keep their position, special flags move up by the 4 substitutes (11 to 15, 28 to
    // 32), and substitutes move down by the 18 special flags (29 to 11, 32 to 14).
    const int expectedName = k <= 10 ? k : k <= 28 ? k + 4 : k - 18;
    QCOMPARE(e.nameIndex(), expectedName);
    QCOMPARE(&entryByNameIndex(e.nameIndex()), &e);

    const QString path = e.picturePath();
    QVERIFY(path.startsWith(QLatin1String("c:\\nato!\\")));
    QVERIFY(path.endsWith(QLatin1String(".bmp")));
    QCOMPARE(path, path.toLower());

    const QString name = e.displayName();
    const QString caption = e.buttonCaption();
    // Numerals and substitutes are captioned with their full name. Flags 11 and 17 differ by more
    // than case ("Code/Answer" against "CODE or ANSWER"), so their names are fixed here; the
    // others follow the pattern "Turn" and "TURN".
    if (k <= 10 || k >= 29) {
        QCOMPARE(caption, name);
    } else if (k == 11) {
        QCOMPARE(name, QStringLiteral("CODE or ANSWER"));
    } else if (k == 17) {
        QCOMPARE(name, QStringLiteral("GROUP / FLOTILLA"));
    } else {
        QCOMPARE(name, caption.toUpper());
        QCOMPARE(caption, caption.left(1) + caption.mid(1).toLower());
    }

    for (const QString& text : {name, caption, path}) {
        // Qt reads an ampersand in a button's text as the mark of a shortcut key and would not
        // show it as written.
        QVERIFY(!text.contains(QLatin1Char('&')));
        for (QChar c : text)
            QVERIFY2(c.unicode() < 128 || c == QChar(0x0118), qPrintable(text));
    }
}

void TestFlagCatalogue::pathsAreDistinct() {
    QSet<QString> paths;
    for (const FlagEntry& e : FlagCatalogue)
        paths.insert(e.picturePath());
    // A set drops duplicates, so two flags sharing a picture would leave it smaller than
    // FlagCount.
    QCOMPARE(paths.size(), FlagCount);
}

// Each group holds its flags together in both orders, where the two
// trainers place it.
void TestFlagCatalogue::groups_data() {
    QTest::addColumn<FlagKind>("group");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstName"); // its range in nameflag's order
    QTest::addColumn<int>("firstFind"); // its range in findflag's order
    QTest::newRow("numeral pennants") << FlagKind::Numeral << 10 << 1 << 1;
    QTest::newRow("substitutes") << FlagKind::Substitute << 4 << 11 << 29;
    QTest::newRow("special flags") << FlagKind::Special << 18 << 15 << 11;
}

void TestFlagCatalogue::groups() {
    QFETCH(FlagKind, group);
    QFETCH(int, count);
    QFETCH(int, firstName);
    QFETCH(int, firstFind);
    QCOMPARE(flagsInGroup(group), count);
    QCOMPARE(firstNameIndex(group), firstName);
    // The last position is inclusive: for the special flags 15 + 18 - 1 = 32.
    QCOMPARE(lastNameIndex(group), firstName + count - 1);
    for (int i = 0; i < count; ++i) {
        const FlagEntry& byName = entryByNameIndex(firstName + i);
        QCOMPARE(byName.group(), group);
        // Within a group both orders are the same.
        QCOMPARE(&entryByFindIndex(firstFind + i), &byName);
        QCOMPARE(byName.findIndex(), firstFind + i);
    }
}

QTEST_APPLESS_MAIN(TestFlagCatalogue)
#include "test_flagcatalogue.moc"
