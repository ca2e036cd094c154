/*
 * Builds the about window from the text tables of findflag and nameflag and checks its layout, the
 * ways of putting it away and what happens when it is shown again. The _data slots fill tables,
 * and the slot of the matching name reads them back row by row through QFETCH. Each test makes its
 * own window on the stack, so no window is carried over to the next one. Tests that need the focus
 * show the window first and wait until it is active.
 */
#include "aboutbox.h"
#include "controls.h"
#include "picturebox.h"
#include "platform.h"
#include "widgettest.h"

#include <QFontInfo>
#include <QScreen>
#include <QTest>

using namespace vexilo;

// Lets the pointer be stored in a test table column. The macro has to stand at global scope, hence
// the name with its namespace.
Q_DECLARE_METATYPE(const vexilo::AboutTexts*)

// The about window of both programs.
class TestAboutBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layout_data();
    void layout();
    void putAway_data();
    void putAway();
    void escapeDoesNothing();
    void showingAgain();
};

void TestAboutBox::initTestCase() {
    // Qt Test runs this slot once before the others, when QTEST_MAIN has already made the
    // application.
    widgettest::InitPlatform();
}

void TestAboutBox::layout_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("largeFont");
    // This rectangle carries only a position, its size stays 0. The comments rectangle carries a
    // position and the wrap width, with the height left at 0.
    QTest::addColumn<QRect>("productName");
    QTest::addColumn<QPoint>("version");
    QTest::addColumn<QRect>("comments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QPoint>("label1");
    QTest::addColumn<QString>("label1Text");
    QTest::newRow("findflag") << &FindFlagAbout << "O mnie"
                              << "Comic Neue" << QRect(80, 16, 0, 0) << QPoint(152, 40)
                              << QRect(40, 104, 220, 0)
                              << QStringList{QString::fromUtf8(
                                                 "Program pomaga w krótkim czasie opanować"),
                                             QString::fromUtf8("znajomość flag Nato.")}
                              << QPoint(72, 136)
                              << QString::fromUtf8("Znajdź flagę i \"kliknij\" ją !!!");
    QTest::newRow("nameflag")
        << &NameFlagAbout << "O mnie - informacje o programie."
        << "URW Bookman" << QRect(88, 16, 0, 0) << QPoint(144, 40) << QRect(8, 104, 251, 0)
        << QStringList{QString::fromUtf8("Program służy do szybkiego opanowania znajomości"),
                       QStringLiteral("flag Nato.")}
        << QPoint(32, 136) << QString::fromUtf8("Znajdź odpowiednie znaczenie flagi !!");
}

void TestAboutBox::layout() {
    QFETCH(const AboutTexts*, texts);
    QFETCH(QString, caption);
    QFETCH(QString, largeFont);
    QFETCH(QRect, productName);
    QFETCH(QPoint, version);
    QFETCH(QRect, comments);
    QFETCH(QStringList, lines);
    QFETCH(QPoint, label1);
    QFETCH(QString, label1Text);
    TAboutBox box(*texts);

    QCOMPARE(box.windowTitle(), caption);
    // Equal size, minimum and maximum keep the user from resizing the window.
    QCOMPARE(box.size(), QSize(298, 213));
    QCOMPARE(box.minimumSize(), QSize(298, 213));
    QCOMPARE(box.maximumSize(), QSize(298, 213));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(box.isHidden());

    QCOMPARE(box.Panel1->geometry(), QRect(8, 8, 281, 161));
    QCOMPARE(box.ProgramIcon->parentWidget(), box.Panel1);
    // The place is relative to the panel: (8, 8) inside a panel at (8, 8) is (16, 16) in the
    // window.
    QCOMPARE(box.ProgramIcon->geometry(), QRect(8, 8, 65, 57));
    QVERIFY(box.ProgramIcon->ShowsIcon());
    QCOMPARE(box.ProgramIcon->Picture().size(), QSize(32, 32));

    for (Label* large : {box.ProductName, box.Version}) {
        // QFontInfo tells the font really in use, not the one asked for, so a silent fallback to
        // another family fails here. A suffix after the family name is accepted.
        QVERIFY(QFontInfo(large->font()).family().startsWith(largeFont));
        QCOMPARE(QFontInfo(large->font()).pixelSize(), int(Pt14));
    }
    QCOMPARE(box.ProductName->pos(), productName.topLeft());
    // The expected text comes from the table the window was built from, so this checks that it
    // arrives unchanged, not how it is worded.
    QCOMPARE(box.ProductName->Caption(), QString::fromUtf16(texts->ProductName));
    QCOMPARE(box.Version->pos(), version);
    QCOMPARE(box.Version->Caption(), QString::fromUtf16(texts->Version));
    QCOMPARE(box.AuthorLine->pos(), QPoint(8, 80));
    QCOMPARE(QFontInfo(box.AuthorLine->font()).pixelSize(), int(Pt8));

    QCOMPARE(box.Comments->pos(), comments.topLeft());
    QCOMPARE(box.Comments->WrapWidth(), comments.width());
    // The text must end short of the panel's right edge: a label of the full 220 pixels at x 40
    // ends at 259, below 281 - 2 = 279.
    QVERIFY(box.Comments->geometry().right() < box.Panel1->width() - 2);
    QCOMPARE(box.Comments->Lines(), lines);
    QCOMPARE(box.Comments->height(), 2 * QFontMetrics(box.Comments->font()).height());

    QCOMPARE(box.Label1->pos(), label1);
    QCOMPARE(box.Label1->Caption(), label1Text);
    QCOMPARE(QFontInfo(box.Label1->font()).pixelSize(), int(Pt10));

    QCOMPARE(box.OKButton->parentWidget(), &box);
    // Measured in the window, since the button is not on the panel: (298 - 75) / 2 rounds down to
    // 111, which centres it.
    QCOMPARE(box.OKButton->geometry(), QRect(111, 180, 75, 25));
    QCOMPARE(box.OKButton->text(), QStringLiteral("OK"));
    QCOMPARE(box.DefaultButton(), box.OKButton);
}

