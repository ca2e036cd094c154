/*
 * Tests the widgets and rules that the programs are built from, one at a time and without a
 * program's own main window: picture boxes, labels, icon buttons, message boxes, keyboard
 * handling, activation and the limit of one answer per gesture. Small windows derived from
 * FixedWindow count presses, answers and activations, and the tests compare those counts with the
 * event log. Where timing matters, events are built by hand with time stamps of their own, so the
 * result follows from the stamps and not from the speed of the machine. ActivationTracker and
 * OneAnswerPerGesture are reached through instance() and so are shared by the tests of the
 * process; freshMouseTime keeps the hand-made mouse runs clear of other mouse input.
 */
#include "activation.h"
#include "bmpfixture.h"
#include "controls.h"
#include "fixedwindow.h"
#include "fonts.h"
#include "messages.h"
#include "oneanswer.h"
#include "picturebox.h"
#include "pictureloader.h"
#include "platform.h"
#include "programtitle.h"
#include "verdict.h"
#include "widgettest.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

using namespace vexilo;
using widgettest::BoxCloser;
using widgettest::EventLog;
using widgettest::settle;

// The platform layer on real widgets: pictures, labels, buttons, forms and
// their keyboard, message boxes, the activation rule and the verdict.
class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void programTitle_data();
    void programTitle();
    void qtDialogsInPolish_data();
    void qtDialogsInPolish();
    void programIcons_data();
    void programIcons();
    void fontSubstitutes_data();
    void fontSubstitutes();

    void pictureFillsTheBox_data();
    void pictureFillsTheBox();
    void failedLoadEmptiesTheBox_data();
    void failedLoadEmptiesTheBox();
    void iconDrawnAtItsOwnSize();
    void pictureClicks_data();
    void pictureClicks();

    void textLineFitsItsText();
    void wrappedText_data();
    void wrappedText();
    void frames_data();
    void frames();
    void stockIconButtons_data();
    void stockIconButtons();
    void glyphsAtEveryScale_data();
    void glyphsAtEveryScale();

    void messageBoxes_data();
    void messageBoxes();
    void guardedReportsAFailureAndGoesOn();

    void windowKeyboard_data();
    void windowKeyboard();
    void accessKeys_data();
    void accessKeys();
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void heldKeyTypesInATextField();
    void windowPlacement();

    void activationRule();
    void pressIntoMainWindowActivatesFirst_data();
    void pressIntoMainWindowActivatesFirst();
    void oneAnswerPerGesture_data();
    void oneAnswerPerGesture();
    void secondPressKeepsTheOtherWindowInFront();
    void verdictShownOnce();

private:
    QString writeBmp(const QString& name, const QByteArray& data);
    // Receives the bitmaps the tests write. A name in it that was never written serves as the
    // missing file.
    QTemporaryDir m_dir;
};

// The platform set-up comes first, since the tests below depend on its fonts, style and
// translations.
void TestPlatform::initTestCase() {
    widgettest::initPlatform();
    QVERIFY(m_dir.isValid());
}

// verdictShownOnce installs a function that refers to one of its local variables. It must not stay
// installed once that test has returned.
void TestPlatform::cleanup() {
    setProgramEnd([] {});
}

// Returns the full path, ready to be loaded. A failure ends the whole run, because QVERIFY returns
// without a value and cannot be used in a function that has to return one.
QString TestPlatform::writeBmp(const QString& name, const QByteArray& data) {
    const QString file = m_dir.filePath(name);
    if (!bmpfixture::write(file, data))
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

// ---- Program set-up

void TestPlatform::programTitle_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/nameflag"
                           << "nameflag";
    // The folder and the extension go, the first letter is kept and the rest becomes small:
    // "NameFlag.EXE" gives "NameFlag" and then "Nameflag".
    QTest::newRow("capitals after the first") << "C:/Program Files/NameFlag.EXE"
                                              << "Nameflag";
    QTest::newRow("first letter kept") << "/opt/findFLAG"
                                       << "findflag";
    // Just ".bin" is removed. What is left, "vexilo.Test", keeps its inner dot and is put into
    // small letters.
    QTest::newRow("only the last extension goes") << "/x/vexilo.Test.bin"
                                                  << "vexilo.test";
}

void TestPlatform::programTitle() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(titleForFile(file), title);
    // The namespace is written out because, inside the class, the plain name means this test
    // function. The expected title comes from the name of the running test binary.
    QCOMPARE(vexilo::programTitle(), QStringLiteral("test_platform"));
}

void TestPlatform::programIcons_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("known");
    QTest::newRow("findflag") << ":/icons/findflag.xpm" << true;
    QTest::newRow("nameflag") << ":/icons/nameflag.xpm" << true;
    QTest::newRow("learnflag") << ":/icons/learnflag.xpm" << true;
    // No resource has this name, so the row checks the substitute picture.
    QTest::newRow("missing") << ":/icons/nosuchflag.xpm" << false;
}

// Each program's own icon, pixel for pixel the picture in the resources;
// the plain teal square with a maroon frame for one that is not there.
void TestPlatform::programIcons() {
    QFETCH(QString, resource);
    QFETCH(bool, known);
    const QImage icon = programIcon(resource);
    if (known) {
        const QImage file(resource);
        // A resource that cannot be read is reported here, apart from an icon that merely differs
        // from it.
        QVERIFY(!file.isNull());
        QCOMPARE(icon, file);
        return;
    }
    // The substitute is probed at its centre, on its left edge and in its last corner, which is
    // enough to tell the frame from the filling.
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixelColor(16, 16), QColor(0, 128, 128));
    QCOMPARE(icon.pixelColor(0, 16), QColor(128, 0, 0));
    QCOMPARE(icon.pixelColor(31, 31), QColor(128, 0, 0));
}

// The family is the name that the programs ask for, and the last column is the font expected to be
// shown for it. One family appears at two sizes, since the substitute must keep the pixel size
// too.
void TestPlatform::fontSubstitutes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("shown");
    QTest::newRow("MS Sans Serif")
        << QString::fromUtf16(SansSerif) << int(PixelsFor8pt) << "Liberation Sans";
    QTest::newRow("MS Sans Serif 12 pt")
        << QString::fromUtf16(SansSerif) << int(PixelsFor12pt) << "Liberation Sans";
    QTest::newRow("Comic Sans MS")
        << QString::fromUtf16(ComicSans) << int(PixelsFor14pt) << "Comic Neue";
    QTest::newRow("Bookman Old Style")
        << QString::fromUtf16(Bookman) << int(PixelsFor14pt) << "URW Bookman";
}

void TestPlatform::fontSubstitutes() {
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(QString, shown);
    // QFontInfo describes the font that was really found, while QFont would just repeat the
    // request.
    const QFontInfo info(pixelFont(family, pixels));
    // Only the beginning is compared, so a family name that carries an addition after the expected
    // one still passes.
    QVERIFY2(info.family().startsWith(widgettest::shownFamily(family, shown)),
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixels);
    // The default font of the application goes through the same substitution as the fonts asked
    // for by name.
    QCOMPARE(
        QFontInfo(QApplication::font()).family(),
        widgettest::shownFamily(QString::fromUtf16(SansSerif), QStringLiteral("Liberation Sans")));
}

// ---- Picture box

void TestPlatform::pictureFillsTheBox_data() {
    // The bitmaps are smaller and larger than the box and have other proportions, so each must be
    // stretched in both directions without regard to its shape.
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QString>("kind"); // "box", "button", "button held down"
    QTest::newRow("10x10 in 209x121") << QSize(10, 10) << QSize(209, 121) << "box";
    QTest::newRow("800x200 in 209x121") << QSize(800, 200) << QSize(209, 121) << "box";
    QTest::newRow("800x200 in 129x89") << QSize(800, 200) << QSize(129, 89) << "box";
    // A button paints its picture alone: no frame, no pressed look.
    QTest::newRow("button, 800x200 in 129x89") << QSize(800, 200) << QSize(129, 89) << "button";
    QTest::newRow("button held down, 800x200 in 129x89")
        << QSize(800, 200) << QSize(129, 89) << "button held down";
}

