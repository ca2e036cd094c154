/*
 * Makes a collection of BMP files for testing a picture loader: valid ones with the colours
 * expected at sample points, and bad ones with the reason expected for the refusal. A Bitmap
 * describes a picture, encode() turns it into the bytes of a file, and with16(), with32() or
 * left() then spoil a copy of those bytes. The results are gathered as entries, which create()
 * puts on disk one at a time, as plain files or as links, folders and pipes. Pixel data is stored
 * from the bottom row up unless the height is negative, while sample points count from the top
 * left corner.
 */
#include "badpictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace corpus {

namespace {

// Values of the compression field in the information header, as the BMP format numbers them.
constexpr quint32 Rle8 = 1;
constexpr quint32 Rle4 = 2;
constexpr quint32 BitFields = 3;

// Writes in place and checks no bounds: the array must already reach to at + 2, or to at + 4 for
// put32().
void put16(QByteArray& d, qsizetype at, quint16 v) {
    qToLittleEndian(v, d.data() + at);
}

void put32(QByteArray& d, qsizetype at, quint32 v) {
    qToLittleEndian(v, d.data() + at);
}

// A copy of d with the 16- or 32-bit field at offset at set to v.
QByteArray with16(QByteArray d, qsizetype at, quint16 v) {
    // d is the function's own copy, so one valid file such as good24 can serve as the base of many
    // spoilt ones.
    put16(d, at, v);
    return d;
}

QByteArray with32(QByteArray d, qsizetype at, quint32 v) {
    put32(d, at, v);
    return d;
}

// Offsets of the fields in the file (file header of 14 bytes, then the
// information header).
constexpr int PixelOffsetAt = 10;
// From here on each offset is 14 plus the place where encode() writes the field in its header: the
// width at 4 gives 18, the colour count at 32 gives 46.
constexpr int HeaderSizeAt = 14;
constexpr int WidthAt = 18;
constexpr int HeightAt = 22;
constexpr int PlanesAt = 26;
constexpr int BitsAt = 28;
constexpr int CompressionAt = 30;
constexpr int ColoursUsedAt = 46;
// The 12-byte core header has 16-bit sizes, so its height follows two bytes after the width;
// change these two with with16(), not with32().
constexpr int CoreWidthAt = 18;
constexpr int CoreHeightAt = 20;

// The colours of the paletted pictures; index 0 is not black, so that a
// pixel left unset shows as something else than a pixel set to colour 0.
const QRgb Slate = qRgb(0x33, 0x66, 0x99);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Navy = qRgb(0, 0, 0x80);
const QRgb Black = qRgb(0, 0, 0);

// The valid pictures share one pattern: the top row in colour a, the
// right-hand column below it in colour b, the rest in colour c. Three
// samples then catch rows read upside down, columns read from the wrong
// end and bits packed the wrong way.
template <typename V> auto pattern(int width, V a, V b, V c) {
    // The top row is tested first, so the top right corner has colour a and not b.
    return [=](int x, int y) -> quint32 { return y == 0 ? a : (x == width - 1 ? b : c); };
}

// Takes the top left, bottom right and bottom left corners: (0, 0), (12, 4) and (0, 4) for 13 x 5.
// The picture needs at least two columns and two rows, or the corners fall together and the
// colours contradict each other.
QList<Sample> patternSamples(QSize size, QColor a, QColor b, QColor c) {
    return {{{0, 0}, a}, {{size.width() - 1, size.height() - 1}, b}, {{0, size.height() - 1}, c}};
}

// The entries differ from each other, so a wrong index shows as a wrong colour: index 5 is (80,
// 175, 200) and index 15 is (240, 15, 88), as 600 % 256 is 88.
QList<QRgb> sixteenColours() {
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb(i * 16, 255 - i * 16, (i * 40) % 256);
    colours[0] = Slate;
    return colours;
}

// Red equals the index, which makes all 256 entries distinct: index 200 is (200, 55, 100).
QList<QRgb> allColours() {
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 255 - i, i / 2);
    return colours;
}

// Run-length coded pixel data, one code at a time.
QByteArray run(int count, int value) {
    // A count of 0 makes the second byte a command: 0 ends the line, 1 ends the bitmap, 2 is a
    // jump, and 3 or more is the number of pixels that follow one by one. The length is passed on
    // explicitly because either byte may be zero.
    const char code[] = {char(count), char(value)};
    return QByteArray(code, 2);
}

QByteArray endOfLine() {
    return run(0, 0);
}

QByteArray endOfBitmap() {
    return run(0, 1);
}

// Moves the writing position right by dx and up by dy, without setting pixels. After two pixels of
// the bottom row, delta(3, 1) goes on at column 5 of the row above.
QByteArray delta(int dx, int dy) {
    return run(0, 2) + run(dx, dy);
}

