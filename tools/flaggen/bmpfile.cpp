/*
 * Turns a picture into the bytes of a bitmap file in two passes over its pixels. The first pass
 * numbers the distinct colours and gives up past 256; the count it leaves fixes the table's size,
 * the pixel offset and the length of the array. The headers and the table are then written in
 * place, and the second pass looks up each pixel's number in the same hash.
 */
#include "bmpfile.h"

#include <QHash>
#include <QList>
#include <QtEndian>

#include <cstdint>

namespace flaggen {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr std::int32_t PixelsPerMetre = 2835; // 72 dots an inch
constexpr qsizetype MaxColours = 256;

void put16(char* at, std::uint16_t value) {
    qToLittleEndian(value, at);
}
void put32(char* at, std::uint32_t value) {
    qToLittleEndian(value, at);
}

} // namespace

QByteArray encodeBmp8(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();

    // The colour table: every colour of the picture, in the order met.
    QList<QRgb> colours;
    QHash<QRgb, uchar> index;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The top byte of an RGB32 pixel has no meaning, so it is forced to ff; otherwise one
            // colour could take two entries. The second pass must use the same mask to find them.
            const QRgb colour = line[x] | 0xff000000u;
            if (index.contains(colour))
                continue;
            // Tested after the lookup, so exactly 256 colours pass and the 257th new one ends it.
            // The numbers stay within 0 to 255 and fit an uchar.
            if (colours.size() == MaxColours)
                return {};
            index.insert(colour, uchar(colours.size()));
            colours.append(colour);
        }
    }

    // Rounds up to a multiple of four: 345 pixels take 348 bytes.
    const int rowBytes = (width + 3) / 4 * 4;
    const int tableBytes = int(colours.size()) * 4;
    const int pixelOffset = FileHeaderSize + InfoHeaderSize + tableBytes;
    const int imageBytes = rowBytes * height;

    // The zero fill also supplies the reserved bytes 6 to 9 and the padding of the rows, which
    // nothing below writes.
    QByteArray data(pixelOffset + imageBytes, '\0');
    char* d = data.data();

    d[0] = 'B';
    d[1] = 'M';
    put32(d + 2, static_cast<std::uint32_t>(data.size()));
    put32(d + 10, static_cast<std::uint32_t>(pixelOffset));

    char* info = d + FileHeaderSize;
    put32(info + 0, InfoHeaderSize);
    put32(info + 4, static_cast<std::uint32_t>(width));
    put32(info + 8, static_cast<std::uint32_t>(height)); // positive: bottom-up
    put16(info + 12, 1);                                 // planes
    put16(info + 14, 8);                                 // bits a pixel
    put32(info + 16, 0);                                 // no compression
    put32(info + 20, static_cast<std::uint32_t>(imageBytes));
    put32(info + 24, PixelsPerMetre);
    put32(info + 28, PixelsPerMetre);
    put32(info + 32, static_cast<std::uint32_t>(colours.size())); // colours used
    put32(info + 36, 0);                                          // all important

    char* table = info + InfoHeaderSize;
    for (const QRgb colour : colours) {
        *table++ = static_cast<char>(qBlue(colour));
        *table++ = static_cast<char>(qGreen(colour));
        *table++ = static_cast<char>(qRed(colour));
        *table++ = 0;
    }
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Of 241 rows, y = 0 lands in the last, row 240 of the file.
        char* out = d + pixelOffset + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x)
            *out++ = static_cast<char>(index.value(line[x] | 0xff000000u));
    }
    return data;
}

} // namespace flaggen