void TestPlatform::pictureFillsTheBox() {
    QFETCH(QSize, bitmap);
    QFETCH(QSize, box);
    QFETCH(QString, kind);
    // The parent owns the widget created below and deletes it at the end of the test.
    QWidget parent;
    parent.resize(400, 300);
    QWidget* widget = nullptr; // the parent's
    // Both kinds of widget can be loaded through PictureHolder, but size and painting are checked
    // through QWidget, so two pointers to the same object are kept.
    PictureHolder* picture = nullptr;
    if (kind == QLatin1String("box")) {
        auto* shown = new PictureBox(&parent, 20, 30, box.width(), box.height());
        widget = shown;
        picture = shown;
    } else {
        auto* button = new PictureButton(&parent, 20, 30, box.width(), box.height());
        // Sets the pressed state directly, without a mouse event, so that the button can be
        // painted while it is down.
        button->setDown(kind == QLatin1String("button held down"));
        widget = button;
        picture = button;
    }
    const QColor colour(200, 30, 40);
    // With one colour throughout, scaling cannot change a pixel, so a pixel of any other colour
    // must come from a frame, a gap or the background.
    picture->loadFromFile(writeBmp(QStringLiteral("fill.bmp"),
                                   bmpfixture::makeBmp(bitmap.width(), bitmap.height(), colour)));
    // The holder keeps the scaled picture and not the original: 800x200 is kept as 129x89 in the
    // smaller box.
    QCOMPARE(picture->picture().size(), box); // kept as shown
    QCOMPARE(widget->geometry(), QRect(QPoint(20, 30), box));
    const QImage shown = widget->grab().toImage();
    QCOMPARE(shown.size(), box);
    QVERIFY(widgettest::allPixels(shown, colour));
}

void TestPlatform::failedLoadEmptiesTheBox_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QByteArray png;
    {
        // The buffer lives in a block of its own, so it is closed before the bytes are used in a
        // row.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    // Empty data tells the test to write no file at all.
    QTest::newRow("missing file") << "missing.bmp" << QByteArray();
    // The name ends in .bmp but the content is a PNG, so a loader that went by the content alone
    // would accept it.
    QTest::newRow("not a bitmap") << "png.bmp" << png;
    // Begins as a proper bitmap and ends before its pixels do. A picture that is only partly there
    // counts as a failure and must not be shown.
    QTest::newRow("cut short") << "short.bmp" << bmpfixture::makeBmp(30, 30, Qt::red).left(200);
}

void TestPlatform::failedLoadEmptiesTheBox() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    PictureBox picture(nullptr, 0, 0, 50, 40);
    const QColor green(0, 160, 0);
    // A good picture is loaded first, so that there is something that the failed load could
    // wrongly leave behind.
    picture.loadFromFile(writeBmp(QStringLiteral("good.bmp"), bmpfixture::makeBmp(5, 5, green)));
    const QString file = data.isEmpty() ? m_dir.filePath(name) : writeBmp(name, data);
    // The failure reaches the caller as an exception, and the widget has to be emptied before it
    // is thrown.
    QVERIFY_THROWS_EXCEPTION(PictureError, picture.loadFromFile(file));
    // Not the picture before: the box shows only the one asked for.
    QVERIFY(picture.picture().isNull());
    QVERIFY(picture.grab().toImage().pixelColor(25, 20) != green);
}

void TestPlatform::iconDrawnAtItsOwnSize() {
    QWidget parent;
    parent.resize(100, 100);
    // Gives the parent a colour that the icon does not contain. Wherever the box paints nothing,
    // this colour is seen through it.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    const QColor behind(10, 20, 200);
    palette.setColor(QPalette::Window, behind);
    parent.setPalette(palette);
    // The box is larger than the 32x32 icon in both directions, so an icon stretched to the box
    // would be noticed.
    PictureBox box(&parent, 8, 8, 65, 57);

    QImage icon(32, 32, QImage::Format_ARGB32);
    const QColor red(255, 0, 0);
    icon.fill(red);
    // One transparent pixel inside the icon, to check that transparency is kept and not filled in.
    icon.setPixelColor(5, 5, Qt::transparent);
    box.setIcon(icon);
    QVERIFY(box.showsIcon());

    // The parent is grabbed, not the box, so the background is in the image and all positions are
    // shifted by the 8, 8 of the box.
    const QImage shown = parent.grab().toImage();
    QCOMPARE(shown.pixelColor(8, 8), red);
    // The icon covers 8 to 39 in both directions. (39, 39) is its last pixel, while (40, 39) and
    // (39, 40) lie just outside it.
    QCOMPARE(shown.pixelColor(8 + 31, 8 + 31), red);
    QCOMPARE(shown.pixelColor(8 + 32, 8 + 31), behind);
    QCOMPARE(shown.pixelColor(8 + 31, 8 + 32), behind);
    // The last pixel of the box, at (72, 64), far from the icon.
    QCOMPARE(shown.pixelColor(8 + 64, 8 + 56), behind);
    QCOMPARE(shown.pixelColor(8 + 5, 8 + 5), behind);
}

void TestPlatform::pictureClicks_data() {
    // Mouse events as the toolkit delivers them: "press x", "release x",
    // "double x" (the second press of a double click), x inside or outside
    // a 129x89 picture button.
    QTest::addColumn<QStringList>("events");
    // How often the clicked signal is expected.
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << QStringList{"press 10", "release 10"} << 1;
    // As with an ordinary button, moving off before letting go takes the press back.
    QTest::newRow("released outside") << QStringList{"press 10", "release 200"} << 0;
    // The press went to some other widget, so this one sees a release alone and must not take it
    // for a click.
    QTest::newRow("pressed outside") << QStringList{"release 10"} << 0;
    // The second press of a double click presses as a button's does; that it
    // gives no second answer is the rule of oneAnswerPerGesture.
    QTest::newRow("double click, each press a click")
        << QStringList{"press 10", "release 10", "double 10", "release 10"} << 2;
    QTest::newRow("two clicks") << QStringList{"press 10", "release 10", "press 20", "release 20"}
                                << 2;
}

void TestPlatform::pictureClicks() {
    QFETCH(QStringList, events);
    QFETCH(int, clicks);
    PictureButton box(nullptr, 0, 0, 129, 89);
    int clicked = 0;
    // Counts through the signal, as a program would be told of the click.
    connect(&box, &PictureButton::clicked, [&] { ++clicked; });
    for (const QString& step : events) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // The number of the step is the x position and y is always 10. In a button 129 pixels
        // wide, 10 and 20 are inside and 200 is outside.
        const QPointF at(parts[1].toInt(), 10);
        const QEvent::Type type = parts[0] == QLatin1String("press") ? QEvent::MouseButtonPress
                                  : parts[0] == QLatin1String("double")
                                      ? QEvent::MouseButtonDblClick
                                      : QEvent::MouseButtonRelease;
        // Qt reports the buttons still down after the event, so a release of the only button comes
        // with none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, box.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &event);
    }
    QCOMPARE(clicked, clicks);
}

// ---- Plain components

void TestPlatform::textLineFitsItsText() {
    QWidget parent;
    TextLine label(&parent, 344, 24, QStringLiteral("0"));
    // The font is set after the caption, so the label has to fit itself again when its font
    // changes.
    label.setFont(pixelFont(QString::fromUtf16(SansSerif), PixelsFor12pt));
    const QFontMetrics metrics(label.font());
    QCOMPARE(label.geometry(),
             QRect(344, 24, metrics.horizontalAdvance(QStringLiteral("0")), metrics.height()));
    // A longer caption makes the label grow to the right; its top left corner stays, so a changing
    // score does not wander.
    label.setCaption(QStringLiteral("66.67"));
    QCOMPARE(label.pos(), QPoint(344, 24));
    QCOMPARE(label.width(), metrics.horizontalAdvance(QStringLiteral("66.67")));
    // Makes sure that the width has really grown: "66.67" has four digits and a point and must be
    // wider than three digits.
    QVERIFY(label.width() > 3 * metrics.horizontalAdvance(QStringLiteral("0")));
}