// Needs 3 to 255 pixels, since a smaller count would be read as one of the commands. The pixel
// bytes are padded to an even number: five pixels take 2 + 5 + 1 bytes.
QByteArray absolute8(const QList<int>& pixels) {
    QByteArray code = run(0, int(pixels.size()));
    for (int p : pixels)
        code += char(p);
    if (pixels.size() % 2)
        code += '\0';
    return code;
}

// Packs two pixels into a byte, the left one in the high half, and fills the low half with 0 when
// the count is odd. Seven pixels take four bytes and no padding; six take three bytes and one of
// padding.
QByteArray absolute4(const QList<int>& pixels) {
    QByteArray code = run(0, int(pixels.size()));
    for (qsizetype i = 0; i < pixels.size(); i += 2)
        code += char(pixels[i] << 4 | (i + 1 < pixels.size() ? pixels[i + 1] : 0));
    if ((code.size() - 2) % 2)
        code += '\0';
    return code;
}

// The pixel codes are taken as they come and not compared with width and height, which lets the
// bad cases pass codes that do not fit.
Bitmap rle8(int width, int height, const QByteArray& pixels) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bits = 8;
    b.compression = Rle8;
    b.palette = {Slate, Red, Green, Blue};
    b.coloursUsed = 4;
    b.pixels = pixels;
    return b;
}

// In a 4-bit run the value byte holds two colours that take turns: run(7, 0x13) sets 1, 3, 1, 3,
// 1, 3, 1. The palette of rle8() stays, with four colours out of a possible sixteen.
Bitmap rle4(int width, int height, const QByteArray& pixels) {
    Bitmap b = rle8(width, height, pixels);
    b.bits = 4;
    b.compression = Rle4;
    return b;
}

// A sound 24-bit picture of 6 x 4 pixels that the bad cases spoil.
Bitmap plain24(int headerSize = 40) {
    // With the 40-byte header the file has 134 bytes: 14 + 40, then four rows of 18 bytes padded
    // to 20. The cases that cut the file or move the pixel offset count on this.
    Bitmap b;
    b.headerSize = headerSize;
    b.width = 6;
    b.height = 4;
    b.bits = 24;
    b.pixels = rows(6, 4, 24, false, pattern(6, Red, Blue, Green));
    return b;
}

// Four palette entries of four bytes follow the headers, so the pixels start at 14 + 40 + 16 = 70.
Bitmap paletted8() {
    Bitmap b;
    b.width = 6;
    b.height = 4;
    b.bits = 8;
    b.palette = {Slate, Red, Green, Blue};
    b.coloursUsed = 4;
    b.pixels = rows(6, 4, 8, false, pattern(6, 1, 2, 0));
    return b;
}

// encode() puts the three masks between header and pixels here, so the pixels start at 14 + 40 +
// 12 = 66.
Bitmap bitfields32() {
    Bitmap b;
    b.width = 6;
    b.height = 4;
    b.bits = 32;
    b.compression = BitFields;
    b.masks = {0x00ff0000, 0x0000ff00, 0x000000ff};
    b.pixels = rows(6, 4, 32, false, pattern(6, Red, Blue, Green));
    return b;
}

// Whichever way the bytes are made, they do not begin with "BM", which is what the two renamed
// pictures need.
QByteArray savedAs(const char* format) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, format))
        return data;
    // Without the image plugin, the start of such a file is enough: the
    // loader reads no further than the first two bytes.
    return QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000");
}

// Leaves the reason unset; the size is the one the loader should report, so it is positive for a
// top-down picture too.
Entry good(const QString& name, const QByteArray& data, QSize size, const QList<Sample>& samples) {
    Entry e;
    e.name = name;
    e.data = data;
    e.size = size;
    e.samples = samples;
    return e;
}

Entry bad(const QString& name, const QByteArray& data, const QString& reason) {
    Entry e;
    e.name = name;
    e.data = data;
    e.reason = reason;
    return e;
}

// The entry has no data, because create() makes something other than a filled file for it; the
// unreadable picture gets its data afterwards.
Entry special(const QString& name, Kind kind, const QString& reason) {
    Entry e = bad(name, {}, reason);
    e.kind = kind;
    return e;
}

