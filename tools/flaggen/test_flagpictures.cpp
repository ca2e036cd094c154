// Checks the flag pictures the build has drawn, as the trainers load them,
// and the two program icons.

#include "flagcatalogue.h"
#include "flagdesigns.h"
#include "flaggeometry.h"
#include "picturefolder.h"
#include "pictureloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <cstdint>
#include <cstdlib>

using flaggen::Shape;

namespace {

// Both folder macros come from the build and must be string literals, as QStringLiteral accepts
// nothing else.
const QString PictureDir = QStringLiteral(FLAG_PICTURE_DIR);
const QString IconDir = QStringLiteral(ICON_DIR);

// The colours the flags should show, written down here on their own so that
// a wrong colour in the drawing code shows up.
constexpr QRgb Red = 0xc8102e;
constexpr QRgb Yellow = 0xffd100;
constexpr QRgb Blue = 0x005eb8;
constexpr QRgb Green = 0x00965e;
constexpr QRgb White = 0xffffff;
constexpr QRgb Black = 0x000000;
// Like the colours above, this has no alpha byte, while QImage::pixel() returns one. Compare
// through hex() or sameColour(), which disregard alpha; a plain == would fail on equal colours.
constexpr QRgb Background = 0xdcdcdc;

QString fileName(const vexilo::FlagEntry& entry) {
    return entry.picturePath().section(QLatin1Char('\\'), -1);
}

// The picture file as the trainers find it from the catalogue's name.
QString pictureFile(const vexilo::FlagEntry& entry) {
    // The base is the parent of PictureDir because the catalogue's path is handed over whole, with
    // its folder part, and not just the file name.
    const vexilo::PictureFolder folder(PictureDir + QStringLiteral("/.."));
    return folder.fileFor(entry.picturePath());
}

// Loads a file at its first use and keeps it, since many samples share one picture. When the
// loader throws, nothing is inserted, so the next sample of that file tries again and fails with
// its own message. A later insertion may move the hash's contents, so copy the image and don't
// hold on to the reference.
const QImage& loadedPicture(const QString& file) {
    static QHash<QString, QImage> cache;
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.insert(file, vexilo::loadPictureFile(QDir(PictureDir).filePath(file)));
    return *it;
}

// Allows a difference of up to 6 in each channel, the limit included: a red of 206 still passes
// for 200, and 207 does not. That is far less than the distance between any two colours above; the
// closest, white and the background, are 35 apart in every channel.
bool sameColour(QRgb a, QRgb b) {
    constexpr int Tolerance = 6;
    return std::abs(qRed(a) - qRed(b)) <= Tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= Tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

// Pads to six digits, so that blue reads #005eb8 and not #5eb8, and drops the alpha byte, so that
// a pixel and a constant of the same colour give equal strings.
QString hex(QRgb rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the rows
// for the slot of the same name. The checks go from the outside in: which files exist, how each
// file is stored, which colour lies at chosen points. The icons are checked separately. A failing
// QCOMPARE, QVERIFY or QFAIL returns from the slot, so the lines after it can rely on what it
// tested.
class TestFlagPictures : public QObject {
    Q_OBJECT

private slots:
    void folderHoldsTheCataloguePictures();
    void pictureIsAnIndexedBitmap_data();
    void pictureIsAnIndexedBitmap();
    void pictureShowsItsDesign_data();
    void pictureShowsItsDesign();
    void icon_data();
    void icon();
};

// Comparing sets catches both a missing picture and a stray file in the folder, whatever the order
// of the listing.
void TestFlagPictures::folderHoldsTheCataloguePictures() {
    QSet<QString> expected;
    for (const vexilo::FlagEntry& entry : vexilo::FlagCatalogue)
        expected.insert(fileName(entry));
    const QStringList found = QDir(PictureDir).entryList({QStringLiteral("*")}, QDir::Files);
    QCOMPARE(QSet<QString>(found.begin(), found.end()), expected);
}

// The rows carry the full path found by the trainers' own lookup, so a name that the lookup can't
// resolve fails here, too. The row itself is labelled with the bare file name.
void TestFlagPictures::pictureIsAnIndexedBitmap_data() {
    QTest::addColumn<QString>("file");
    for (const vexilo::FlagEntry& entry : vexilo::FlagCatalogue)
        QTest::newRow(qPrintable(fileName(entry))) << pictureFile(entry);
}

void TestFlagPictures::pictureIsAnIndexedBitmap() {
    QFETCH(QString, file);

    QImage image;
    try {
        image = vexilo::loadPictureFile(file);
    } catch (const vexilo::PictureError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(image.size(), QSize(flaggen::CanvasWidth, flaggen::CanvasHeight));
    // The flag is centred with a margin all round.
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(hex(image.pixel(corner)), hex(Background));

    // The file is read a second time as raw bytes, because the decoded image doesn't tell how the
    // file stores it.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    // These read at offsets from the start of the file. The info header starts at byte 14, so its
    // width field, at 4 within the header, is found at 18. Bitmap fields are little-endian, and
    // the conversion makes the check work on a host of either byte order.
    const auto u16 = [&](int at) { return qFromLittleEndian<std::uint16_t>(d.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<std::uint32_t>(d.constData() + at); };
    const auto i32 = [&](int at) { return qFromLittleEndian<std::int32_t>(d.constData() + at); };
    // 54 is the 14 bytes of the file header and the 40 of the info header. This test must come
    // before the reads below, which don't check the length themselves; the furthest ends at byte
    // 49.
    QVERIFY(d.size() > 54);
    QCOMPARE(u32(14), 40u);                   // BITMAPINFOHEADER
    QCOMPARE(i32(18), flaggen::CanvasWidth);  //
    // Read as signed because a top-down bitmap has a negative height: it would show here as -241.
    QCOMPARE(i32(22), flaggen::CanvasHeight); // positive: stored bottom-up
    QCOMPARE(u16(28), std::uint16_t(8));      // bits a pixel
    QCOMPARE(u32(30), 0u);                    // uncompressed
    const std::uint32_t colours = u32(46);    // the colour table's entries
    // The count must be written out: in the format, 0 stands for the full 256 entries, and the
    // sums below would then come out wrong.
    QVERIFY(colours >= 2 && colours <= 256);
    // An entry takes four bytes, so 100 colours would put the pixels at 54 + 400 = 454.
    QCOMPARE(u32(10), 54u + 4 * colours); // the pixels right after the table
    const int rowBytes = (flaggen::CanvasWidth + 3) / 4 * 4;
    // Rows of 348 bytes times 241 make 83868 bytes of pixels; with 100 colours the file would have
    // 84322 bytes. An exact match rules out both a cut-off file and bytes left over at the end.
    QCOMPARE(d.size(), qsizetype(54 + 4 * colours + rowBytes * flaggen::CanvasHeight));
    QCOMPARE(u32(2), std::uint32_t(d.size()));

    // The colour table holds the drawing's colours exactly: the picture is
    // the drawing, pixel for pixel.
    const QString name = QFileInfo(file).fileName();
    // The design is drawn afresh and compared without any tolerance, so a picture left from an
    // earlier state of the drawing code fails. Both sides are converted to RGB32 because one may
    // be indexed and the other not, and the colours are what counts.
    for (const flaggen::FlagDesign& design : flaggen::flagDesigns()) {
        if (design.file == name)
            QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                     flaggen::renderFlag(design).convertToFormat(QImage::Format_RGB32));
    }
}

// Each row names a file, a point and the colour expected there. The shape is given here again,
// apart from the design, so a design with the wrong outline puts the points in the wrong place or
// shows flag where background should be.
void TestFlagPictures::pictureShowsItsDesign_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<double>("x"); // hoists from the hoist
    QTest::addColumn<double>("y"); // hoists from the top
    QTest::addColumn<QRgb>("colour");

    // x and y are in hoists, so a flag of double length runs to x = 2 and a square one to x = 1.
    struct Sample {
        const char* what;
        const char* file;
        Shape shape;
        double x;
        double y;
        QRgb colour;
    };
    using enum Shape;
    // The points lie well inside an area or clearly outside the flag, because blended edge pixels
    // and the dark outline match none of the colours. A pennant's top edge falls by x / 8, so at x
    // = 1.9 it is at 0.2375: y = 0.3 is flag and y = 0.1 background. A triangle's falls by x / 4,
    // so at x = 1.8 it is at 0.45 and y = 0.32 is background. Stripes are sampled at their middle:
    // the fourth of seven at 3.5 / 7. Keep to this when adding a row.
    const Sample samples[] = {
        {"1 disc centre", "one.bmp", Pennant, 0.5, 0.5, Red},
        {"1 fly", "one.bmp", Pennant, 1.5, 0.5, White},
        {"1 fly corner", "one.bmp", Pennant, 1.9, 0.3, White},
        {"1 past the taper", "one.bmp", Pennant, 1.9, 0.1, Background},
        {"2 disc centre", "two.bmp", Pennant, 0.5, 0.5, White},
        {"2 fly", "two.bmp", Pennant, 1.5, 0.5, Blue},
        {"3 hoist third", "three.bmp", Pennant, 0.3, 0.5, Red},
        {"3 middle third", "three.bmp", Pennant, 1.0, 0.5, White},
        {"3 fly third", "three.bmp", Pennant, 1.7, 0.5, Blue},
        {"4 field", "four.bmp", Pennant, 0.2, 0.2, Red},
        {"4 upright bar", "four.bmp", Pennant, 0.5, 0.15, White},
        {"4 bar along the axis", "four.bmp", Pennant, 1.6, 0.5, White},
        {"5 hoist half", "five.bmp", Pennant, 0.4, 0.5, Yellow},
        {"5 fly half", "five.bmp", Pennant, 1.6, 0.5, Blue},
        {"6 upper half", "six.bmp", Pennant, 0.5, 0.2, Black},
        {"6 lower half", "six.bmp", Pennant, 0.5, 0.8, White},
        {"7 upper half", "seven.bmp", Pennant, 0.5, 0.2, Yellow},
        {"7 lower half", "seven.bmp", Pennant, 0.5, 0.8, Red},
        {"8 field", "eight.bmp", Pennant, 0.2, 0.2, White},
        {"8 bar along the axis", "eight.bmp", Pennant, 1.6, 0.5, Red},
        {"9 top hoist quarter", "nine.bmp", Pennant, 0.4, 0.25, White},
        {"9 top fly quarter", "nine.bmp", Pennant, 1.4, 0.4, Black},
        {"9 bottom hoist quarter", "nine.bmp", Pennant, 0.4, 0.75, Red},
        {"9 bottom fly quarter", "nine.bmp", Pennant, 1.4, 0.6, Yellow},
        {"0 hoist third", "zero.bmp", Pennant, 0.3, 0.5, Yellow},
        {"0 middle third", "zero.bmp", Pennant, 1.0, 0.5, Red},
        {"0 fly third", "zero.bmp", Pennant, 1.7, 0.5, Yellow},
        {"code 1st stripe", "code.bmp", Pennant, 0.2, 0.5, Red},
        {"code 2nd stripe", "code.bmp", Pennant, 0.6, 0.5, White},
        {"code 5th stripe", "code.bmp", Pennant, 1.8, 0.5, Red},
        {"screen", "screen.bmp", Pennant, 1.0, 0.5, Black},
        {"screen fly corner", "screen.bmp", Pennant, 1.9, 0.7, Black},
        {"screen past the taper", "screen.bmp", Pennant, 1.9, 0.9, Background},
        {"corpen large disc", "corpen.bmp", Pennant, 0.5, 0.5, White},
        {"corpen between discs", "corpen.bmp", Pennant, 1.0, 0.5, Red},
        {"corpen small disc", "corpen.bmp", Pennant, 4.0 / 3, 0.5, White},
        {"designation hoist third", "designation.bmp", Pennant, 0.3, 0.5, White},
        {"designation middle third", "designation.bmp", Pennant, 1.0, 0.5, Blue},
        {"division 1st stripe", "division.bmp", Square, 0.5, 0.125, Red},
        {"division 2nd stripe", "division.bmp", Square, 0.5, 0.375, White},
        {"division 3rd stripe", "division.bmp", Square, 0.5, 0.625, Blue},
        {"division 4th stripe", "division.bmp", Square, 0.5, 0.875, Yellow},
        {"division past the fly", "division.bmp", Square, 1.2, 0.5, Background},
        {"emergency top hoist cell", "emergency.bmp", Triangle, 0.125, 0.125, White},
        {"emergency next cell", "emergency.bmp", Triangle, 0.375, 0.125, Red},
        {"emergency cell below", "emergency.bmp", Triangle, 0.125, 0.375, Red},
        {"emergency past the edge", "emergency.bmp", Triangle, 1.8, 0.32, Background},
        {"group top strip", "group.bmp", SwallowTail, 0.3, 0.12, Blue},
        {"group band", "group.bmp", SwallowTail, 0.3, 0.5, White},
        {"group tail", "group.bmp", SwallowTail, 1.6, 0.28, Blue},
        {"group notch", "group.bmp", SwallowTail, 1.9, 0.5, Background},
        {"formation top third", "formation.bmp", Pennant, 0.5, 0.17, Red},
        {"formation middle third", "formation.bmp", Pennant, 0.5, 0.5, White},
        {"formation bottom third", "formation.bmp", Pennant, 0.5, 0.83, Blue},
        {"interrogative hoist half", "interrogative.bmp", Pennant, 0.5, 0.5, White},
        {"interrogative fly half", "interrogative.bmp", Pennant, 1.5, 0.5, Red},
        {"negative top hoist cell", "negative.bmp", Pennant, 0.25, 0.25, Blue},
        {"negative 2nd top cell", "negative.bmp", Pennant, 0.75, 0.25, Yellow},
        {"negative bottom hoist cell", "negative.bmp", Pennant, 0.25, 0.75, Yellow},
        {"negative 3rd bottom cell", "negative.bmp", Pennant, 1.25, 0.6, Yellow},
        {"preparative top third", "preparative.bmp", Pennant, 0.5, 0.17, Yellow},
        {"preparative middle third", "preparative.bmp", Pennant, 0.5, 0.5, Green},
        {"port 1st stripe", "port.bmp", Square, 0.5 / 7, 0.5, Red},
        {"port 2nd stripe", "port.bmp", Square, 1.5 / 7, 0.5, White},
        {"port 4th stripe", "port.bmp", Square, 3.5 / 7, 0.5, White},
        {"port 7th stripe", "port.bmp", Square, 6.5 / 7, 0.5, Red},
        {"port past the fly", "port.bmp", Square, 1.2, 0.5, Background},
        {"speed", "speed.bmp", Triangle, 0.5, 0.5, Red},
        {"speed near the tip", "speed.bmp", Triangle, 1.8, 0.5, Red},
        {"speed past the edge", "speed.bmp", Triangle, 1.8, 0.68, Background},
        {"squadron top hoist", "squadron.bmp", Square, 0.25, 0.25, Blue},
        {"squadron top fly", "squadron.bmp", Square, 0.75, 0.25, Yellow},
        {"squadron bottom hoist", "squadron.bmp", Square, 0.25, 0.75, White},
        {"squadron bottom fly", "squadron.bmp", Square, 0.75, 0.75, Red},
        {"starboard hoist third", "starboard.bmp", Pennant, 0.3, 0.5, Green},
        {"starboard middle third", "starboard.bmp", Pennant, 1.0, 0.5, White},
        {"station border", "station.bmp", Triangle, 0.3, 0.16, Red},
        {"station inner triangle", "station.bmp", Triangle, 0.5, 0.5, White},
        {"station past the inner tip", "station.bmp", Triangle, 1.5, 0.5, Red},
        {"subdivision", "subdivision.bmp", ShortTriangle, 0.3, 0.5, Blue},
        {"subdivision past the edge", "subdivision.bmp", ShortTriangle, 0.9, 0.15, Background},
        {"subdivision past the tip", "subdivision.bmp", ShortTriangle, 1.2, 0.5, Background},
        {"turn 1st stripe", "turn.bmp", Pennant, 1.0 / 6, 0.5, White},
        {"turn 2nd stripe", "turn.bmp", Pennant, 0.5, 0.5, Blue},
        {"turn 6th stripe", "turn.bmp", Pennant, 11.0 / 6, 0.5, Blue},
        {"1st substitute border", "1zast.bmp", Triangle, 0.3, 0.12, Blue},
        {"1st substitute inner triangle", "1zast.bmp", Triangle, 0.3, 0.5, Yellow},
        {"1st substitute past the inner tip", "1zast.bmp", Triangle, 1.4, 0.5, Blue},
        {"2nd substitute hoist half", "2zast.bmp", Triangle, 0.5, 0.5, Blue},
        {"2nd substitute fly half", "2zast.bmp", Triangle, 1.3, 0.5, White},
        {"3rd substitute top third", "3zast.bmp", Triangle, 0.4, 0.2, White},
        {"3rd substitute band", "3zast.bmp", Triangle, 0.5, 0.5, Black},
        {"3rd substitute band near the tip", "3zast.bmp", Triangle, 1.6, 0.5, Black},
        {"4th substitute square", "4zast.bmp", Triangle, 1.0 / 6, 0.5, Yellow},
        {"4th substitute above the square", "4zast.bmp", Triangle, 1.0 / 6, 0.2, Red},
        {"4th substitute field", "4zast.bmp", Triangle, 0.8, 0.5, Red},
        {"4th substitute past the edge", "4zast.bmp", Triangle, 1.8, 0.32, Background},
    };
    // The values must follow the order of the addColumn() calls. Qt checks their types, but x and
    // y are both doubles, so swapping them would go unnoticed and sample another point.
    for (const Sample& s : samples)
        QTest::newRow(s.what) << QString::fromLatin1(s.file) << s.shape << s.x << s.y << s.colour;
}

void TestFlagPictures::pictureShowsItsDesign() {
    QFETCH(QString, file);
    QFETCH(Shape, shape);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QRgb, colour);

    QImage image;
    try {
        // The assignment copies the image out of the cache; QImage shares its pixels, so this
        // costs little.
        image = loadedPicture(file);
    } catch (const vexilo::PictureError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Rounds to the nearest pixel. For a pennant the left margin is (345 - 328) / 2 = 8 and the
    // top one (241 - 164) / 2 = 38, so the point (0.5, 0.5) becomes 8 + 82 = 90 across and 38 + 82
    // = 120 down.
    const QPoint at = flaggen::toCanvas(shape, x, y).toPoint();
    // pixel() gives no usable colour for a point outside the image, so a mistyped coordinate is
    // reported here and not as a wrong colour.
    QVERIFY(image.rect().contains(at));
    const QRgb found = image.pixel(at);
    if (!sameColour(found, colour))
        QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3) is %4, not %5")
                             .arg(file)
                             .arg(at.x())
                             .arg(at.y())
                             .arg(hex(found), hex(colour))));
}