void TestPlatform::wrappedText_data() {
    // widthOf: the wrap width is the width of this text plus one pixel.
    QTest::addColumn<QString>("caption");
    // The width is given by a text and not in pixels, so the rows hold for whatever font is found.
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<QStringList>("lines");
    // The one pixel added to the width makes a text that fits exactly stay on one line.
    QTest::newRow("fits") << "flag Nato."
                          << "flag Nato." << QStringList{"flag Nato."};
    QTest::newRow("wraps at the width")
        << "Program pomaga w krótkim"
        << "Program pomaga" << QStringList{"Program pomaga", "w krótkim"};
    // "Program" is wider than the room for "Progr", yet it is neither cut nor split; the label
    // becomes wider instead.
    QTest::newRow("a word wider than the label keeps its line")
        << "Program opanowania"
        << "Progr" << QStringList{"Program", "opanowania"};
    // There is room for the caption with one blank before "czasie", but it has two there. The line
    // breaks at the pair, and the blanks belong to neither line.
    QTest::newRow("breaks at a run of blanks")
        << "Program pomaga w krótkim  czasie"
        << "Program pomaga w krótkim czasie" << QStringList{"Program pomaga w krótkim", "czasie"};
    // With a run of blanks in the caption, the single blanks are no places to break, although the
    // first line is then far wider than the room for "Program".
    QTest::newRow("and nowhere else")
        << "Program pomaga w krótkim   czasie"
        << "Program" << QStringList{"Program pomaga w krótkim", "czasie"};
}

void TestPlatform::wrappedText() {
    QFETCH(QString, caption);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, lines);
    QWidget parent;
    // The label takes its font from the parent, so it must be set before the measuring and before
    // the label is made.
    parent.setFont(windowFont());
    const QFontMetrics metrics(parent.font());
    const int width = metrics.horizontalAdvance(widthOf) + 1;
    WrappedText label(&parent, 8, 104, width, caption);
    QCOMPARE(label.lines(), lines);
    QCOMPARE(label.pos(), QPoint(8, 104));
    // One text line of height for each line expected, with no margin above or below.
    QCOMPARE(label.height(), lines.size() * metrics.height());
    // The label may not be narrower than the width asked for, nor than its widest line, which is
    // the larger of the two when a line runs over.
    int widest = width;
    for (const QString& line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    QVERIFY(label.width() >= widest);
}

void TestPlatform::frames_data() {
    QTest::addColumn<QString>("kind");
    // A lowered edge is dark at the top and left and light at the bottom and right; a raised one
    // is the other way round.
    QTest::addColumn<bool>("darkTopLeft");
    QTest::newRow("bevel box, lowered") << "bevel" << true;
    QTest::newRow("panel, raised") << "panel" << false;
    QTest::newRow("panel, etched") << "etched" << true;
}

void TestPlatform::frames() {
    QFETCH(QString, kind);
    QFETCH(bool, darkTopLeft);
    QWidget parent;
    parent.resize(200, 60);
    // Owned by the parent, as both kinds are created as its children.
    QWidget* framed;
    if (kind == QLatin1String("bevel")) {
        framed = new SunkenFrame(&parent, 16, 8, 161, 33);
    } else {
        auto* panel = new CaptionFrame(&parent, 16, 8, 161, 33);
        if (kind == QLatin1String("etched"))
            panel->setEtched(true);
        framed = panel;
    }
    const QImage shown = framed->grab().toImage();
    // The colours are taken from the palette, so the test does not depend on one colour scheme.
    const QColor light = parent.palette().color(QPalette::Light);
    const QColor dark = parent.palette().color(QPalette::Dark);
    const QColor topLeft = darkTopLeft ? dark : light;
    const QColor bottomRight = darkTopLeft ? light : dark;
    // The frame is 161x33, so its last column is 160 and its last row 32. The points lie in the
    // middle of each edge, away from the corners where two colours meet.
    QCOMPARE(shown.pixel(80, 0), topLeft.rgb());
    QCOMPARE(shown.pixel(0, 16), topLeft.rgb());
    QCOMPARE(shown.pixel(80, 32), bottomRight.rgb());
    QCOMPARE(shown.pixel(160, 16), bottomRight.rgb());
    // The etched panel has two bevels of opposite kinds: dark outside and light inside at the top,
    // light outside and dark inside at the bottom.
    if (kind == QLatin1String("etched")) { // the inner bevel, one pixel in
        QCOMPARE(shown.pixel(80, 1), light.rgb());
        QCOMPARE(shown.pixel(80, 31), dark.rgb());
    }
}

void TestPlatform::stockIconButtons_data() {
    // Carried as an int and cast back in the test, as the columns need a type that Qt Test knows.
    QTest::addColumn<int>("kind");
    QTest::newRow("Cancel") << int(StockIcon::Cancel);
    QTest::newRow("Help") << int(StockIcon::Help);
    QTest::newRow("OK") << int(StockIcon::OK);
}

void TestPlatform::stockIconButtons() {
    QFETCH(int, kind);
    QWidget parent;
    StockIconButton button(&parent, StockIcon(kind), QStringLiteral("&Koniec"), 376, 368);
    // Only the position is passed in, so 75x25 is the size that such a button has by itself.
    QCOMPARE(button.geometry(), QRect(376, 368, 75, 25));
    // The letter after the "&" makes the shortcut, here Alt+K. This holds for all three kinds, as
    // the caption is the same.
    QCOMPARE(QKeySequence::mnemonic(button.text()), QKeySequence(Qt::ALT | Qt::Key_K));
    QCOMPARE(button.stockIcon(), StockIcon(kind));
    QVERIFY(!button.icon().isNull());
}

namespace {

// Where a button's glyph has its colour and where it lets the button show
// through, on its grid of 16 x 16 units (a unit is a pixel at 1x).
struct GlyphDesign {
    const char* name;
    StockIcon kind;
    // Tells whether a colour belongs to the glyph. It compares the colour parts by margins and not
    // by exact values, so shading and soft edges still pass.
    bool (*inked)(const QColor&);
    // Units whose centre must be coloured, at whatever scale the glyph is drawn.
    QList<QPointF> ink;
    // Units whose centre must be nearly transparent, in the corners and in the gaps of the design.
    QList<QPointF> clear;
};

// The rows of glyphsAtEveryScale carry an index into this table, and the name of an entry becomes
// part of the row's name.
const GlyphDesign GlyphDesigns[] = {
    // Qt's red cross: two strokes from corner to corner.
    {"Cancel",
     StockIcon::Cancel,
     [](const QColor& c) { return c.red() > c.green() + 40 && c.red() > c.blue() + 40; },
     {{5, 3}, {12, 3}, {8, 6}, {6, 9}, {3, 11}, {10, 12}},
     {{0, 0}, {15, 15}, {8, 2}, {1, 7}, {13, 8}, {7, 14}}},
    // Qt's green tick before a square, the tick's arms open above.
    {"OK",
     StockIcon::OK,
     [](const QColor& c) { return c.green() > c.red() + 8 && c.green() > c.blue() + 8; },
     {{14, 1}, {12, 8}, {3, 8}, {5, 13}, {10, 6}},
     {{0, 0}, {15, 15}, {7, 3}, {8, 4}, {2, 14}, {0, 3}}},
    // The blue badge of the question mark, round in its square.
    {"Help",
     StockIcon::Help,
     [](const QColor& c) { return c.blue() > 150 && c.red() < 100; },
     {{3, 8}, {13, 8}, {8, 14}, {5, 12}},
     {{0, 0}, {15, 0}, {0, 15}, {15, 15}}},
};

} // namespace

void TestPlatform::glyphsAtEveryScale_data() {
    // The index is passed instead of the design, since the struct is not a type that Qt Test can
    // keep in a column.
    QTest::addColumn<int>("design");
    QTest::addColumn<qreal>("ratio");
    for (int d = 0; d < int(std::size(GlyphDesigns)); ++d)
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
            QTest::addRow("%s %gx", GlyphDesigns[d].name, ratio) << d << ratio;
}