QList<Entry> validEntries() {
    QList<Entry> list;
    const QSize size(13, 5); // odd, so that rows end in padding

    Bitmap one;
    one.width = 13;
    one.height = 5;
    one.bits = 1;
    one.palette = {Navy, Yellow};
    // With two colours the top row and the right-hand column have to share index 1, so only the
    // third sample differs.
    one.pixels = rows(13, 5, 1, false, pattern(13, 1, 1, 0));
    list << good("good-1bit.bmp", encode(one), size, patternSamples(size, Yellow, Yellow, Navy));

    Bitmap four;
    four.width = 13;
    four.height = 5;
    four.bits = 4;
    four.palette = sixteenColours();
    four.pixels = rows(13, 5, 4, false, pattern(13, 5, 15, 0));
    list << good("good-4bit.bmp", encode(four), size,
                 patternSamples(size, four.palette[5], four.palette[15], four.palette[0]));

    // A table shorter than 256 entries, its length stated in coloursUsed; several pictures below
    // are copies of this one with a single aspect changed.
    Bitmap eight;
    eight.width = 13;
    eight.height = 5;
    eight.bits = 8;
    eight.palette = {Slate, Red, Green};
    eight.coloursUsed = 3;
    eight.pixels = rows(13, 5, 8, false, pattern(13, 1, 2, 0));
    list << good("good-8bit-3-colours.bmp", encode(eight), size,
                 patternSamples(size, Red, Green, Slate));

    Bitmap full = eight;
    full.palette = allColours();
    // A count of 0 stands for the full table, 256 entries at 8 bits.
    full.coloursUsed = 0;
    full.pixels = rows(13, 5, 8, false, pattern(13, 200, 255, 17));
    list << good("good-8bit-256-colours.bmp", encode(full), size,
                 patternSamples(size, full.palette[200], full.palette[255], full.palette[17]));

    // Pixels whose index is past the end of a short colour table show black.
    Bitmap beyond = eight;
    // Indexes 200 and 255 lie past the three entries, while 1 is within them and must still show
    // red.
    beyond.pixels = rows(13, 5, 8, false, pattern(13, 200, 255, 1));
    list << good("good-8bit-index-past-table.bmp", encode(beyond), size,
                 patternSamples(size, Black, Black, Red));

    Bitmap fourBeyond = four;
    fourBeyond.palette = {Slate, Red};
    fourBeyond.coloursUsed = 2;
    // Index 2 is the first one past a table of two, so a limit that is off by one shows here.
    fourBeyond.pixels = rows(13, 5, 4, false, pattern(13, 15, 2, 1));
    list << good("good-4bit-index-past-table.bmp", encode(fourBeyond), size,
                 patternSamples(size, Black, Black, Red));

    Bitmap oneColour = one;
    oneColour.palette = {Yellow};
    oneColour.coloursUsed = 1;
    list << good("good-1bit-one-colour.bmp", encode(oneColour), size,
                 patternSamples(size, Black, Black, Yellow));

    Bitmap gap = eight;
    // The six bytes move the pixel offset from 66 to 72. A reader that started right after the
    // table would take 0x55, index 85, for the first pixels and show black.
    gap.gap = QByteArray(6, '\x55');
    list << good("good-8bit-gap-before-pixels.bmp", encode(gap), size,
                 patternSamples(size, Red, Green, Slate));

    Bitmap rgb555;
    rgb555.width = 13;
    rgb555.height = 5;
    rgb555.bits = 16;
    // Readers widen 5 and 6 bits to 8 either by shifting (31 -> 248) or by
    // repeating the high bits (31 -> 255); for small values both agree.
    rgb555.pixels = rows(13, 5, 16, false, pattern(13, 3u << 10, 3u, 3u << 5));
    list << good("good-16bit.bmp", encode(rgb555), size,
                 patternSamples(size, qRgb(24, 0, 0), qRgb(0, 0, 24), qRgb(0, 24, 0)));

    Bitmap rgb565 = rgb555;
    rgb565.compression = BitFields;
    rgb565.masks = {0xf800, 0x07e0, 0x001f};
    // Green has six bits here, so 7 widens to 7 << 2 = 28. Read with the default 5-5-5 layout, the
    // red pixels would come out as 48 instead of 24 and the green ones as 56, so ignored masks are
    // noticed.
    rgb565.pixels = rows(13, 5, 16, false, pattern(13, 3u << 11, 3u, 7u << 5));
    const QList<Sample> samples565 =
        patternSamples(size, qRgb(24, 0, 0), qRgb(0, 0, 24), qRgb(0, 28, 0));
    list << good("good-16bit-bitfields.bmp", encode(rgb565), size, samples565);

    Bitmap rgb24 = plain24();
    rgb24.width = 13;
    rgb24.height = 5;
    // The pixels of plain24() are laid out for 6 x 4 and have to be made again for the new size.
    rgb24.pixels = rows(13, 5, 24, false, pattern(13, Red, Blue, Green));
    list << good("good-24bit.bmp", encode(rgb24), size, patternSamples(size, Red, Blue, Green));

    // A negative height means that the top row is stored first, so the rows are built in that
    // order too; the size expected stays 13 x 5.
    Bitmap topDown = rgb24;
    topDown.height = -5;
    topDown.pixels = rows(13, 5, 24, true, pattern(13, Red, Blue, Green));
    list << good("good-24bit-top-down.bmp", encode(topDown), size,
                 patternSamples(size, Red, Blue, Green));

    Bitmap core = rgb24;
    core.headerSize = 12;
    list << good("good-core-header-24bit.bmp", encode(core), size,
                 patternSamples(size, Red, Blue, Green));

    // A core header has no field for the number of colours, so the table must be complete: 256
    // entries of three bytes, with the pixels at 14 + 12 + 768 = 794. The coloursUsed copied from
    // eight is not written.
    Bitmap core8 = eight;
    core8.headerSize = 12;
    core8.palette = allColours();
    core8.pixels = rows(13, 5, 8, false, pattern(13, 1, 2, 0));
    list << good("good-core-header-8bit.bmp", encode(core8), size,
                 patternSamples(size, core8.palette[1], core8.palette[2], core8.palette[0]));

    Bitmap rgb32;
    rgb32.width = 13;
    rgb32.height = 5;
    rgb32.bits = 32;
    // The top byte of these pixels is 0 and yet they must come out opaque: without an alpha mask
    // it is not transparency.
    rgb32.pixels = rows(13, 5, 32, false, pattern(13, 0xff0000u, 0x0000ffu, 0x00ff00u));
    list << good("good-32bit.bmp", encode(rgb32), size, patternSamples(size, Red, Blue, Green));

    Bitmap fields32 = rgb32;
    fields32.compression = BitFields;
    fields32.masks = {0x000000ff, 0x0000ff00, 0x00ff0000}; // red in the low byte
    // Red and blue have changed places in both masks and pixels, so a reader that assumes the
    // usual order shows them swapped.
    fields32.pixels = rows(13, 5, 32, false, pattern(13, 0x0000ffu, 0xff0000u, 0x00ff00u));
    list << good("good-32bit-bitfields.bmp", encode(fields32), size,
                 patternSamples(size, Red, Blue, Green));

    const QColor halfRed(255, 0, 0, 128);
    // This header has room for the masks, alpha as the fourth, so no separate masks follow it. The
    // top row's alpha of 0x80 is the 128 of halfRed; the other pixels are opaque with 0xff.
    Bitmap v4 = fields32;
    v4.headerSize = 108;
    v4.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    v4.pixels = rows(13, 5, 32, false, pattern(13, 0x80ff0000u, 0xff0000ffu, 0xff00ff00u));
    list << good("good-v4-header-32bit-alpha.bmp", encode(v4), size,
                 patternSamples(size, halfRed, Blue, Green));

    Bitmap v5 = rgb24;
    v5.headerSize = 124;
    list << good("good-v5-header-24bit.bmp", encode(v5), size,
                 patternSamples(size, Red, Blue, Green));

    // The colour table has to be looked for after the whole header, at 14 + 124, and not at the 54
    // of a 40-byte one.
    Bitmap v5eight = eight;
    v5eight.headerSize = 124;
    list << good("good-v5-header-8bit.bmp", encode(v5eight), size,
                 patternSamples(size, Red, Green, Slate));

    Bitmap os2 = rgb24;
    os2.headerSize = 64;
    list << good("good-os2-header-24bit.bmp", encode(os2), size,
                 patternSamples(size, Red, Blue, Green));

    // 52 bytes are 40 plus three masks, and the 56 of the next header are 40 plus four, so alpha
    // fits only from 56 on.
    Bitmap v2 = rgb565;
    v2.headerSize = 52;
    list << good("good-v2-header-16bit-bitfields.bmp", encode(v2), size, samples565);

    Bitmap v3 = v4;
    v3.headerSize = 56;
    list << good("good-v3-header-32bit-alpha.bmp", encode(v3), size,
                 patternSamples(size, halfRed, Blue, Green));

    Bitmap v3eight = eight;
    v3eight.headerSize = 56;
    list << good("good-v3-header-8bit.bmp", encode(v3eight), size,
                 patternSamples(size, Red, Green, Slate));

    Bitmap v2plain = rgb24;
    v2plain.headerSize = 52;
    list << good("good-v2-header-24bit.bmp", encode(v2plain), size,
                 patternSamples(size, Red, Blue, Green));

    // 6 x 4: three rows of slate with a green last pixel, a red top row.
    const QByteArray lowerRow = run(5, 0) + run(1, 2) + endOfLine();
    list << good("good-rle8.bmp",
                 encode(rle8(6, 4,
                             lowerRow + lowerRow + lowerRow + absolute8({1, 1, 1, 1, 1, 1}) +
                                 endOfLine() + endOfBitmap())),
                 QSize(6, 4), patternSamples(QSize(6, 4), Red, Green, Slate));

    // 8 x 4: red at the left of the bottom row, a jump, green, and the end
    // of the bitmap long before its last row. What the codes skip is colour 0.
    list << good("good-rle8-delta-and-early-end.bmp",
                 encode(rle8(8, 4, run(2, 1) + delta(3, 1) + run(3, 2) + endOfBitmap())),
                 QSize(8, 4),
                 {{{0, 3}, Red},
                  {{4, 3}, Slate},
                  {{7, 3}, Slate},
                  {{4, 2}, Slate},
                  {{5, 2}, Green},
                  {{7, 2}, Green},
                  {{0, 0}, Slate},
                  {{7, 0}, Slate}});

    // The bottom row is coded first and uses index 9 of a table of four, hence black at y = 1; the
    // red row coded second is the top one. The bitmap may end without an end of line before it.
    list << good("good-rle8-index-past-table.bmp",
                 encode(rle8(6, 2, run(6, 9) + endOfLine() + run(6, 1) + endOfBitmap())),
                 QSize(6, 2), {{{0, 1}, Black}, {{5, 1}, Black}, {{0, 0}, Red}});

    // 7 x 3: the bottom row coded as runs, the middle one absolute, the top
    // row one run of two alternating colours.
    list << good(
        "good-rle4.bmp",
        encode(rle4(7, 3,
                    run(6, 0x00) + run(1, 0x22) + endOfLine() + absolute4({0, 0, 0, 0, 0, 0, 2}) +
                        endOfLine() + run(7, 0x13) + endOfBitmap())),
        QSize(7, 3),
        {{{0, 0}, Red},
         {{1, 0}, Blue},
         {{6, 0}, Red},
         {{6, 1}, Green},
         {{5, 1}, Slate},
         {{6, 2}, Green},
         {{0, 2}, Slate}});
    return list;
}

