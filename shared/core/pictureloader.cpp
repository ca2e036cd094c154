#include "pictureloader.h"

#include "picturestretch.h"
#include "systemerror.h"
#include "systemfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace vexilo {

PictureError::PictureError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

namespace {

// Limits well above any flag picture, far below what would strain memory.
constexpr std::int64_t MaxSide = 16384;
constexpr std::int64_t MaxPixels = 16 * 1024 * 1024;

constexpr std::int64_t MaxFileSize = MaxPixels * 4 + 1024 * 1024;

constexpr int FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t V4HeaderSize = 108;

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Every message names the file and says, in Polish as the programs speak,
// what was wrong with it.
[[noreturn]] void fail(const QString& file, const QString& reason) {
    throw PictureError(QStringLiteral("Nie można wczytać obrazu „%1”: %2.").arg(file, reason));
}

[[noreturn]] void invalid(const QString& file, const QString& why) {
    fail(file, QStringLiteral("to nie jest poprawny plik BMP (%1)").arg(why));
}

// The system refused to read the file; error is its errno.
[[noreturn]] void unreadable(const QString& file, int error) {
    fail(file, QStringLiteral("błąd odczytu pliku (%1)").arg(systemErrorText(error ? error : EIO)));
}

[[noreturn]] void outOfMemory(const QString& file, int width, int height) {
    fail(file, QStringLiteral("brak pamięci na obraz %1 x %2").arg(width).arg(height));
}

std::uint16_t u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(d.constData() + at);
}

std::uint32_t u32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(d.constData() + at);
}

std::int32_t i32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::int32_t>(d.constData() + at);
}

// What the headers say, once they have been found sound.
struct Layout {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: stored top-down
    std::int64_t rows = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = Rgb;
    std::int64_t colours = 0;    // entries in the colour table
    std::int64_t entrySize = 4;  // bytes per colour table entry
    std::int64_t tableStart = 0; // where the colour table begins
    std::int64_t pixelOffset = 0;
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
};

// Checks the headers against the file before the image reader sees it, so
// that a damaged or hostile file is turned away before anything is
// allocated for its pixels.
Layout checkHeaders(const QByteArray& d, const QString& file) {
    const auto size = static_cast<std::int64_t>(d.size());
    if (size == 0)
        invalid(file, QStringLiteral("plik jest pusty"));
    if (size < FileHeaderSize + 4)
        invalid(file, QStringLiteral("plik jest za krótki"));
    if (d[0] != 'B' || d[1] != 'M')
        invalid(file, QStringLiteral("nie zaczyna się od „BM”"));

    const std::uint32_t pixelOffset = u32(d, 10);
    const std::uint32_t headerSize = u32(d, FileHeaderSize);
    switch (headerSize) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        break;
    default:
        invalid(file, QStringLiteral("nieznany rozmiar nagłówka: %1").arg(headerSize));
    }
    if (size < FileHeaderSize + std::int64_t(headerSize))
        invalid(file, QStringLiteral("nagłówek jest niepełny"));

    const bool core = headerSize == CoreHeaderSize;
    const std::int64_t width = core ? u16(d, 18) : i32(d, 18);
    const std::int64_t height = core ? u16(d, 20) : i32(d, 22);
    const std::uint16_t planes = core ? u16(d, 22) : u16(d, 26);
    const std::uint16_t bits = core ? u16(d, 24) : u16(d, 28);
    const std::uint32_t compression = core ? Rgb : u32(d, 30);
    const std::uint32_t coloursUsed = core ? 0 : u32(d, 46);

    if (planes != 1)
        invalid(file, QStringLiteral("liczba płaszczyzn kolorów: %1").arg(planes));
    if (width <= 0 || height == 0)
        invalid(file, QStringLiteral("rozmiar %1 x %2").arg(width).arg(height));
    const std::int64_t rows = std::llabs(height);
    if (width > MaxSide || rows > MaxSide || width * rows > MaxPixels)
        invalid(file, QStringLiteral("rozmiar %1 x %2 jest za duży").arg(width).arg(rows));
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        invalid(file, QStringLiteral("liczba bitów na piksel: %1").arg(bits));
    }

    const bool rle = compression == Rle8 || compression == Rle4;
    if (compression > BitFields || (compression == Rle8 && bits != 8) ||
        (compression == Rle4 && bits != 4) ||
        (compression == BitFields && bits != 16 && bits != 32))
        invalid(
            file,
            QStringLiteral("kompresja %1, liczba bitów na piksel: %2").arg(compression).arg(bits));
    if (rle && height < 0)
        invalid(file, QStringLiteral("skompresowany obraz zapisany od górnego wiersza"));

    Layout layout;
    layout.headerSize = headerSize;
    layout.width = width;
    layout.height = height;
    layout.rows = rows;
    layout.bits = bits;
    layout.compression = compression;
    layout.entrySize = core ? 3 : 4;
    layout.pixelOffset = pixelOffset;
    if (!core) {
        layout.dotsPerMeterX = i32(d, 38);
        layout.dotsPerMeterY = i32(d, 42);
    }
    // The 40-byte header and the OS/2 one are followed by three bit-field
    // masks; the longer Windows headers hold them.
    const bool masksFollow = compression == BitFields && (headerSize == 40 || headerSize == 64);
    layout.tableStart = FileHeaderSize + headerSize + (masksFollow ? 12 : 0);

    if (bits <= 8) {
        const std::int64_t maxColours = std::int64_t(1) << bits;
        if (coloursUsed > maxColours)
            invalid(file, QStringLiteral("liczba kolorów w tablicy: %1").arg(coloursUsed));
        layout.colours = coloursUsed ? coloursUsed : maxColours;
        if (layout.tableStart + layout.colours * layout.entrySize > size)
            invalid(file, QStringLiteral("tablica kolorów jest niepełna"));
    }

    // The pixels come after the headers, masks and colour table. An offset
    // into them would have the image reader take the pixels from wherever
    // the table ends, and the rows it then misses at the end of the file
    // would show whatever memory held before.
    const std::int64_t tableEnd = layout.tableStart + layout.colours * layout.entrySize;
    if (pixelOffset < tableEnd || pixelOffset >= size)
        invalid(file, QStringLiteral("przesunięcie danych pikseli: %1").arg(pixelOffset));
    if (!rle) {
        const std::int64_t rowBytes = ((width * bits + 31) / 32) * 4;
        if (pixelOffset + rowBytes * rows > size)
            invalid(file, QStringLiteral("dane pikseli są niepełne"));
    }
    return layout;
}