// Each glyph as its button asks for it on a screen of each pixel ratio: as
// many device pixels as the screen has for the button's icon, its colour
// where the design puts it and clear round it; grey on a disabled button.
void TestPlatform::glyphsAtEveryScale() {
    QFETCH(int, design);
    QFETCH(qreal, ratio);
    const GlyphDesign& glyph = GlyphDesigns[design];
    QWidget parent;
    StockIconButton button(&parent, glyph.kind, QStringLiteral("&Koniec"), 376, 368);
    const QSize size = button.iconSize();
    QCOMPARE(size, QSize(16, 16));
    // The device pixels along one side: 16 at 1x, 20 at 1.25x, 24 at 1.5x and 48 at 3x.
    const int n = qRound(16 * ratio);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        // Converted to ARGB32 so that the transparency of each pixel can be read whatever format
        // the pixmap had.
        const QImage shown = button.icon()
                                 .pixmap(size, ratio, mode)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // An icon that was merely stretched later would come back with too few pixels, so the size
        // is checked before the colours.
        QCOMPARE(shown.size(), QSize(n, n));
        // Takes the pixel at the centre of a unit. At 1.5x the unit (8, 14) gives 12.75 and 21.75,
        // so pixel (12, 21).
        const auto at = [&](QPointF unit) {
            return shown.pixelColor(int((unit.x() + 0.5) * ratio), int((unit.y() + 0.5) * ratio));
        };
        // Builds the message for a failing point, naming its colour and its place in units.
        const auto where = [&](QPointF unit, const QColor& c) {
            return QStringLiteral("%1 at %2, %3 (mode %4)")
                .arg(c.name(QColor::HexArgb))
                .arg(unit.x())
                .arg(unit.y())
                .arg(int(mode));
        };
        for (const QPointF unit : glyph.ink) {
            const QColor c = at(unit);
            // Grey means that red, green and blue differ by 12 at the most. A disabled glyph must
            // have lost its colour but not its shape.
            const bool grey = qAbs(c.red() - c.green()) <= 12 && qAbs(c.green() - c.blue()) <= 12;
            QVERIFY2(c.alpha() >= 200 && (mode == QIcon::Normal ? glyph.inked(c) : grey),
                     qPrintable(where(unit, c)));
        }
        // Some transparency is enough here, because a soft edge may reach into a neighbouring
        // unit.
        for (const QPointF unit : glyph.clear)
            QVERIFY2(at(unit).alpha() < 100, qPrintable(where(unit, at(unit))));
    }

    // The question mark is drawn for the screen, not stretched: at 1x, 2x
    // and 3x every device pixel of its stem (7..9 x 9..10) and of its dot
    // (7..9 x 12..14) is white, to the marks' edges.
    if (glyph.kind != StockIcon::Help || ratio != qRound(ratio))
        return;
    // Taken anew because the images above belong to the loop over the modes, and this check
    // concerns the normal one.
    const QImage shown =
        button.icon().pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    // The rectangles are in units and their far edges are left out. At 2x the stem covers x 14 to
    // 17 and y 18 to 19, and the dot covers x 14 to 17 and y 24 to 27.
    for (const QRectF mark : {QRectF(7, 9, 2, 1), QRectF(7, 12, 2, 2)})
        for (int y = qRound(mark.top() * ratio); y < qRound(mark.bottom() * ratio); ++y)
            for (int x = qRound(mark.left() * ratio); x < qRound(mark.right() * ratio); ++x)
                QCOMPARE(shown.pixelColor(x, y), QColor(Qt::white));
}

// ---- Message boxes

void TestPlatform::messageBoxes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    const QString program = QStringLiteral("test_platform");
    // Three keys with three kinds of box give nine rows; each key must close each kind.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
        const QByteArray how = key == Qt::Key_Escape  ? " / Escape"
                               : key == Qt::Key_Enter ? " / keypad Enter"
                                                      : " / Enter";
        QTest::newRow("plain" + how) << "plain" << key << program << int(QMessageBox::NoIcon);
        // The two error kinds look alike apart from the title: this one is headed "Error", the
        // next one has the title of the program.
        QTest::newRow("error" + how) << "error" << key << "Error" << int(QMessageBox::Critical);
        QTest::newRow("report" + how) << "report" << key << program << int(QMessageBox::Critical);
    }
}

void TestPlatform::messageBoxes() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(int, icon);
    // The backslash and the blanks at both ends must come through to the box and to the log
    // unchanged.
    const QString text = QStringLiteral(" Błąd w folderze C:\\nato! ");
    EventLog log;
    // Closes the box with the key of the row, so the key itself is under test.
    BoxCloser closer(key);
    QRect where;
    // The position has to be read while the box is open; afterwards there is no active modal
    // widget to ask.
    closer.whileOpen = [&](const widgettest::SeenBox&) {
        where = QApplication::activeModalWidget()->frameGeometry();
    };
    if (kind == QLatin1String("plain"))
        showMessage(text);
    else if (kind == QLatin1String("error"))
        showErrorTitledError(text);
    else
        showErrorTitledProgram(text);

    QCOMPARE(closer.boxes.size(), 1);
    const widgettest::SeenBox& box = closer.boxes.first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    // The box blocks the whole program and not just one window, so no answer can be given behind
    // it.
    QVERIFY(box.applicationModal);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of difference is allowed, since halving an odd width or height rounds.
    QVERIFY2(qAbs(where.center().x() - screen.center().x()) <= 1 &&
                 qAbs(where.center().y() - screen.center().y()) <= 1,
             "the box is in the middle of the screen");
    // Both lines are in the log once the call has returned, so the call lasts until the box is
    // closed.
    QCOMPARE(log.lines, (QStringList{QStringLiteral("message \"%1\" \"%2\"").arg(title, text),
                                     QStringLiteral("message closed")}));
}

void TestPlatform::guardedReportsAFailureAndGoesOn() {
    BoxCloser closer;
    bool after = false;
    // The exception must not leave guarded. Its text becomes the message of an error box under the
    // program's title, and the call returns normally.
    guarded([] { throw PictureError(QStringLiteral("Cannot load the picture \"x.bmp\".")); });
    after = true;
    QVERIFY(after);
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_platform"));
    QCOMPARE(closer.boxes[0].text, QStringLiteral("Cannot load the picture \"x.bmp\"."));
    QCOMPARE(closer.boxes[0].icon, QMessageBox::Critical);

    // Shows that the box belongs to the failure and not to the call.
    guarded([] {}); // no failure, no box
    QCOMPARE(closer.boxes.size(), 1);
}

// Qt's own dialogs speak Polish as the programs do, under any locale (the
// tests run under C.UTF-8 and pl_PL.UTF-8 alike).
void TestPlatform::qtDialogsInPolish_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("buttons");
    // The texts are Polish whatever the locale of the test run, because the translation is chosen
    // by the programs and not by the system.
    QTest::newRow("save") << int(QFileDialog::AcceptSave)
                          << QStringList{QStringLiteral("Zachowaj"), QStringLiteral("Anuluj")};
    QTest::newRow("open") << int(QFileDialog::AcceptOpen)
                          << QStringList{QStringLiteral("Otwórz"), QStringLiteral("Anuluj")};
}

void TestPlatform::qtDialogsInPolish() {
    QFETCH(int, mode);
    QFETCH(QStringList, buttons);
    QFileDialog dialog(nullptr, QStringLiteral("Zapisz jako PDF"), m_dir.path());
    // A dialog supplied by the desktop would have no Qt child widgets to look at, and its language
    // would not be Qt's concern.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    QStringList shown;
    // The "&" of the access key is removed, so the rows hold the words alone.
    for (QAbstractButton* button : box->buttons())
        shown.append(button->text().remove(QLatin1Char('&')));
    // The order of the buttons depends on the style, so both lists are sorted before they are
    // compared.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels.append(label->text().remove(QLatin1Char('&')));
    // The labels inside the dialog come from the same translation as the buttons. On failure all
    // the labels found are printed.
    QVERIFY2(labels.contains(QStringLiteral("Nazwa pliku:")), qPrintable(labels.join(u'|')));
}

// ---- Forms

namespace {

// A form with an exit, an about and two plain buttons, recording presses.
struct KeyboardWindow : FixedWindow {
    // The buttons are created in the order in which Tab is expected to visit them: first, second,
    // exit, about, and then round to the first again.
    KeyboardWindow()
        : FixedWindow(QStringLiteral("keys"), 458, 402) {
        first = new PlacedButton(this, QStringLiteral("1 (ONE)"), 8, 160, 75, 25);
        second = new PlacedButton(this, QStringLiteral("2 (TWO)"), 80, 160, 75, 25);
        // No button is named for Escape here. windowKeyboard expects this one, built with
        // StockIcon::Cancel, to take it.
        exit = new StockIconButton(this, StockIcon::Cancel, QStringLiteral("&Koniec"), 376, 368);
        about = new StockIconButton(this, StockIcon::Help, QStringLiteral("&O mnie"), 296, 368);
        // Captions are stored with their "&", so the expected values in the tables carry it too.
        for (PlacedButton* b : std::initializer_list<PlacedButton*>{first, second, exit, about})
            connect(b, &QPushButton::clicked, this, [this, b] { pressed.append(b->text()); });
    }
    // The window is the parent of its buttons and deletes them; these pointers are for the tests
    // to reach them by.
    PlacedButton* first;
    PlacedButton* second;
    StockIconButton* exit;
    StockIconButton* about;
    // The captions pressed, in order, so both a missing and a repeated press are seen.
    QStringList pressed;
};

} // namespace