QList<Entry> badEntries() {
    QList<Entry> list;
    // Sound files to spoil: most cases below change one field or cut off the end, so that the
    // loader meets a single fault and its reason is predictable.
    const QByteArray good24 = encode(plain24());
    const QByteArray good8 = encode(paletted8());
    const QString tooLarge = QString::fromUtf8("jest za duży");

    list << bad("bad-empty.bmp", QByteArray(""), "plik jest pusty");
    // The length is given because the text contains a zero byte, at which a plain string would
    // end.
    list << bad("bad-few-bytes.bmp", QByteArray("BM\x06\x00", 4), "plik jest za krótki");
    list << bad("bad-file-header-only.bmp", good24.left(14), "plik jest za krótki");
    list << bad("bad-wrong-magic.bmp", "BA" + good24.mid(2), "nie zaczyna się od „BM”");
    list << bad("bad-png-renamed.bmp", savedAs("PNG"), "nie zaczyna się od „BM”");
    list << bad("bad-jpeg-renamed.bmp", savedAs("JPEG"), "nie zaczyna się od „BM”");

    QByteArray noise("BM");
    // A fixed seed and 32-bit arithmetic that wraps give the same bytes on each run. Changing it
    // changes the four bytes read as the header size, which must not happen to form a known one.
    quint32 seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 16);
    }
    list << bad("bad-bm-then-noise.bmp", noise, "nieznany rozmiar nagłówka");

    // The header still states 40 bytes, but only 30 are there.
    list << bad("bad-header-cut-short.bmp", good24.left(14 + 30), "nagłówek jest niepełny");
    list << bad("bad-v5-header-cut-short.bmp", encode(plain24(124)).left(14 + 100),
                "nagłówek jest niepełny");
    list << bad("bad-header-size-0.bmp", with32(good24, HeaderSizeAt, 0),
                "nieznany rozmiar nagłówka: 0");
    list << bad("bad-header-size-41.bmp", with32(good24, HeaderSizeAt, 41),
                "nieznany rozmiar nagłówka: 41");
    // The number in the reason is unsigned; taken as a signed 32-bit value it would read -1.
    list << bad("bad-header-size-max.bmp", with32(good24, HeaderSizeAt, 0xffffffff),
                "nieznany rozmiar nagłówka: 4294967295");

    list << bad("bad-zero-width.bmp", with32(good24, WidthAt, 0), "rozmiar 0 x 4");
    list << bad("bad-zero-height.bmp", with32(good24, HeightAt, 0), "rozmiar 6 x 0");
    // Only the height may be negative, where it gives the row order; a negative width is refused.
    list << bad("bad-negative-width.bmp", with32(good24, WidthAt, quint32(-6)), "rozmiar -6 x 4");
    list << bad("bad-core-zero-height.bmp", with16(encode(plain24(12)), CoreHeightAt, 0),
                "rozmiar 6 x 0");
    // The product, 10,000,000,000 pixels, does not fit in 32 bits, so a size check has to multiply
    // in a wider type.
    list << bad("bad-100000x100000.bmp", with32(with32(good24, WidthAt, 100000), HeightAt, 100000),
                "rozmiar 100000 x 100000 " + tooLarge);
    list << bad("bad-100000x100000-top-down.bmp",
                with32(with32(good24, WidthAt, 100000), HeightAt, quint32(-100000)),
                "rozmiar 100000 x 100000 " + tooLarge);
    // The height is -2147483648, whose positive counterpart does not fit in a signed 32-bit
    // integer; the reason expects it in full, so the sign must be dropped in a wider type.
    list << bad("bad-height-most-negative.bmp", with32(good24, HeightAt, 0x80000000),
                "rozmiar 6 x 2147483648 " + tooLarge);
    // At 67,108,864 pixels of four bytes this is 256 MiB and overflows nothing, so it takes a
    // limit on the size to refuse it.
    list << bad("bad-8192x8192.bmp", with32(with32(good24, WidthAt, 8192), HeightAt, 8192),
                "rozmiar 8192 x 8192 " + tooLarge);
    // The largest sizes a core header can state; its fields are unsigned and would read -1 if
    // taken as signed.
    list << bad("bad-core-65535x65535.bmp",
                with16(with16(encode(plain24(12)), CoreWidthAt, 65535), CoreHeightAt, 65535),
                "rozmiar 65535 x 65535 " + tooLarge);

    list << bad("bad-zero-planes.bmp", with16(good24, PlanesAt, 0), "liczba płaszczyzn kolorów: 0");
    list << bad("bad-two-planes.bmp", with16(good24, PlanesAt, 2), "liczba płaszczyzn kolorów: 2");
    list << bad("bad-0-bits.bmp", with16(good24, BitsAt, 0), "liczba bitów na piksel: 0");
    list << bad("bad-7-bits.bmp", with16(good24, BitsAt, 7), "liczba bitów na piksel: 7");
    list << bad("bad-compression-5.bmp", with32(good24, CompressionAt, 5),
                "kompresja 5, liczba bitów na piksel: 24");
    // Compression 1 is known by itself but belongs to 8 bits per pixel, so the two fields have to
    // be checked together.
    list << bad("bad-rle8-with-24-bits.bmp", with32(good24, CompressionAt, Rle8),
                "kompresja 1, liczba bitów na piksel: 24");
    list << bad("bad-bitfields-with-24-bits.bmp", with32(good24, CompressionAt, BitFields),
                "kompresja 3, liczba bitów na piksel: 24");

    // One more than 8 bits can address.
    list << bad("bad-colour-table-257.bmp", with32(good8, ColoursUsedAt, 257),
                "liczba kolorów w tablicy: 257");
    Bitmap oneBit;
    oneBit.width = 13;
    oneBit.height = 8;
    oneBit.bits = 1;
    oneBit.palette = {Navy, Yellow};
    oneBit.pixels = rows(13, 8, 1, false, pattern(13, 1, 1, 0));
    const QByteArray good1 = encode(oneBit);
    // Four bytes for each of these colours would wrap to 4294967292 in 32 bits, so the count must
    // be checked before it is multiplied.
    list << bad("bad-colour-table-max.bmp", with32(good1, ColoursUsedAt, 0xffffffff),
                "liczba kolorów w tablicy: 4294967295");
    Bitmap shortTable = paletted8();
    // The table would have to reach to 14 + 40 + 1024 = 1078, but the whole file has 102 bytes.
    shortTable.coloursUsed = 0; // claims all 256 colours, has 4
    list << bad("bad-colour-table-cut-short.bmp", encode(shortTable),
                "tablica kolorów jest niepełna");

    list << bad("bad-offset-past-end.bmp", with32(good24, PixelOffsetAt, good24.size() + 100),
                QString::fromUtf8("przesunięcie danych pikseli: %1").arg(good24.size() + 100));
    list << bad("bad-offset-max.bmp", with32(good24, PixelOffsetAt, 0xffffffff),
                "przesunięcie danych pikseli: 4294967295");
    list << bad("bad-offset-in-header.bmp", with32(good24, PixelOffsetAt, 20),
                "przesunięcie danych pikseli: 20");
    // 58 is just behind the first of the four table entries; the table ends at 70.
    list << bad("bad-offset-in-colour-table.bmp", with32(good8, PixelOffsetAt, 14 + 40 + 4),
                "przesunięcie danych pikseli: 58");
    // The masks occupy bytes 54 to 65, so pixel data may start at 66 at the earliest.
    list << bad("bad-offset-on-bitfield-masks.bmp",
                with32(encode(bitfields32()), PixelOffsetAt, 14 + 40),
                "przesunięcie danych pikseli: 54");
    // The offset equals the length of the file: it points at its very end, where not one pixel
    // byte follows, and is refused as an offset.
    Bitmap noPixels = paletted8();
    noPixels.pixels.clear();
    list << bad("bad-no-pixel-data.bmp", encode(noPixels), "przesunięcie danych pikseli: 70");

    // The last five bytes are two of padding and the last pixel of the top row, which is stored
    // last.
    list << bad("bad-24bit-pixels-cut-short.bmp", good24.left(good24.size() - 5),
                "dane pikseli są niepełne");
    // Takes away one padded row of four bytes. The 28 left would suffice for eight rows of two
    // bytes, so the check must count the padding.
    list << bad("bad-1bit-pixels-cut-short.bmp", good1.left(good1.size() - 4),
                "dane pikseli są niepełne");
    // Only a byte of padding is lost here, and the picture still counts as incomplete.
    list << bad("bad-8bit-pixels-cut-short.bmp", good8.left(good8.size() - 1),
                "dane pikseli są niepełne");
    // From offset 64 the file has 70 bytes left, but the four rows need 80.
    list << bad("bad-offset-pushes-pixels-past-end.bmp",
                with32(good24, PixelOffsetAt, 14 + 40 + 10), "dane pikseli są niepełne");

    // Run-length coded data that does not fit its bitmap.
    const QString overrun = QStringLiteral("pikseli wychodzi poza wiersz");
    const QString pastEnd = QStringLiteral("dane pikseli wychodzą poza ostatni wiersz");
    const QString outside = QStringLiteral("przesunięcie wychodzi poza obraz");
    const QString cutShort = QStringLiteral("dane pikseli są niepełne");
    const QByteArray row4 = run(4, 1) + endOfLine();
    // Only the sign of the height is changed: run-length coding is defined for pictures stored
    // from the bottom row up.
    list << bad("bad-rle8-top-down.bmp",
                with32(encode(rle8(4, 2, row4 + row4 + endOfBitmap())), HeightAt, quint32(-2)),
                "skompresowany obraz zapisany od górnego wiersza");
    // Believed, this one would cost 400 MB for a few bytes of file.
    list << bad("bad-rle8-20000x20000.bmp", encode(rle8(20000, 20000, endOfBitmap())),
                "rozmiar 20000 x 20000 " + tooLarge);
    list << bad("bad-rle8-run-overruns-row.bmp",
                encode(rle8(4, 2, run(5, 1) + endOfLine() + row4 + endOfBitmap())),
                "seria 5 " + overrun);
    // The second run would fit a row by itself; it is the three pixels before it that make 3 + 2
    // exceed the width of 4.
    list << bad("bad-rle8-run-overruns-last-row.bmp",
                encode(rle8(4, 2, row4 + run(3, 1) + run(2, 2) + endOfBitmap())),
                "seria 2 " + overrun);
    list << bad("bad-rle8-absolute-overruns-row.bmp",
                encode(rle8(4, 2, absolute8({1, 2, 3, 1, 2, 3}) + endOfLine() + endOfBitmap())),
                "seria 6 " + overrun);
    // An end of line after the last row is allowed, as good-rle8.bmp has one; the pixels coded
    // after it are the fault.
    list << bad("bad-rle8-past-last-row.bmp",
                encode(rle8(4, 2, row4 + row4 + row4 + endOfBitmap())), pastEnd);
    // The rows count 0 and 1 from the bottom, so a jump of two from the first lands outside.
    list << bad("bad-rle8-delta-past-last-row.bmp",
                encode(rle8(4, 2, delta(0, 2) + run(1, 1) + endOfBitmap())), outside);
    // The 200 has to be read as an unsigned byte; as a signed one it would be -56, a jump to the
    // left.
    list << bad("bad-rle8-delta-past-row-end.bmp",
                encode(rle8(4, 2, delta(200, 0) + endOfBitmap())), outside);
    // All pixels are there, but the code that ends the bitmap is missing.
    list << bad("bad-rle8-cut-short.bmp", encode(rle8(4, 2, row4 + run(4, 1))), cutShort);
    // Announces 0x14 = 20 pixels and brings three. The width of 32 leaves room for the 20, so the
    // missing data is the only fault.
    list << bad("bad-rle8-absolute-cut-short.bmp",
                encode(rle8(32, 2, QByteArray::fromHex("0014010203"))), cutShort);
    // The jump has its dx but not its dy.
    list << bad("bad-rle8-delta-cut-short.bmp", encode(rle8(4, 2, row4 + run(0, 2) + "\x01")),
                cutShort);
    list << bad("bad-rle4-run-overruns-row.bmp",
                encode(rle4(5, 2, run(7, 0x11) + endOfLine() + endOfBitmap())),
                "seria 7 " + overrun);
    list << bad("bad-rle4-absolute-overruns-row.bmp",
                encode(rle4(5, 2, absolute4({1, 2, 3, 1, 2, 3}) + endOfLine() + endOfBitmap())),
                "seria 6 " + overrun);
    // The picture has one row, so the run after the end of line has nowhere to go.
    list << bad("bad-rle4-past-last-row.bmp",
                encode(rle4(5, 1, run(5, 0x12) + endOfLine() + run(5, 0x12) + endOfBitmap())),
                pastEnd);
    list << bad("bad-rle4-cut-short.bmp", encode(rle4(5, 2, run(5, 0x12) + endOfLine())), cutShort);

    list << special("bad-missing.bmp", Kind::Missing, "nie ma takiego pliku");
    list << special("bad-folder.bmp", Kind::Folder, "to jest folder, nie plik");
    Entry unreadable =
        special("bad-unreadable.bmp", Kind::Unreadable, "błąd odczytu pliku (brak uprawnień)");
    unreadable.data = good24; // only its permissions are wrong
    list << unreadable;
    list << special("bad-link-loop.bmp", Kind::LinkLoop,
                    "błąd odczytu pliku (za dużo dowiązań symbolicznych w ścieżce)");
    list << special("bad-dangling-link.bmp", Kind::DanglingLink, "nie ma takiego pliku");
    // A pipe without a writer can block whoever opens it, and /dev/zero, in the next entry, never
    // comes to an end, so the kind of file must be known before it is read.
    list << special("bad-fifo.bmp", Kind::Fifo, "to nie jest zwykły plik");
    list << special("bad-dev-zero.bmp", Kind::DeviceLink, "to nie jest zwykły plik");
    return list;
}

} // namespace

