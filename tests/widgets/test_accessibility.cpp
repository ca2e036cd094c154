/*
 * Compares what Qt's accessibility interfaces report for single controls and for whole windows
 * with expected tables. Qt Test runs each test function once per row of its _data partner.
 * controls() builds one control under a plain parent and checks its interface property by
 * property, while windows() builds a window, flattens its tree with treeOf() and compares the
 * result as a whole with the row's list. Order and number of children count there as much as roles
 * and names, so adding, removing or moving a child in a window means editing its list in
 * windows_data().
 */
#include "aboutwindow.h"
#include "accessibility.h"
#include "controls.h"
#include "picturebox.h"
#include "picturefolder.h"
#include "scriptedrandom.h"
#include "widgettest.h"

#include "../../findflag/answerwindow.h"
#include "../../findflag/mainwindow.h"
#include "../../nameflag/mainwindow.h"

#include <QAccessible>
#include <QTest>

#include <memory>

using namespace vexilo;

namespace {

// One object as assistive technology sees it.
struct Seen {
    QAccessible::Role role;
    QString name;
    // Lets two lists of Seen be compared with ==, which windows() relies on: equal means same
    // length, same order, and the same role and name at each position.
    bool operator==(const Seen&) const = default;
};

// Used for the failure message in windows(). Each object takes one line, with its role in
// hexadecimal as in Qt's Role enum, so an OK button reads 2b "OK".
QString describe(const QList<Seen>& list) {
    QStringList lines;
    for (const Seen& s : list)
        lines.append(QStringLiteral("%1 \"%2\"").arg(int(s.role), 0, 16).arg(s.name));
    return lines.join(QLatin1Char('\n'));
}

// Qt keeps the returned interface in its own cache and owns it, so callers must not delete it.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The text a control offers through its text interface; a null string
// where it has none.
QString textOf(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    // The end offset is the character count, so the whole text is fetched and not just a visible
    // part.
    return text ? text->text(0, text->characterCount()) : QString();
}

// The window and its children, one level deep, in the order of the tree.
QList<Seen> treeOf(QWidget* window) {
    QAccessibleInterface* iface = accessible(window);
    // The list starts with the window itself. Each child is then followed at once by its own
    // children, with nothing to mark the nesting: in an about window the panel comes first, then
    // its icon and labels, then the OK button. Anything deeper is not read.
    QList<Seen> seen{{iface->role(), iface->text(QAccessible::Name)}};
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        seen.append({child->role(), child->text(QAccessible::Name)});
        // The about window's panel holds its texts.
        for (int j = 0; j < child->childCount(); ++j)
            seen.append({child->child(j)->role(), child->child(j)->text(QAccessible::Name)});
    }
    return seen;
}

} // namespace

// The program's own controls and windows as assistive technology sees them
// through Qt's accessibility interfaces: roles, names, texts and actions.
// (Qt's offscreen platform has no accessibility bridge, so the events of a
// caption change are checked on the bus, by the end-to-end tests.)
class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void controls_data();
    void controls();
    void windows_data();
    void windows();
};

void TestAccessibility::initTestCase() {
    widgettest::initPlatform();
}

void TestAccessibility::controls_data() {
    // Names and types of the columns must match the QFETCH lines in controls(), and each row
    // streams its values in this order. The role travels as an int and is cast back to nothing
    // more than an int for the comparison.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // null: no text interface
    QTest::addColumn<QStringList>("actions");
    const QStringList none;
    QTest::newRow("label") << "label" << int(QAccessible::StaticText) << "Procent :"
                           << "Procent :" << none;
    // Drawn as two lines; read as one, without the padding that breaks it.
    QTest::newRow("wrapped label")
        << "wrapped" << int(QAccessible::StaticText)
        << QString::fromUtf8("Program pomaga w krótkim czasie opanować znajomość flag Nato.")
        << QString::fromUtf8("Program pomaga w krótkim czasie opanować znajomość flag Nato.")
        << none;
    // The caption decides the role: with one the panel is expected to read as static text, without
    // one, as in the next row, as a nameless pane.
    QTest::newRow("panel with a caption") << "panel" << int(QAccessible::StaticText) << "NEGATIVE"
                                          << "NEGATIVE" << none;
    QTest::newRow("panel without a caption") << "empty panel" << int(QAccessible::Pane) << ""
                                             << "" << none;
    QTest::newRow("picture box") << "picture" << int(QAccessible::Graphic) << "Flaga" << QString()
                                 << none;
    // Qt's accessible button.
    QTest::newRow("picture button")
        << "picture button" << int(QAccessible::Button) << "Flaga 5" << QString()
        << QStringList{QAccessibleActionInterface::pressAction()};
}

