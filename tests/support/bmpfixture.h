#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QtEndian>

// Builds small Windows bitmaps for tests, 24 bits per pixel: one colour all
// over with the usual 40-byte header or the old 12-byte core header, or
// pixels that differ from their neighbours, laid out in any of the ways a
// plain 24-bit bitmap may be.
namespace bmpfixture {

inline void put16(QByteArray& d, int at, quint16 v) {
    qToLittleEndian(v, d.data() + at);
}

inline void put32(QByteArray& d, int at, quint32 v) {
    qToLittleEndian(v, d.data() + at);
}

// How a plain 24-bit bitmap is laid out.
struct Layout {
    int headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    bool topDown = false; // a negative height: the top row first
    int dotsPerMeter = 0; // the resolution in the header, across and down
    int gap = 0;          // bytes left between the headers and the pixels
};

inline int rowBytes(int width) {
    return (width * 3 + 3) / 4 * 4;
}

inline int pixelOffset(const Layout& layout) {
    return 14 + layout.headerSize + layout.gap;
}

// The headers of a bitmap, its pixels all 0.
inline QByteArray blankBmp(int width, int height, const Layout& layout) {
    const int offset = pixelOffset(layout);
    QByteArray d(offset + rowBytes(width) * height, '\0');
    d[0] = 'B';
    d[1] = 'M';
    put32(d, 2, quint32(d.size()));
    put32(d, 10, quint32(offset));
    put32(d, 14, quint32(layout.headerSize));
    if (layout.headerSize == 12) {
        put16(d, 18, quint16(width));
        put16(d, 20, quint16(height));
        put16(d, 22, 1);
        put16(d, 24, 24);
    } else {
        put32(d, 18, quint32(width));
        put32(d, 22, quint32(layout.topDown ? -height : height));
        put16(d, 26, 1);
        put16(d, 28, 24);
        put32(d, 34, quint32(rowBytes(width) * height));
        put32(d, 38, quint32(layout.dotsPerMeter));
        put32(d, 42, quint32(layout.dotsPerMeter));
    }
    return d;
}

inline QByteArray makeBmp(int width, int height, QColor colour, int headerSize = 40) {
    const Layout layout{.headerSize = headerSize};
    QByteArray d = blankBmp(width, height, layout);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = d.data() + pixelOffset(layout) + y * rowBytes(width) + x * 3;
            p[0] = char(colour.blue());
            p[1] = char(colour.green());
            p[2] = char(colour.red());
        }
    return d;
}

// A picture whose pixels differ from their neighbours, from seed.
inline QByteArray makeBusyBmp(int width, int height, quint32 seed, Layout layout = {}) {
    QByteArray d = blankBmp(width, height, layout);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) {
            seed = seed * 1664525 + 1013904223;
            d[pixelOffset(layout) + y * rowBytes(width) + x] = char(seed >> 24);
        }
    return d;
}

inline bool write(const QString& file, const QByteArray& data) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace bmpfixture