// Decodes run-length coded pixels (8 or 4 bits per pixel), checking every
// code against the bitmap. The image reader's own decoder leaves the
// pixels that the codes skip as whatever memory held before, and spills a
// run that overruns its row into the next one; here a skipped pixel has
// colour 0 and a run that does not fit is refused.
QImage decodeRunLength(const QByteArray& d, const Layout& layout, const QString& file) {
    const int width = int(layout.width);
    const int rows = int(layout.rows);
    QImage image(width, rows, QImage::Format_Indexed8);
    if (image.isNull())
        outOfMemory(file, width, rows);
    image.fill(0);
    QList<QRgb> table;
    table.reserve(layout.colours);
    for (std::int64_t i = 0; i < layout.colours; ++i) {
        const auto* c = reinterpret_cast<const uchar*>(d.constData()) + layout.tableStart +
                        i * layout.entrySize;
        table << qRgb(c[2], c[1], c[0]);
    }
    image.setColorTable(table);
    image.setDotsPerMeterX(layout.dotsPerMeterX);
    image.setDotsPerMeterY(layout.dotsPerMeterY);

    const bool four = layout.compression == Rle4;
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qsizetype end = d.size();
    qsizetype at = qsizetype(layout.pixelOffset);
    int x = 0;
    int y = 0; // counted from the bottom row, which comes first
    const auto cutShort = [&] { invalid(file, QStringLiteral("dane pikseli są niepełne")); };
    const auto checkRun = [&](int count) {
        if (count > width - x)
            invalid(file, QStringLiteral("seria %1 pikseli wychodzi poza wiersz").arg(count));
    };
    for (;;) {
        if (end - at < 2)
            cutShort();
        const int count = p[at];
        const int code = p[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour, or of two alternating ones
            checkRun(count);
            uchar* out = image.scanLine(rows - 1 - y) + x;
            for (int i = 0; i < count; ++i)
                out[i] = uchar(four ? (i % 2 ? code & 15 : code >> 4) : code);
            x += count;
        } else if (code == 0) { // end of the row
            x = 0;
            if (++y == rows) {
                if (end - at >= 2 && !(p[at] == 0 && p[at + 1] == 1))
                    invalid(file, QStringLiteral("dane pikseli wychodzą poza ostatni wiersz"));
                break;
            }
        } else if (code == 1) { // end of the bitmap
            break;
        } else if (code == 2) { // a move right and up
            if (end - at < 2)
                cutShort();
            x += p[at];
            y += p[at + 1];
            at += 2;
            if (x > width || y >= rows)
                invalid(file, QStringLiteral("przesunięcie wychodzi poza obraz"));
        } else { // code pixels given one by one
            checkRun(code);
            const qsizetype bytes = four ? (code + 1) / 2 : code;
            if (end - at < bytes)
                cutShort();
            uchar* out = image.scanLine(rows - 1 - y) + x;
            for (int i = 0; i < code; ++i)
                out[i] = four ? uchar(i % 2 ? p[at + i / 2] & 15 : p[at + i / 2] >> 4) : p[at + i];
            x += code;
            at += bytes + bytes % 2; // each code starts on an even byte
        }
    }
    return image;
}