// Each row starts with the focus on "1 (ONE)" and gives the button that the key should press and
// the one that has the focus afterwards. An empty name means that nothing is pressed.
void TestPlatform::windowKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("focus");
    const int none = Qt::NoModifier;
    const QString one = QStringLiteral("1 (ONE)");
    const QString two = QStringLiteral("2 (TWO)");
    const QString exit = QStringLiteral("&Koniec");
    const QString about = QStringLiteral("&O mnie");
    // A button pressed by Escape or by its access key does not take the focus, which stays on the
    // first button.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << exit << one;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << one << one;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << one << one;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << one << one;
    // Access keys work without Alt here, in small letters or capitals, as no field of the window
    // takes text.
    QTest::newRow("K") << int(Qt::Key_K) << none << exit << one;
    QTest::newRow("Shift+K") << int(Qt::Key_K) << int(Qt::ShiftModifier) << exit << one;
    QTest::newRow("Alt+K") << int(Qt::Key_K) << int(Qt::AltModifier) << exit << one;
    QTest::newRow("O") << int(Qt::Key_O) << none << about << one;
    QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier) << about << one;
    QTest::newRow("no such access key") << int(Qt::Key_X) << none << QString() << one;
    // Ctrl turns the letter into something other than an access key, so nothing is pressed.
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier) << QString() << one;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << QString() << two;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QString()
                               << about;
    // Arrows walk the same ring as Tab: Right and Down go forward, Left and Up go back, and back
    // from the first button leads to the about button.
    QTest::newRow("Right") << int(Qt::Key_Right) << none << QString() << two;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QString() << two;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << QString() << about;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << QString() << about;
}

void TestPlatform::windowKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);
    QFETCH(QString, focus);
    KeyboardWindow form;
    // Chosen before the window is shown, so it is in force when the window becomes active. The
    // check after the wait makes sure of the starting point.
    form.first->setFocus();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.first);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A list holding one empty string is not an empty list, so the case without a press is made
    // separately.
    QCOMPARE(form.pressed, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->text(), focus);
}

void TestPlatform::accessKeys_data() {
    QTest::addColumn<QStringList>("captions");
    // Lets a row take the first button out of use, to see whether the search goes on to the next
    // one with the same letter.
    QTest::addColumn<QString>("first"); // the first caption's button: "disabled", "hidden" or ""
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    // Both the small and the capital letter come with this one key code and differ only in their
    // text.
    const int l = 0x141; // the key of "ł" and "Ł"
    const QStringList polish{QStringLiteral("&Łódź")};
    const QStringList two{QStringLiteral("&Koniec"), QStringLiteral("&Kolejny")};
    // "&&" stands for a plain ampersand, so the key is the n after the single "&".
    QTest::newRow("the letter after \"&&\"") << QStringList{QStringLiteral("Tak && &nie")} << ""
                                             << int(Qt::Key_N) << "n" << none << "Tak && &nie";
    QTest::newRow("\"&&\" marks no key")
        << QStringList{QStringLiteral("&&Anuluj")} << "" << int(Qt::Key_A) << "a" << alt << "";
    // Both captions contain "&A" as plain characters, but in the first the "&" belongs to the
    // pair. A simple search for "&A" would press the wrong button.
    QTest::newRow("\"&&A\" passed over for \"&A\"")
        << QStringList{QStringLiteral("&&Anuluj"), QStringLiteral("&Anuluj")} << ""
        << int(Qt::Key_A) << "a" << alt << "&Anuluj";
    // Shift changes the text to a capital "W" but must not keep Alt from finding the button.
    QTest::newRow("Alt+Shift+W") << QStringList{QStringLiteral("&Wyjdź")} << "" << int(Qt::Key_W)
                                 << "W" << int(Qt::AltModifier | Qt::ShiftModifier) << "&Wyjdź";
    QTest::newRow("ł") << polish << "" << l << "ł" << none << "&Łódź";
    QTest::newRow("Alt+ł") << polish << "" << l << "ł" << alt << "&Łódź";
    QTest::newRow("Shift+Ł") << polish << "" << l << "Ł" << int(Qt::ShiftModifier) << "&Łódź";
    // Both captions have the letter K. A button that cannot be pressed does not use the key up, so
    // the second one gets it.
    QTest::newRow("a disabled button passed over")
        << two << "disabled" << int(Qt::Key_K) << "k" << none << "&Kolejny";
    QTest::newRow("a hidden button passed over")
        << two << "hidden" << int(Qt::Key_K) << "k" << alt << "&Kolejny";
}

void TestPlatform::accessKeys() {
    QFETCH(QStringList, captions);
    QFETCH(QString, first);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);
    FixedWindow form(QStringLiteral("keys"), 458, 402);
    // Has the focus and no access key. Keys are sent to it, and it must hand on to its window
    // those that are not its own.
    auto* focused = new PlacedButton(&form, QStringLiteral("1 (ONE)"), 8, 160, 75, 25);
    QStringList presses;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // The buttons stand side by side: the first at x = 88, the second at x = 168. The window
        // owns them.
        auto* button = new PlacedButton(&form, captions[i], 8 + 80 * int(i + 1), 160, 75, 25);
        connect(button, &QPushButton::clicked, &form,
                [&presses, button] { presses.append(button->text()); });
        if (i == 0 && first == QLatin1String("disabled"))
            button->setEnabled(false);
        if (i == 0 && first == QLatin1String("hidden"))
            button->hide();
    }
    focused->setFocus();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The text is given along with the key, because for "ł" the key code alone would not show
    // which character was typed.
    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(presses, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    // A press through an access key leaves the focus where it was.
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestPlatform::heldKeyPressesOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // When this is false, a repeat looks like a real release and press, and their equal time
    // stamps are the only sign of it.
    QTest::addColumn<bool>("marked"); // Qt marks the repeats, else only their time tells
    QTest::addColumn<QString>("pressed");
    const QString one = QStringLiteral("1 (ONE)");
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true << one;
    QTest::newRow("Enter, repeats told by their time")
        << int(Qt::Key_Return) << "\r" << false << one;
    QTest::newRow("Space") << int(Qt::Key_Space) << " " << true << one;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << true << "&Koniec";
    QTest::newRow("access key") << int(Qt::Key_O) << "o" << true << "&O mnie";
}

// A key held down presses once: X repeats it as a release and a press at
// one time, which Qt marks as repeated when both have arrived together.
void TestPlatform::heldKeyPressesOnce() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(QString, pressed);
    KeyboardWindow form;
    form.first->setFocus();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Builds the event by hand, since QTest's key functions give no hold over both the repeat mark
    // and the time stamp.
    const auto send = [&](QEvent::Type type, bool repeated, quint64 time) {
        QKeyEvent event(type, key, Qt::NoModifier, 36, 0, 0, text, repeated);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    send(QEvent::KeyPress, false, 1000);
    // Thirteen repeats, from 1500 to 1980 in steps of 40. Each is a release and a press with the
    // same time, and none of them may press the button again.
    for (quint64 time = 1500; time < 2000; time += 40) {
        send(QEvent::KeyRelease, marked, time);
        send(QEvent::KeyPress, marked, time);
    }
    // The real release, without a press at the same time.
    send(QEvent::KeyRelease, false, 2000);
    QCOMPARE(form.pressed, QStringList{pressed});

    // A press a full second after the release is a new one. Holding back repeats must not swallow
    // it.
    send(QEvent::KeyPress, false, 3000); // pressed again: presses again
    send(QEvent::KeyRelease, false, 3100);
    QCOMPARE(form.pressed, (QStringList{pressed, pressed}));
}

// Holding back repeats is meant for buttons. In a text field a held key goes on typing: one press
// and three repeats give four letters.
void TestPlatform::heldKeyTypesInATextField() {
    QLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    for (bool repeated : {false, true, true, true}) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), repeated);
        QCoreApplication::sendEvent(&field, &event);
    }
    QCOMPARE(field.text(), QStringLiteral("aaaa"));
}

