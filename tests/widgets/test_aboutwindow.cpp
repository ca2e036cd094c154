/*
 * Tests the about window with the texts of three programs, findflag, nameflag and learnflag: its
 * exact layout, the ways to put it away, and what a later showing does. Most tests take a pointer
 * to one program's texts from their table and build a window from it; those that send clicks or
 * keys first wait until the window is active, as the focus depends on that. Putting the window
 * away hides it without destroying it. The last test covers AboutWindowOnDemand, which makes its
 * window at the first show() or shows one handed to it.
 */
#include "aboutwindow.h"
#include "controls.h"
#include "fonts.h"
#include "picturebox.h"
#include "platform.h"
#include "widgettest.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QTest>

#include <optional>

using namespace vexilo;

// Lets a pointer to the texts be a column of a test table. The macro has to stand outside any
// namespace and before the type is first used in addColumn().
Q_DECLARE_METATYPE(const vexilo::AboutTexts*)

// The about window of both programs.
class TestAboutWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layout_data();
    void layout();
    void putAway_data();
    void putAway();
    void escape_data();
    void escape();
    void showingAgain();
    void madeOnDemand_data();
    void madeOnDemand();
};

void TestAboutWindow::initTestCase() {
    widgettest::initPlatform();
}

void TestAboutWindow::layout_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("largeFont");
    // Just the corner of this rectangle is compared, so its size stays 0; for comments it is the
    // corner and the width, at which the text wraps.
    QTest::addColumn<QRect>("productName");
    QTest::addColumn<QPoint>("version");
    QTest::addColumn<QRect>("comments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QPoint>("tagLine");
    QTest::addColumn<QString>("tagLineText");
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
    QTest::newRow("learnflag") << &LearnFlagAbout << "O programie"
                               << "URW Bookman" << QRect(88, 16, 0, 0) << QPoint(160, 40)
                               << QRect(8, 104, 265, 0)
                               << QStringList{QStringLiteral(
                                                  "Program pokazuje wszystkie flagi Nato"),
                                              QStringLiteral("razem z ich nazwami.")}
                               << QPoint(40, 136)
                               << QString::fromUtf8("Najpierw poznaj flagi, potem ćwicz !!");
}

void TestAboutWindow::layout() {
    QFETCH(const AboutTexts*, texts);
    QFETCH(QString, caption);
    QFETCH(QString, largeFont);
    QFETCH(QRect, productName);
    QFETCH(QPoint, version);
    QFETCH(QRect, comments);
    QFETCH(QStringList, lines);
    QFETCH(QPoint, tagLine);
    QFETCH(QString, tagLineText);
    AboutWindow box(*texts);

    QCOMPARE(box.windowTitle(), caption);
    // Smallest and largest size equal the size itself, so the user cannot resize the window.
    QCOMPARE(box.size(), QSize(298, 213));
    QCOMPARE(box.minimumSize(), QSize(298, 213));
    QCOMPARE(box.maximumSize(), QSize(298, 213));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(box.isHidden());

    QCOMPARE(box.panel()->geometry(), QRect(8, 8, 281, 161));
    QCOMPARE(box.icon()->parentWidget(), box.panel());
    QCOMPARE(box.icon()->geometry(), QRect(8, 8, 65, 57));
    QVERIFY(box.icon()->showsIcon());
    QCOMPARE(box.icon()->picture().size(), QSize(32, 32));

    for (TextLine* large : {box.productName(), box.version()}) {
        // QFontInfo tells of the font really used, not the one asked for, so a font that is not
        // available fails here.
        QVERIFY(QFontInfo(large->font()).family().startsWith(largeFont));
        QCOMPARE(QFontInfo(large->font()).pixelSize(), int(PixelsFor14pt));
    }
    QCOMPARE(box.productName()->pos(), productName.topLeft());
    QCOMPARE(box.productName()->caption(), QString::fromUtf16(texts->productName));
    QCOMPARE(box.version()->pos(), version);
    QCOMPARE(box.version()->caption(), QString::fromUtf16(texts->version));
    QCOMPARE(box.authorLine()->pos(), QPoint(8, 80));
    QCOMPARE(QFontInfo(box.authorLine()->font()).pixelSize(), int(PixelsFor8pt));

    QCOMPARE(box.comments()->pos(), comments.topLeft());
    QCOMPARE(box.comments()->wrapWidth(), comments.width());
    // right() is the last column inside the text, x + width - 1, which must stay below 279 in a
    // panel 281 wide.
    QVERIFY(box.comments()->geometry().right() < box.panel()->width() - 2);
    QCOMPARE(box.comments()->lines(), lines);
    // Both lines and nothing more: each row of the table wraps into two lines.
    QCOMPARE(box.comments()->height(), 2 * QFontMetrics(box.comments()->font()).height());

    QCOMPARE(box.tagLine()->pos(), tagLine);
    QCOMPARE(box.tagLine()->caption(), tagLineText);
    QCOMPARE(QFontInfo(box.tagLine()->font()).pixelSize(), int(PixelsFor10pt));

    QCOMPARE(box.okButton()->parentWidget(), &box);
    // The button belongs to the window itself, not the panel, so its position counts from the
    // window's corner: (298 - 75) / 2 is 111, rounded down, which centres it.
    QCOMPARE(box.okButton()->geometry(), QRect(111, 180, 75, 25));
    QCOMPARE(box.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(box.defaultButton(), box.okButton());
}

void TestAboutWindow::putAway_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<QString>("how");
    for (const char* how : {"OK", "Enter", "Space", "close box"}) {
        QTest::addRow("findflag, %s", how) << &FindFlagAbout << how;
        QTest::addRow("nameflag, %s", how) << &NameFlagAbout << how;
        QTest::addRow("learnflag, %s", how) << &LearnFlagAbout << how;
    }
}