// The image reader takes the 52- and 56-byte headers (the 40-byte one with
// the bit-field masks, with or without alpha) for the old 12-byte one. It
// gets the same fields in a 108-byte header instead, whose masks it reads.
QByteArray widenHeader(const QByteArray& d, const Layout& layout) {
    const qsizetype growth = V4HeaderSize - layout.headerSize;
    const qsizetype headerEnd = FileHeaderSize + layout.headerSize;
    QByteArray wide;
    wide.reserve(d.size() + growth);
    wide.append(d.constData(), headerEnd);
    wide.append(growth, '\0');
    wide.append(d.constData() + headerEnd, d.size() - headerEnd);
    qToLittleEndian(std::uint32_t(wide.size()), wide.data() + 2);
    qToLittleEndian(std::uint32_t(layout.pixelOffset + growth), wide.data() + 10);
    qToLittleEndian(V4HeaderSize, wide.data() + FileHeaderSize);
    return wide;
}

// Gives every index the pixels can hold a colour. A bitmap's colour table
// may be shorter than its pixels' indices reach, and Qt, when it paints or
// converts an indexed image, looks each index up without checking it
// against the table: a read past its end. The missing colours are black,
// as Qt's own conversion makes them.
void completeColourTable(QImage& image) {
    const int needed =
        image.format() == QImage::Format_Indexed8 ? 256 : (image.depth() == 1 ? 2 : 0);
    if (image.colorCount() >= needed)
        return;
    QList<QRgb> table = image.colorTable();
    while (table.size() < needed)
        table << qRgb(0, 0, 0);
    image.setColorTable(table);
}

QImage readPixels(const QByteArray& data, const Layout& layout, const QString& file) {
    if (layout.compression == Rle8 || layout.compression == Rle4)
        return decodeRunLength(data, layout, file);

    QBuffer buffer;
    if (layout.headerSize == 52 || layout.headerSize == 56)
        buffer.setData(widenHeader(data, layout));
    else
        buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The bitmap reader and no other: without this, the image reader asks
    // every image plugin whether it knows the contents better.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    // The headers are checked against the limits already; this holds the
    // reader to them whatever it makes of the pixels.
    reader.setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)));
    QImage image = reader.read();
    // The reader's own reason is in English and says little more.
    if (image.isNull())
        invalid(file, QStringLiteral("nie udało się odczytać pikseli"));
    return image;
}

QImage decode(const QByteArray& data, const Layout& layout, const QString& file) {
    QImage image = readPixels(data, layout, file);
    completeColourTable(image);
    // An indexed picture (every flag picture is one) comes out as 32 bits a
    // pixel, its colours looked up once: Qt stretches only such pictures
    // smoothly, and would sample an indexed one.
    if (image.colorCount() > 0)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    return image;
}

QByteArray readPictureFile(const QString& file) {
    if (!file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        fail(file, QStringLiteral("nieznany format obrazu"));

    // Opened without waiting, so that a named pipe cannot hold the program
    // up; what it is, is then asked of the open file itself.
    if (isDeviceName(file))
        fail(file, deviceNameText());
    QFile f;
    const OpenedFile opened = openForReading(f, file);
    if (opened.error == ENOENT || opened.error == ENOTDIR)
        fail(file, QStringLiteral("nie ma takiego pliku"));
    if (opened.error != 0)
        unreadable(file, opened.error);
    if (opened.kind == FileKind::Folder)
        fail(file, QStringLiteral("to jest folder, nie plik"));
    // A pipe, a socket or a device such as /dev/zero has no end to trust.
    if (opened.kind != FileKind::Regular)
        fail(file, QStringLiteral("to nie jest zwykły plik"));
    if (opened.size > MaxFileSize)
        invalid(file, QStringLiteral("plik jest za duży"));
    // No more than the size it had when opened, should it grow meanwhile.
    errno = 0;
    const QByteArray data = f.read(opened.size);
    if (f.error() != QFileDevice::NoError)
        unreadable(file, errno);
    return data;
}

} // namespace

QImage decodeBitmap(const QByteArray& data, const QString& file) {
    return decode(data, checkHeaders(data, file), file);
}

QImage loadPictureFile(const QString& file) {
    return decodeBitmap(readPictureFile(file), file);
}

QImage loadStretchedPicture(const QString& file, QSize size) {
    return loadStretchedPicture(file, [size](QSize) { return size; });
}

QImage loadStretchedPicture(const QString& file, const std::function<QSize(QSize)>& sizeFor,
                            QSize* ownSize) {
    const QImage picture = loadPictureFile(file);
    if (ownSize)
        *ownSize = picture.size();
    return stretchPicture(picture, sizeFor(picture.size()));
}

} // namespace vexilo