void TestPlatform::windowPlacement() {
    // Takes 8 from the width and 27 from the height, so an outer size of 466x429 leaves an inner
    // one of 458x402.
    QCOMPARE(FixedWindow::clientSizeFor(QSize(466, 429)), QSize(458, 402));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    FixedWindow centred(QStringLiteral("centred"), 458, 402);
    centred.show();
    QCOMPARE(centred.size(), QSize(458, 402));
    // Centring goes by the outer size. On a screen 800 wide the window would stand at (800 - 466)
    // / 2 = 167 from the left edge.
    QCOMPARE(centred.pos(), QPoint(screen.left() + (screen.width() - 466) / 2,
                                   screen.top() + (screen.height() - 429) / 2));
    // The window is centred only when it is first shown. After that the place the user gave it
    // survives hiding and showing.
    centred.move(30, 40);
    centred.hide();
    centred.show();
    QCOMPARE(centred.pos(), QPoint(30, 40));

    FixedWindow fixed(QStringLiteral("fixed"), 377, 358);
    // A place set before the first showing wins over the centring.
    fixed.placeAt(QPoint(200, 108));
    fixed.show();
    QCOMPARE(fixed.pos(), QPoint(200, 108));

    // Resizing moves no component.
    PlacedButton button(&centred, QStringLiteral("x"), 376, 368, 75, 25);
    // The positions are fixed, not managed by a layout, so a larger window just has more empty
    // room.
    centred.resize(700, 600);
    QCOMPARE(button.geometry(), QRect(376, 368, 75, 25));
}

// ---- Activation

namespace {

// Stands in for the main window of a program. It has one button that gives an answer and one that
// does not, and it counts activations, answers and presses so that the tests can see in which
// order things happened.
struct MainTestWindow : FixedWindow {
    MainTestWindow()
        : FixedWindow(QStringLiteral("main"), 300, 200) {
        button = new PlacedButton(this, QStringLiteral("&O mnie"), 8, 8, 75, 25);
        answer = new PlacedButton(this, QStringLiteral("1 (ONE)"), 8, 40, 75, 25);
        for (PlacedButton* b : {button, answer})
            connect(b, &QPushButton::pressed, this,
                    [this] { activationsAtPress.append(activations); });
        connect(answer, &QPushButton::clicked, this, [this] {
            // Starts the interval in which further presses are held back. It is called before the
            // answer window appears, so that the window is covered by it as well.
            OneAnswerPerGesture::instance().answerGiven();
            ++answers;
            // Unless a test has set answerWindow, each answer counts as right and opens nothing.
            if (answerWindow) { // a wrong answer: the right one is shown
                answerWindow->show();
                answerWindow->raise();
                // The change of window goes through the tracker, which is then able to keep the
                // focus there if the window manager hands it back to the main window.
                ActivationTracker::instance().activate(answerWindow);
            }
        });
        connect(button, &QPushButton::clicked, this, [this] { ++aboutPresses; });
        // A press on the answer control is judged against the round on screen, so coming back by
        // such a press sets up no new round.
        addAnswerControl(answer);
        // The other button answers nothing and is therefore not held back after an answer.
        OneAnswerPerGesture::instance().addFreeControl(button);
        // Registers this window as the one with rounds, whose roundWindowActivated is called on an
        // activation.
        makeRoundWindow();
    }
    // Only counts. A real main window would set up its next round at this point.
    void roundWindowActivated() override { ++activations; }
    // The digit 1 presses the answer, as findflag's digits press its places.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_1) {
            // click() works without any mouse event, so the tracker has to be told of the press
            // here, and before the answer is given.
            ActivationTracker::instance().pressInto(this);
            answer->click();
            return;
        }
        // All other keys keep the handling of FixedWindow, with its access keys, Escape and
        // arrows.
        FixedWindow::keyPressEvent(event);
    }
    int activations = 0;
    int answers = 0;
    int aboutPresses = 0;
    // One entry for each press of either button, so its length is the number of presses that got
    // through.
    QList<int> activationsAtPress;
    PlacedButton* button;
    PlacedButton* answer;
    // Not owned: the window belongs to the test that sets it.
    QWidget* answerWindow = nullptr; // opened by an answer when set
};

// A window of the program with an OK button that closes it, as findflag's
// answer window.
struct OkWindow : FixedWindow {
    OkWindow()
        : FixedWindow(QStringLiteral("answer"), 298, 213) {
        ok = new StockIconButton(this, StockIcon::OK, QStringLiteral("OK"), 100, 150);
        // Hides the window instead of destroying it, so the test can still ask whether it is
        // visible.
        connect(ok, &QPushButton::clicked, this, [this] { hide(); });
        // Enter must reach this button as soon as the window is active.
        ok->setFocus();
    }
    StockIconButton* ok;
};

// Waits until the window really has the focus. A failing QVERIFY returns from this helper alone:
// the test is marked as failed, but its next lines still run.
void activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A left press, release or double click at the middle of the widget (or
// `away` from it), at a time of its own; on the screen where the middle of
// `over` is, when given (a window above the widget's).
void sendMouse(QWidget* widget, QEvent::Type type, quint64 time, QPoint away = QPoint(),
               const QWidget* over = nullptr) {
    // The event goes straight to the widget, past the window system, so a window lying above does
    // not catch it and the focus does not change by itself.
    const QPointF at = QPointF(widget->rect().center() + away);
    const QWidget* origin = over ? over : widget;
    const QPointF global = origin->mapToGlobal(QPointF(origin->rect().center() + away));
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // The hold after an answer goes by this stamp, so a test can place two clicks 30 ms or 5 s
    // apart without waiting.
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
}

// A time for a run of mouse events of the test's own, well after every
// press QTest has sent, and the run well before QTest's next one.
quint64 freshMouseTime() {
    // If QTest's last stamp was 5000, the run starts at 15000 and QTest goes on from 35000. That
    // leaves 20000 ms for the run, while the largest offset used here is 5050.
    const quint64 time = quint64(QTest::lastMouseTimestamp) + 10000;
    QTest::lastMouseTimestamp += 30000;
    return time;
}

} // namespace

void TestPlatform::activationRule() {
    EventLog log;
    MainTestWindow main;
    FixedWindow other(QStringLiteral("about"), 298, 213);
    // A plain QWidget and not a FixedWindow, which is why the tracker does not count it as a
    // window of the program.
    QWidget stranger; // stands for a window that is not the program's
    stranger.resize(50, 50);
    ActivationTracker& tracker = ActivationTracker::instance();

    activate(main); // start-up: the program had no focused window
    QCOMPARE(main.activations, 1);
    // The tracker remembers the last focused window of the program. Whether coming to the main
    // window is an activation depends on what it held before.
    QCOMPARE(tracker.focusedWindow(), &main);
    QCOMPARE(log.lines, QStringList{QStringLiteral("activate")});

    {
        BoxCloser closer; // a message box and back: no activation
        // Returns only when the box has been closed, so the round trip is over by the next line.
        showMessage(QStringLiteral("x"));
        QCOMPARE(closer.boxes.size(), 1);
    }
    QTRY_VERIFY(main.isActiveWindow());
    // Lets events still on their way be handled, so an activation that came late would be in the
    // count.
    settle();
    QCOMPARE(main.activations, 1);
    QCOMPARE(tracker.focusedWindow(), &main);

    // The tracker still has the main window as the focused one while the stranger is in front, so
    // coming back is no change.
    activate(stranger); // away and back while the main window was focused
    activate(main);
    settle();
    QCOMPARE(main.activations, 1);

    activate(other); // another window of the program, then back
    QCOMPARE(tracker.focusedWindow(), &other);
    QCOMPARE(main.activations, 1);
    activate(main);
    QTRY_COMPARE(main.activations, 2);

    activate(other); // through a stranger's window back to the main window
    activate(stranger);
    // The stranger has not replaced the other window in the tracker. Therefore the way back counts
    // as coming from that window, and a round is set up.
    QCOMPARE(tracker.focusedWindow(), &other);
    activate(main);
    QTRY_COMPARE(main.activations, 3);

    // The test does not activate the main window itself here; that must follow from the hiding.
    activate(other); // hiding the active window activates the main window
    other.hide();
    QTRY_VERIFY(main.isActiveWindow());
    QTRY_COMPARE(main.activations, 4);

    activate(other); // and so does closing it
    other.close();
    QTRY_VERIFY(main.isActiveWindow());
    QTRY_COMPARE(main.activations, 5);
    settle();
    // One activation at the start and four returns. The log must agree with the count, so none was
    // reported twice.
    QCOMPARE(log.lines.count(QStringLiteral("activate")), 5);
}