void TestAboutBox::putAway_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<QString>("how");
    for (const char* how : {"OK", "Enter", "Space", "close box"}) {
        QTest::addRow("findflag, %s", how) << &FindFlagAbout << how;
        QTest::addRow("nameflag, %s", how) << &NameFlagAbout << how;
    }
}

void TestAboutBox::putAway() {
    QFETCH(const AboutTexts*, texts);
    QFETCH(QString, how);
    TAboutBox box(*texts);
    // A QPointer turns null when its object is destroyed, so the check on it below tells a hidden
    // window from a deleted one.
    QPointer<TAboutBox> alive(&box);
    box.ShowAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), box.OKButton);

    if (how == QLatin1String("OK"))
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(box.OKButton, Qt::Key_Return);
    else if (how == QLatin1String("Space"))
        QTest::keyClick(box.OKButton, Qt::Key_Space);
    else
        QVERIFY(box.close());
    // The simulated clicks and keys are delivered within the call, so the window must be hidden at
    // once, without waiting.
    QVERIFY(box.isHidden());
    QVERIFY(alive);

    box.ShowAbout(); // shows again, unchanged
    QVERIFY(box.isVisible());
    QCOMPARE(box.Comments->Caption(), QString::fromUtf16(texts->Comments));
}

void TestAboutBox::escapeDoesNothing() {
    TAboutBox box(NameFlagAbout);
    box.ShowAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // A QDialog closes on Escape by default; this window has to stay open even though the key goes
    // to its own button.
    QTest::keyClick(box.OKButton, Qt::Key_Escape);
    QVERIFY(box.isVisible());
}

void TestAboutBox::showingAgain() {
    TAboutBox box(FindFlagAbout);
    QWidget other;
    other.resize(100, 100);

    box.ShowAbout(); // centred the first time
    QVERIFY(QTest::qWaitForWindowActive(&box));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The centring counts 306 by 240, which is 8 wider and 27 taller than the window's 298 by 213.
    // On a 1024 by 768 screen at the origin that gives (359, 264).
    QCOMPARE(box.pos(), QPoint(screen.left() + (screen.width() - 306) / 2,
                               screen.top() + (screen.height() - 240) / 2));

    other.show(); // pressing the about button again brings it back to the front
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box.ShowAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), box.OKButton);
    QCOMPARE(QApplication::topLevelWidgets().count(&box), 1);

    box.move(40, 50); // the user moves it; it comes back there
    box.OKButton->click();
    QVERIFY(box.isHidden());
    box.ShowAbout();
    QCOMPARE(box.pos(), QPoint(40, 50));
}

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
