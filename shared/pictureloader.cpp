/*
 * Loads a bitmap file in stages, each of which throws PictureError on failure. LoadPictureFile
 * checks the name and the file's size and reads it whole; DecodeBitmap then has checkHeaders
 * compare the headers with the bytes present, and only after that hands the data to Qt's reader.
 * The order matters, since each check makes the reads and sums of the next one valid.
 */
#include "pictureloader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace vexilo {

// The text is kept as UTF-8, which is what what() returns.
PictureError::PictureError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

namespace {

// Limits well above any flag picture, far below what would strain memory.
constexpr std::int64_t MaxSide = 16384;
constexpr std::int64_t MaxPixels = 16 * 1024 * 1024;

constexpr int FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;

// The order counts: checkHeaders refuses whatever is greater than BitFields.
enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

[[noreturn]] void fail(const QString& file, const QString& reason) {
    // Both arguments go in with one call, so a "%2" within the file name is left as it is.
    throw PictureError(QStringLiteral("Cannot load the picture \"%1\": %2.").arg(file, reason));
}

[[noreturn]] void invalid(const QString& file, const QString& why) {
    fail(file, QStringLiteral("not a valid bitmap (%1)").arg(why));
}

// These readers do no bounds check, so the caller must have compared the size first. They accept
// unaligned positions, which the header fields at 18 and 22 need.
std::uint16_t u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(d.constData() + at);
}

std::uint32_t u32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(d.constData() + at);
}

std::int32_t i32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<std::int32_t>(d.constData() + at);
}

// Checks the headers against the file before the image reader sees it, so
// that a damaged or hostile file is turned away before anything is
// allocated for its pixels.
void checkHeaders(const QByteArray& d, const QString& file) {
    const auto size = static_cast<std::int64_t>(d.size());
    if (size == 0)
        invalid(file, QStringLiteral("the file is empty"));
    // 18 bytes are enough for the pixel offset at 10 and the header size at 14, the two fields
    // read before the header's own length is known.
    if (size < FileHeaderSize + 4)
        invalid(file, QStringLiteral("the file is too short"));
    if (d[0] != 'B' || d[1] != 'M')
        invalid(file, QStringLiteral("it does not begin with \"BM\""));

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
        invalid(file, QStringLiteral("unknown header size %1").arg(headerSize));
    }
    // From here the fixed fields can be read: the short header ends at byte 26, just past its last
    // field, and the others reach at least byte 54, past the colour count at 46..49.
    if (size < FileHeaderSize + std::int64_t(headerSize))
        invalid(file, QStringLiteral("the header is cut short"));

    const bool core = headerSize == CoreHeaderSize;
    // The 12-byte header has unsigned 16-bit sides, the others signed 32-bit ones, where a
    // negative height means rows stored top-down.
    const std::int64_t width = core ? u16(d, 18) : i32(d, 18);
    const std::int64_t height = core ? u16(d, 20) : i32(d, 22);
    const std::uint16_t planes = core ? u16(d, 22) : u16(d, 26);
    const std::uint16_t bits = core ? u16(d, 24) : u16(d, 28);
    const std::uint32_t compression = core ? Rgb : u32(d, 30);
    const std::uint32_t coloursUsed = core ? 0 : u32(d, 46);

    if (planes != 1)
        invalid(file, QStringLiteral("%1 colour planes").arg(planes));
    if (width <= 0 || height == 0)
        invalid(file, QStringLiteral("size %1 x %2").arg(width).arg(height));
    // Widened to 64 bits beforehand, so even the lowest 32-bit height has an absolute value and
    // the product below cannot overflow.
    const std::int64_t rows = std::llabs(height);
    // Both limits are needed: 16384 x 1024 is just allowed, while 16384 x 16384 passes the side
    // limit and fails on pixels.
    if (width > MaxSide || rows > MaxSide || width * rows > MaxPixels)
        invalid(file, QStringLiteral("size %1 x %2 is too large").arg(width).arg(rows));
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        invalid(file, QStringLiteral("%1 bits per pixel").arg(bits));
    }

    const bool rle = compression == Rle8 || compression == Rle4;
    if (compression > BitFields || (compression == Rle8 && bits != 8) ||
        (compression == Rle4 && bits != 4) ||
        (compression == BitFields && bits != 16 && bits != 32))
        invalid(file,
                QStringLiteral("compression %1 with %2 bits per pixel").arg(compression).arg(bits));
    if (rle && height < 0)
        invalid(file, QStringLiteral("a compressed bitmap stored top-down"));

    if (bits <= 8) {
        const std::int64_t maxColours = std::int64_t(1) << bits;
        if (coloursUsed > maxColours)
            invalid(file, QStringLiteral("a colour table of %1 entries").arg(coloursUsed));
        // A count of 0 stands for the full table: 8 bits give 256 entries of 4 bytes, so with a
        // 40-byte header the file must hold at least 14 + 40 + 1024 = 1078 bytes.
        const std::int64_t colours = coloursUsed ? coloursUsed : maxColours;
        const std::int64_t entry = core ? 3 : 4;
        if (FileHeaderSize + headerSize + colours * entry > size)
            invalid(file, QStringLiteral("the colour table is cut short"));
    }

    if (pixelOffset < FileHeaderSize + headerSize || pixelOffset >= size)
        invalid(file, QStringLiteral("pixel data offset %1").arg(pixelOffset));
    // The length of run-length data cannot be told from the picture's size, so such files are left
    // to the reader.
    if (!rle) {
        // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31)
        // / 32 = 4 groups, 16 bytes.
        const std::int64_t rowBytes = ((width * bits + 31) / 32) * 4;
        if (pixelOffset + rowBytes * rows > size)
            invalid(file, QStringLiteral("the pixel data is cut short"));
    }
}

} // namespace

QImage DecodeBitmap(const QByteArray& data, const QString& file) {
    checkHeaders(data, file);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Keeps the reader to the "bmp" format named above instead of choosing one from the data.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    // Faults that the headers do not show, such as in compressed data, come out here with the
    // reader's own reason.
    if (image.isNull())
        invalid(file, reader.errorString());
    return image;
}

QImage LoadPictureFile(const QString& file) {
    if (!file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        fail(file, QStringLiteral("unknown picture format"));

    const QFileInfo info(file);
    if (!info.exists())
        fail(file, QStringLiteral("no such file"));
    // A folder also counts as existing, so it needs its own test to get its own message.
    if (info.isDir())
        fail(file, QStringLiteral("it is a folder, not a file"));

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(file, QStringLiteral("the file cannot be read (%1)").arg(f.errorString()));
    // Tested before readAll takes the memory: 4 bytes for each of the most pixels allowed, plus 1
    // MiB for headers and tables, 65 MiB in all.
    if (f.size() > MaxPixels * 4 + 1024 * 1024)
        invalid(file, QStringLiteral("the file is too large"));
    const QByteArray data = f.readAll();
    // readAll returns what it got and reports no failure itself; without this test a read error
    // would be blamed on a bitmap cut short.
    if (f.error() != QFileDevice::NoError)
        fail(file, QStringLiteral("the file cannot be read (%1)").arg(f.errorString()));
    return DecodeBitmap(data, file);
}

} // namespace vexilo