void TestAccessibility::controls() {
    QFETCH(QString, kind);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, actions);
    // Owns the control made below, so nothing is deleted by hand, and serves as the expected
    // accessible parent in the last check.
    QWidget parent;
    parent.resize(400, 300);
    QWidget* control = nullptr;
    // The last branch takes whatever kind is left, so a new row whose kind has no branch of its
    // own would be tested as a PictureButton.
    if (kind == QLatin1String("label"))
        control = new TextLine(&parent, 10, 10, QStringLiteral("Procent :"));
    else if (kind == QLatin1String("wrapped"))
        control =
            new WrappedText(&parent, 40, 104, 220, QString::fromUtf16(FindFlagAbout.comments));
    else if (kind == QLatin1String("panel"))
        control = new CaptionFrame(&parent, 120, 8, 313, 41, QStringLiteral("NEGATIVE"));
    else if (kind == QLatin1String("empty panel"))
        control = new CaptionFrame(&parent, 8, 8, 281, 161);
    else if (kind == QLatin1String("picture"))
        control = new PictureBox(&parent, 16, 64, 129, 89);
    else
        control = new PictureButton(&parent, 16, 64, 129, 89);
    // The picture controls are built without any text, so their names have to be set here and must
    // equal the name column of their rows.
    if (kind == QLatin1String("picture"))
        control->setAccessibleName(QStringLiteral("Flaga"));
    else if (kind == QLatin1String("picture button"))
        control->setAccessibleName(QStringLiteral("Flaga 5"));
    // A tool tip on a picture box would be read as its description. (Qt's
    // button reads its tool tip; findflag gives its places none.)
    if (kind != QLatin1String("picture button"))
        control->setToolTip(QStringLiteral("CODE or ANSWER"));

    QAccessibleInterface* iface = accessible(control);
    // Leaves the function on failure, so the lines below can use the pointer without checking it
    // again.
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(textOf(iface), text);
    // The prefix matches both "picture" and "picture button". For the box this shows that the tool
    // tip set above stays out of description and help; the button was given none.
    if (kind.startsWith(QLatin1String("picture"))) {
        QCOMPARE(iface->text(QAccessible::Description), QString());
        QCOMPARE(iface->text(QAccessible::Help), QString());
    }
    // A control without an action interface counts as one with an empty list of actions, which is
    // what the rows with "none" expect.
    QAccessibleActionInterface* action = iface->actionInterface();
    QCOMPARE(action ? action->actionNames() : QStringList(), actions);
    QCOMPARE(iface->parent()->object(), &parent);
}