void TestPlatform::pressIntoMainWindowActivatesFirst_data() {
    QTest::addColumn<bool>("onAnswer");
    QTest::addColumn<bool>("focusFirst");
    QTest::addColumn<int>("activations"); // when the press is handled, and after
    // The window manager passes the press on before or after it hands the
    // main window the focus.
    QTest::newRow("button, press first") << false << false << 2;
    QTest::newRow("button, focus first") << false << true << 2;
    // An answer is judged against the round on screen.
    QTest::newRow("answer control, press first") << true << false << 1;
    QTest::newRow("answer control, focus first") << true << true << 1;
}

void TestPlatform::pressIntoMainWindowActivatesFirst() {
    QFETCH(bool, onAnswer);
    QFETCH(bool, focusFirst);
    QFETCH(int, activations);
    MainTestWindow main;
    FixedWindow other(QStringLiteral("about"), 298, 213);
    activate(main);
    activate(other);
    // The activations of the set-up must be over before the press, or they would be counted with
    // it.
    settle();
    QCOMPARE(main.activations, 1);
    QVERIFY(widgettest::clickIntoInactiveWindow(onAnswer ? main.answer : main.button, focusFirst));
    // A list of exactly one entry also shows that the press arrived once.
    QCOMPARE(main.activationsAtPress, QList<int>{activations});
    // Nothing more follows: neither the focus nor the input after it.
    QCOMPARE(main.activations, activations);
    QCOMPARE(ActivationTracker::instance().focusedWindow(), &main);
    // The flag doubles as the expected number: 1 answer when the answer control was pressed, 0 for
    // the other button.
    QCOMPARE(main.answers, int(onAnswer));
}

void TestPlatform::oneAnswerPerGesture_data() {
    // The inputs, each "<input> <ms>" at ms after the first: "click",
    // "double" (a double click), "triple", "about" (a click on the about
    // button), "Return", "Enter" (the keypad's), "Space", "1" (the digit
    // that answers), "O" (the about button's access key), "Escape", "Tab".
    // Mouse input goes to the main window's answer control (or the about
    // button), keys to the focused widget.
    QTest::addColumn<QString>("start"); // "answer": the answer control has the focus;
                                        // "answer window": it is open, with the focus
    QTest::addColumn<bool>("opens");    // an answer opens the answer window
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("about"); // presses of the about button
    QTest::addColumn<bool>("open"); // the answer window open at the end
    QTest::addColumn<int>("held");  // "second input" lines
    // The interval is read from the desktop settings, so the rows adapt to it. With 400 ms, after
    // is "450".
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QString after = QString::number(interval + 50);
    const QString answer = QStringLiteral("answer");
    const QString window = QStringLiteral("answer window");
    // A row's inputs are written as one text and split at the commas, so "click 0,click 150"
    // becomes two inputs.
    const auto inputs = [](const QString& text) { return text.split(QLatin1Char(',')); };

    QTest::newRow("click") << answer << false << inputs("click 0") << 1 << 0 << false << 0;
    QTest::newRow("click, click at once")
        << answer << false << inputs("click 0,click 150") << 1 << 0 << false << 1;
    // The second press of a double click is held back, although it is made up of two events, and
    // leaves one line in the log.
    QTest::newRow("double click") << answer << false << inputs("double 0") << 1 << 0 << false << 1;
    // The second and the third press are both held back, hence two lines.
    QTest::newRow("triple click") << answer << false << inputs("triple 0") << 1 << 0 << false << 2;
    // Past the interval the second click is a gesture of its own and answers again.
    QTest::newRow("click, click after the interval")
        << answer << false << inputs("click 0,click " + after) << 2 << 0 << false << 0;
    QTest::newRow("Enter twice 40 ms apart")
        << answer << false << inputs("Return 0,Return 40") << 1 << 0 << false << 1;
    // The two Enter keys have different codes but are one gesture to the user, so the hold does
    // not go by the key.
    QTest::newRow("Enter, keypad Enter")
        << answer << false << inputs("Return 0,Enter 40") << 1 << 0 << false << 1;
    QTest::newRow("Space twice") << answer << false << inputs("Space 0,Space 60") << 1 << 0 << false
                                 << 1;
    QTest::newRow("Enter and Space")
        << answer << false << inputs("Return 0,Space 40") << 1 << 0 << false << 1;
    QTest::newRow("Enter twice, after the interval")
        << answer << false << inputs("Return 0,Return " + after) << 2 << 0 << false << 0;
    // The hold crosses from the keyboard to the mouse, and the next row shows the same the other
    // way round.
    QTest::newRow("digit, click at once")
        << answer << false << inputs("1 0,click 20") << 1 << 0 << false << 1;
    QTest::newRow("click, digit at once")
        << answer << false << inputs("click 0,1 60") << 1 << 0 << false << 1;
    QTest::newRow("the same digit twice 30 ms apart")
        << answer << false << inputs("1 0,1 30") << 1 << 0 << false << 1;
    QTest::newRow("digit, digit after the interval")
        << answer << false << inputs("1 0,1 " + after) << 2 << 0 << false << 0;
    // Inputs that answer nothing are not held back.
    QTest::newRow("click, Tab, Enter on the next control")
        << answer << false << inputs("click 0,Tab 100,Return 200") << 1 << 1 << false << 1;
    // The about button was added as a free control, so it works within the interval and nothing is
    // held back.
    QTest::newRow("click, the about button at once")
        << answer << false << inputs("click 0,about 150") << 1 << 1 << false << 0;
    QTest::newRow("click, the about button's access key at once")
        << answer << false << inputs("click 0,O 150") << 1 << 1 << false << 0;
    QTest::newRow("click, Escape at once")
        << answer << false << inputs("click 0,Escape 150") << 1 << 0 << false << 1;

    // Another window: a wrong answer opens the answer window with the focus.
    QTest::newRow("wrong click, a second click while the answer window opens")
        << answer << true << inputs("click 0,click 30") << 1 << 0 << true << 1;
    // The second press comes from the same double click that opened the answer window. It must
    // neither answer again nor send that window to the back.
    QTest::newRow("wrong click, double click")
        << answer << true << inputs("double 0") << 1 << 0 << true << 1;
    // The second Enter lands on the OK button, which has the focus by then. Without the hold the
    // right answer would vanish before it could be read.
    QTest::newRow("wrong answer, Enter into the answer window at once")
        << answer << true << inputs("Return 0,Return 40") << 1 << 0 << true << 1;
    // Late enough to be meant for the OK button, so the window closes and nothing is held back.
    QTest::newRow("wrong answer, Enter into the answer window after the interval")
        << answer << true << inputs("Return 0,Return " + after) << 1 << 0 << false << 0;
    // Closing a window of the program is followed by the same hold: behind
    // it, a round has only just been set up.
    QTest::newRow("Enter closes the answer window, Enter at once")
        << window << false << inputs("Return 0,Return 150") << 0 << 0 << false << 1;
    QTest::newRow("Enter closes the answer window, Space at once")
        << window << false << inputs("Return 0,Space 150") << 0 << 0 << false << 1;
    // The first Enter closes the window, and the second one, after the interval, reaches the
    // focused answer control and answers.
    QTest::newRow("Enter closes the answer window, Enter after the interval")
        << window << false << inputs("Return 0,Return " + after) << 1 << 0 << false << 0;
}