// A list that isn't empty names pixels that must be clear and doesn't claim to be complete: other
// pixels of that icon may be clear as well.
void TestFlagPictures::icon_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QPoint>>("seeThrough");

    // findflag's globe is see-through outside its disc; nameflag's picture
    // fills its square; learnflag's sheet leaves the corners beside its
    // shadow clear. An empty list: no see-through pixel at all.
    QTest::newRow("findflag") << QStringLiteral("findflag.xpm")
                              << QList<QPoint>{{0, 0}, {31, 0}, {0, 31}, {31, 31}};
    QTest::newRow("nameflag") << QStringLiteral("nameflag.xpm") << QList<QPoint>{};
    QTest::newRow("learnflag") << QStringLiteral("learnflag.xpm")
                               << QList<QPoint>{{31, 0}, {0, 31}};
}

void TestFlagPictures::icon() {
    QFETCH(QString, file);
    QFETCH(QList<QPoint>, seeThrough);

    // The sixteen colours of the classic VGA palette.
    const QSet<QRgb> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
        0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
    };

    const QImage image(QDir(IconDir).filePath(file));
    // QImage reports a file it can't find or read by being null, so this comes before anything
    // that looks at the pixels.
    QVERIFY2(!image.isNull(), qPrintable(file));
    QCOMPARE(image.size(), QSize(32, 32));

    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The colour behind a fully clear pixel is not seen, so it is counted and left out of
            // the palette check.
            if (qAlpha(pixel) == 0) {
                ++clear;
                continue;
            }
            // A pixel is either clear or solid; a half-transparent one fails.
            QCOMPARE(qAlpha(pixel), 255);
            // The palette holds no alpha, so the pixel's own is masked off before the lookup.
            if (!palette.contains(pixel & 0xffffff))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, not a palette colour")
                                     .arg(x)
                                     .arg(y)
                                     .arg(hex(pixel))));
        }

    for (const QPoint point : seeThrough)
        QCOMPARE(qAlpha(image.pixel(point)), 0);
    // A solid pixel at the centre is required because an icon that is clear all over would skip
    // every palette check and could satisfy the corners too.
    QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    if (seeThrough.isEmpty())
        QCOMPARE(clear, 0);
}

// The guiless main makes a QCoreApplication, so the tests run without a display; loading and
// drawing a QImage needs none.
QTEST_GUILESS_MAIN(TestFlagPictures)

#include "test_flagpictures.moc"