void TestAccessibility::windows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<Seen>>("tree");
    using A = QAccessible;
    const auto label = [](const char* name) {
        return Seen{A::StaticText, QString::fromUtf8(name)};
    };
    // A nameless child with the client role. treeOf() skips nothing, so such children must be
    // listed in their places too.
    const Seen filler{A::Client, QString()};

    QList<Seen> findMain{{A::Window, "Vexilo i USNavy v.1.0"}};
    for (int k = 1; k <= 9; ++k)
        findMain.append({A::Button, QStringLiteral("Flaga %1").arg(k)});
    // The order is that of the window's accessible children, with the four captions before the
    // four zeros and not in pairs. With the window and its nine places the list has 26 entries.
    findMain << label("SZUKAMY:") << filler << filler << filler << filler << label("Zadano :")
             << label("Dobre :") << label("Złe :") << label("Procent :") << label("0") << label("0")
             << label("0") << label("0") << Seen{A::Pane, QString()}
             << Seen{A::Button, QString::fromUtf8("Wyjdź")} << Seen{A::Button, "O mnie"};
    QTest::newRow("findflag main window") << "findflag main" << findMain;

    QTest::newRow("findflag answer window")
        << "findflag answer"
        << QList<Seen>{{A::Window, QString::fromUtf8("Prawidłowa odpowiedź")},
                       {A::Graphic, "Flaga"},
                       {A::Pane, QString()},
                       {A::Button, "OK"}};

    QTest::newRow("findflag about window")
        << "findflag about"
        << QList<Seen>{{A::Window, "O mnie"},
                       {A::Pane, QString()},
                       {A::Graphic, "Ikona programu"},
                       label("VEXILO"),
                       label("v.1.0"),
                       label("Autor: zespół Vexilo"),
                       label("Program pomaga w krótkim czasie opanować znajomość flag Nato."),
                       label("Znajdź flagę i \"kliknij\" ją !!!"),
                       {A::Button, "OK"}};
    QTest::newRow("nameflag about window")
        << "nameflag about"
        << QList<Seen>{{A::Window, "O mnie - informacje o programie."},
                       {A::Pane, QString()},
                       {A::Graphic, "Ikona programu"},
                       label("Vexilo"),
                       label("v.2.0"),
                       label("Autor: zespół Vexilo"),
                       label("Program służy do szybkiego opanowania znajomości flag Nato."),
                       label("Znajdź odpowiednie znaczenie flagi !!"),
                       {A::Button, "OK"}};

    QList<Seen> nameMain{{A::Window, "Vexilo v.2.0"}, {A::Graphic, "Flaga"}};
    nameMain << label("Zadano :") << label("Dobre :") << label("Złe :") << label("Procent :")
             << label("0") << label("0") << label("0") << label("0");
    // Flags count from 1 here. Their captions come from the flag table, so a renamed flag needs no
    // edit in this list, which has FlagCount + 12 entries.
    for (int k = 1; k <= FlagCount; ++k)
        nameMain.append({A::Button, entryByNameIndex(k).buttonCaption()});
    nameMain << Seen{A::Button, "Koniec"} << Seen{A::Button, "O mnie"};
    QTest::newRow("nameflag main window") << "nameflag main" << nameMain;
}

// Each window's tree before its first round, as the report on the
// accessibility bus lists it.
void TestAccessibility::windows() {
    QFETCH(QString, window);
    QFETCH(QList<Seen>, tree);
    // Random source and folder are declared before the windows that receive them and so are
    // destroyed after them.
    ScriptedRandom random;
    // With a folder that does not exist, the expected trees cannot depend on which picture files
    // are installed.
    const PictureFolder folder(QStringLiteral("/nonexistent"));
    // Declared before "other", so the answer window is destroyed before the main window passed to
    // its constructor.
    std::unique_ptr<findflag::MainWindow> findMain;
    std::unique_ptr<QWidget> other;
    QWidget* shown = nullptr;
    if (window.startsWith(QLatin1String("findflag"))) {
        // Built for every findflag row, also for the about window, which does not use it; "shown"
        // is then redirected to the other window below.
        findMain = std::make_unique<findflag::MainWindow>(random, folder);
        shown = findMain.get();
        if (window == QLatin1String("findflag answer"))
            other = std::make_unique<findflag::AnswerWindow>(findMain.get(), folder);
        else if (window == QLatin1String("findflag about"))
            other = std::make_unique<AboutWindow>(FindFlagAbout);
    } else if (window == QLatin1String("nameflag main")) {
        other = std::make_unique<nameflag::MainWindow>(random, folder);
    } else {
        // Reached by "nameflag about", and by any other name that matches none of the tests above.
        other = std::make_unique<AboutWindow>(NameFlagAbout);
    }
    if (other)
        shown = other.get();
    const QList<Seen> seen = treeOf(shown);
    // On failure the message lists the tree that was found, not the expected one; compare it with
    // the row in windows_data().
    QVERIFY2(seen == tree, qPrintable(describe(seen)));
}

// The .moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