// Writes the fields as the Bitmap states them, even where they contradict its palette or pixels;
// shortTable depends on this. The header size must be 12 or at least 40, since the fields are
// written without a check.
QByteArray encode(const Bitmap& b) {
    const bool core = b.headerSize == 12;
    // Filled with zeros, so that fields not set below read as 0.
    QByteArray header(b.headerSize, '\0');
    put32(header, 0, b.headerSize);
    if (core) {
        put16(header, 4, quint16(b.width));
        put16(header, 6, quint16(b.height));
        put16(header, 8, b.planes);
        put16(header, 10, b.bits);
    } else {
        put32(header, 4, quint32(b.width));
        put32(header, 8, quint32(b.height));
        put16(header, 12, b.planes);
        put16(header, 14, b.bits);
        put32(header, 16, b.compression);
        put32(header, 20, quint32(b.pixels.size()));
        put32(header, 24, 2835); // 72 dots per inch
        put32(header, 28, 2835);
        put32(header, 32, b.coloursUsed);
        // Longer headers carry the bit-field masks themselves.
        for (qsizetype i = 0; i < b.masks.size() && 40 + 4 * i + 4 <= b.headerSize; ++i)
            put32(header, 40 + 4 * i, b.masks[i]);
        if (b.headerSize >= 108)
            put32(header, 56, 0x73524742); // colour space "sRGB"
    }

    // With a header of 40 or 64 bytes the three masks stand between header and colour table; a
    // mask that is not given stays 0.
    QByteArray masks;
    if (b.compression == BitFields && (b.headerSize == 40 || b.headerSize == 64)) {
        masks = QByteArray(12, '\0');
        for (qsizetype i = 0; i < 3 && i < b.masks.size(); ++i)
            put32(masks, 4 * i, b.masks[i]);
    }

    QByteArray table;
    for (QRgb c : b.palette) {
        // The file stores blue first. Entries have a fourth byte, left at 0, except after a core
        // header, where they have three.
        table += char(qBlue(c));
        table += char(qGreen(c));
        table += char(qRed(c));
        if (!core)
            table += '\0';
    }

    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file += header + masks + table + b.gap;
    // At this point the file ends where the pixels will begin, so its size is the offset, unless
    // the Bitmap sets one of its own.
    put32(file, PixelOffsetAt, b.pixelOffset.value_or(quint32(file.size())));
    file += b.pixels;
    // Has to come last, when the file is complete. Cutting the result with left() later leaves
    // this field at the full size.
    put32(file, 2, quint32(file.size()));
    return file;
}