// One gesture of the user gives one answer: any press within the desktop's
// double-click interval after an answer, or after a window of the program
// closed, presses nothing, on the same control or another, in the same
// window or another; one after the interval presses as always.
void TestPlatform::oneAnswerPerGesture() {
    QFETCH(QString, start);
    QFETCH(bool, opens);
    QFETCH(QStringList, inputs);
    QFETCH(int, answers);
    QFETCH(int, about);
    QFETCH(bool, open);
    QFETCH(int, held);
    EventLog log;
    MainTestWindow main;
    OkWindow answerWindow;
    // Without this line answers open nothing, and the window stays hidden unless the row starts
    // with it.
    if (opens)
        main.answerWindow = &answerWindow;
    activate(main);
    main.answer->setFocus();
    if (start == QLatin1String("answer window")) {
        activate(answerWindow);
        answerWindow.ok->setFocus();
    }
    settle();
    // The set-up has made an activation already, so only the difference counts at the end.
    const int activationsBefore = main.activations;

    // All times in the row are added to this one, which keeps the row clear of the input of the
    // rows before it.
    const quint64 t0 = freshMouseTime();
    const auto key = [](int code, const QString& text, quint64 time) {
        // Looked up once, before the press, so the release goes to the same widget even if the
        // press moves the focus. The QPointer turns null should the press destroy the widget.
        QPointer<QWidget> target = QApplication::focusWidget();
        // When no widget has the focus, the key goes to the active window, as Qt itself would do.
        if (!target)
            target = QApplication::activeWindow();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, code == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
                            36, 0, 0, text);
            // The release follows 10 ms after the press, so the pair is not taken for a repeat,
            // whose two events share one time.
            event.setTimestamp(type == QEvent::KeyPress ? time : time + 10);
            if (target)
                QCoreApplication::sendEvent(target, &event);
        }
    };
    for (const QString& input : inputs) {
        const QStringList parts = input.split(QLatin1Char(' '));
        const QString& what = parts[0];
        const quint64 t = t0 + parts[1].toULongLong();
        // Any input other than "about" uses the answer control; for keys the value is not used.
        QWidget* control = what == QLatin1String("about") ? main.button : main.answer;
        if (what == QLatin1String("click") || what == QLatin1String("about")) {
            sendMouse(control, QEvent::MouseButtonPress, t);
            sendMouse(control, QEvent::MouseButtonRelease, t + 10);
        } else if (what == QLatin1String("double") || what == QLatin1String("triple")) {
            // As Qt delivers them: the second press comes with a double click.
            sendMouse(control, QEvent::MouseButtonPress, t);
            sendMouse(control, QEvent::MouseButtonRelease, t + 10);
            // The press and the double click carry the same time: they are two events for one
            // press of the finger and may be held back only once.
            sendMouse(control, QEvent::MouseButtonPress, t + 100);
            sendMouse(control, QEvent::MouseButtonDblClick, t + 100);
            sendMouse(control, QEvent::MouseButtonRelease, t + 110);
            if (what == QLatin1String("triple")) {
                sendMouse(control, QEvent::MouseButtonPress, t + 200);
                sendMouse(control, QEvent::MouseButtonRelease, t + 210);
            }
        } else if (what == QLatin1String("Return")) {
            key(Qt::Key_Return, QStringLiteral("\r"), t);
        } else if (what == QLatin1String("Enter")) {
            key(Qt::Key_Enter, QStringLiteral("\r"), t);
        } else if (what == QLatin1String("Space")) {
            key(Qt::Key_Space, QStringLiteral(" "), t);
        } else if (what == QLatin1String("O")) {
            key(Qt::Key_O, QStringLiteral("o"), t);
        } else if (what == QLatin1String("Escape")) {
            key(Qt::Key_Escape, QStringLiteral("\x1b"), t);
        } else if (what == QLatin1String("Tab")) {
            key(Qt::Key_Tab, QStringLiteral("\t"), t);
            // Makes sure that Tab was let through, since the next key of the row is meant for the
            // about button.
            QCOMPARE(QApplication::focusWidget(), main.button);
        } else {
            // "1" is the only input left, so a mistyped name in the table fails here instead of
            // being sent as a digit.
            QCOMPARE(what, QStringLiteral("1"));
            key(Qt::Key_1, QStringLiteral("1"), t);
        }
        if (main.answers == 1 && opens && input == inputs.first())
            QTRY_VERIFY(answerWindow.isActiveWindow()); // the answer window comes first
        // A window manager may hand the main window the focus for a second
        // press on it.
        const bool mouse = what == QLatin1String("click") || what == QLatin1String("double") ||
                           what == QLatin1String("triple");
        // A first single click is left out, as the window has the focus already. A double click
        // counts even as the first input, because its second press comes after the answer.
        if (mouse && (input != inputs.first() || what != QLatin1String("click")))
            main.activateWindow();
        // Each input is dealt with completely, changes of focus included, before the next is sent.
        settle();
    }
    // Polled, as the change of window may still be under way; settle then catches anything that
    // would change it again.
    QTRY_COMPARE(answerWindow.isActiveWindow(), open);
    settle();
    QCOMPARE(main.answers, answers);
    QCOMPARE(main.aboutPresses, about);
    QCOMPARE(answerWindow.isVisible(), open);
    QCOMPARE(log.lines.count(QStringLiteral("second input")), held);
    // A press held back must not leave the button looking pressed.
    QVERIFY(!main.answer->isDown());
    // A round is set up only when the answer window closes.
    QCOMPARE(main.activations - activationsBefore,
             int(start == QLatin1String("answer window") || (opens && !open)));
}

// A second press into the main window, to which the window manager then
// hands the focus, leaves the focus with the window that the first press
// opened; it sets up no round.
void TestPlatform::secondPressKeepsTheOtherWindowInFront() {
    MainTestWindow main;
    FixedWindow other(QStringLiteral("answer"), 298, 213);
    activate(main);
    ActivationTracker& tracker = ActivationTracker::instance();

    const quint64 t = freshMouseTime();
    sendMouse(main.answer, QEvent::MouseButtonPress, t);
    // This release gives the answer. main.answerWindow is not set, so the test opens the other
    // window itself.
    sendMouse(main.answer, QEvent::MouseButtonRelease, t + 50);
    other.show(); // the first press opens it, with the focus
    other.raise();
    // Opened through the tracker, as MainTestWindow does it, so that the tracker knows which
    // window is to stay in front.
    tracker.activate(&other);
    QTRY_VERIFY(other.isActiveWindow());
    // 200 ms after the first press, as in a quick second click that was begun before the new
    // window appeared.
    sendMouse(main.answer, QEvent::MouseButtonPress, t + 200);
    sendMouse(main.answer, QEvent::MouseButtonRelease, t + 250);
    main.activateWindow(); // the window manager's answer to the second press
    // Gives the tracker time to react to the change of focus, so that the check below does not
    // pass on the state from before.
    settle();
    QTRY_VERIFY(other.isActiveWindow());
    settle();
    QCOMPARE(main.answers, 1);
    // Still the one from the start: the brief return of the focus set up no round.
    QCOMPARE(main.activations, 1);
    QCOMPARE(tracker.focusedWindow(), &other);

    // A click of its own afterwards is an answer again.
    sendMouse(main.answer, QEvent::MouseButtonPress, t + 5000);
    sendMouse(main.answer, QEvent::MouseButtonRelease, t + 5050);
    // Brings the main window to the front only after the click, as with a window manager that
    // passes the press on first.
    activate(main);
    settle();
    QCOMPARE(main.answers, 2);
    // The return came with a press on the answer control, so it set up no round, although the
    // other window had the focus before.
    QCOMPARE(main.activations, 1);
}

void TestPlatform::verdictShownOnce() {
    EventLog log;
    int ends = 0;
    // The function refers to a local variable; cleanup takes it out after the test.
    setProgramEnd([&] { ++ends; });
    BoxCloser closer;
    VerdictOnce verdict(NameFlagVerdict);
    // The percentage is passed twice, as the text for the message and as the number it was rounded
    // from.
    verdict.show(QStringLiteral("66.67"), 200.0 / 3);
    // The second call must do nothing: no box and no second end of the program, as the counts
    // below show.
    verdict.show(QStringLiteral("66.67"), 200.0 / 3);
    QVERIFY(verdict.shown());
    QCOMPARE(ends, 1);
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].title, QStringLiteral("test_platform"));
    // The text is shown as it was passed in, and 66.67 percent is not enough to pass.
    QCOMPARE(closer.boxes[0].text, QString::fromUtf8(" Twój wynik : 66.67 % - poćwicz !!"));
    QCOMPARE(closer.boxes[0].icon, QMessageBox::NoIcon);
    // The program ends after the verdict has been closed, and nothing is logged after that.
    QCOMPARE(log.lines.last(), QStringLiteral("exit"));
}

// Makes the main function with a QApplication, which the widgets need. As the class is defined in
// this source file, its moc output is included right below.
QTEST_MAIN(TestPlatform)

#include "test_platform.moc"