void TestAboutWindow::putAway() {
    QFETCH(const AboutTexts*, texts);
    QFETCH(QString, how);
    AboutWindow box(*texts);
    // Turns null if the window is destroyed, which tells hiding from deleting.
    QPointer<AboutWindow> alive(&box);
    box.showAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The OK button has the focus from the start, so the keyboard alone can put the window away.
    // focusWidget() is null while no window of the program is active, hence the wait before it.
    QCOMPARE(QApplication::focusWidget(), box.okButton());

    if (how == QLatin1String("OK"))
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(box.okButton(), Qt::Key_Return);
    else if (how == QLatin1String("Space"))
        QTest::keyClick(box.okButton(), Qt::Key_Space);
    else
        QVERIFY(box.close());
    QVERIFY(box.isHidden());
    QVERIFY(alive);

    box.showAbout(); // shows again, unchanged
    QVERIFY(box.isVisible());
    QCOMPARE(box.comments()->caption(), QString::fromUtf16(texts->comments));
}

// Escape puts learnflag's about window away, as any dialog of a desktop
// program; the trainers' windows keep it as designed: it does nothing.
void TestAboutWindow::escape_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<bool>("closes");
    QTest::newRow("findflag") << &FindFlagAbout << false;
    QTest::newRow("nameflag") << &NameFlagAbout << false;
    QTest::newRow("learnflag") << &LearnFlagAbout << true;
}

void TestAboutWindow::escape() {
    QFETCH(const AboutTexts*, texts);
    QFETCH(bool, closes);
    AboutWindow box(*texts);
    QPointer<AboutWindow> alive(&box);
    box.showAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(box.okButton(), Qt::Key_Escape);
    // One check for both outcomes: where closes is false, the window must still be up after the
    // key.
    QCOMPARE(box.isHidden(), closes);
    QVERIFY(alive);
    if (closes) { // hidden, not destroyed: it shows again
        box.showAbout();
        QVERIFY(box.isVisible());
    }
}

void TestAboutWindow::showingAgain() {
    AboutWindow box(FindFlagAbout);
    QWidget other;
    other.resize(100, 100);

    box.showAbout(); // centred the first time
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The whole screen, not the part that task bars leave free; left and top matter when the
    // primary screen does not start at 0, 0. The centring reckons with 306 x 240, more than the
    // window's own 298 x 213: on a screen of 800 x 600 it gives 247, 180.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(box.pos(), QPoint(screen.left() + (screen.width() - 306) / 2,
                               screen.top() + (screen.height() - 240) / 2));

    other.show(); // pressing the about button again brings it back to the front
    other.activateWindow();
    // Without this wait the box could still count as active, and the wait after the next
    // showAbout() would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box.showAbout();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), box.okButton());
    QCOMPARE(QApplication::topLevelWidgets().count(&box), 1);

    box.move(40, 50); // the user moves it; it comes back there
    box.okButton()->click();
    QVERIFY(box.isHidden());
    box.showAbout();
    // Centring is for the first showing; doing it again here would lose the user's place.
    QCOMPARE(box.pos(), QPoint(40, 50));
}

void TestAboutWindow::madeOnDemand_data() {
    QTest::addColumn<const AboutTexts*>("texts");
    QTest::addColumn<bool>("given");
    for (const AboutTexts* texts : {&FindFlagAbout, &NameFlagAbout, &LearnFlagAbout}) {
        const QString caption = QString::fromUtf16(texts->caption);
        QTest::addRow("%s, made", qPrintable(caption)) << texts << false;
        QTest::addRow("%s, given", qPrintable(caption)) << texts << true;
    }
}

void TestAboutWindow::madeOnDemand() {
    // Nothing made before the first show(); then one window of these texts,
    // the same at every show(), gone with its owner. A window given with
    // use() is shown instead, and none is made.
    QFETCH(const AboutTexts*, texts);
    QFETCH(bool, given);
    // Holds the function, not its result, so each call looks for the windows anew.
    const auto aboutWindows = widgettest::topLevelWidgetsOf<AboutWindow>;
    QCOMPARE(aboutWindows().size(), 0);
    {
        // Declared before about so that it is destroyed after it, and about does not outlive a
        // window it was given. It stays empty unless given is true, as an extra window would upset
        // the counts.
        std::optional<AboutWindow> own;
        AboutWindowOnDemand about(*texts);
        if (given)
            about.use(&own.emplace(*texts));
        const QList<AboutWindow*> before = aboutWindows();
        QCOMPARE(before.size(), given ? 1 : 0);
        AboutWindow* first = nullptr;
        // The second round starts with the window hidden by its OK button, so show() must bring
        // back that window instead of making another.
        for (int time = 1; time <= 2; ++time) {
            about.show();
            const QList<AboutWindow*> shown = aboutWindows();
            QCOMPARE(shown.size(), 1);
            if (given)
                QCOMPARE(shown.first(), &*own);
            if (!first)
                first = shown.first();
            QCOMPARE(shown.first(), first);
            QVERIFY(QTest::qWaitForWindowActive(first));
            QCOMPARE(first->windowTitle(), QString::fromUtf16(texts->caption));
            first->okButton()->click();
            QVERIFY(first->isHidden());
        }
    }
    // Leaving the block destroys a made window with about and a given one with own, so the next
    // row can start from none.
    QCOMPARE(aboutWindows().size(), 0);
}

// Widgets need a QApplication, which this main makes before the tests run.
QTEST_MAIN(TestAboutWindow)

#include "test_aboutwindow.moc"