QList<Entry> entries() {
    return validEntries() + badEntries();
}

// Whatever has the entry's name in dir is removed first, though a folder only if it is empty. On
// failure the result is false and *error, which must not be null, says why.
bool create(const Entry& entry, const QString& dir, QString* error) {
    const QString path = QDir(dir).filePath(entry.name);
    const QByteArray native = QFile::encodeName(path);
    // Reads errno, so it must be called straight after the call that failed; it returns false, so
    // that it can follow ||.
    auto failed = [&](const char* what) {
        *error = QStringLiteral("%1 %2: %3")
                     .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };

    // Clear the name first: a corpus folder may be made again.
    if (::unlink(native.constData()) != 0 && errno == EISDIR)
        ::rmdir(native.constData());

    switch (entry.kind) {
    case Kind::File:
    case Kind::Unreadable: {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(entry.data) != entry.data.size()) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
            return false;
        }
        // The file is written and closed before its permissions go, as it could not be opened for
        // writing afterwards. Mode 0 does not keep root from reading it.
        f.close();
        if (entry.kind == Kind::Unreadable && ::chmod(native.constData(), 0) != 0)
            return failed("chmod");
        return true;
    }
    // Nothing is left to do, since the name was cleared above.
    case Kind::Missing:
        return true;
    case Kind::Folder:
        return ::mkdir(native.constData(), 0755) == 0 || failed("mkdir");
    case Kind::LinkLoop:
        // The link's target is its own name, looked up in the same folder, so following it never
        // arrives anywhere.
        return ::symlink(QFile::encodeName(entry.name).constData(), native.constData()) == 0 ||
               failed("symlink");
    case Kind::DanglingLink:
        // A link can be made without its target; no entry of the collection has this target's
        // name, so the link stays dangling.
        return ::symlink("no-such-picture.bmp", native.constData()) == 0 || failed("symlink");
    case Kind::Fifo:
        return ::mkfifo(native.constData(), 0644) == 0 || failed("mkfifo");
    case Kind::DeviceLink:
        return ::symlink("/dev/zero", native.constData()) == 0 || failed("symlink");
    }
    return false;
}

} // namespace corpus
