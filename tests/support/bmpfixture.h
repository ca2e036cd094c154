#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QtEndian>

// Builds small Windows bitmaps for tests: one colour all over, 24 bits per
// pixel, with the usual 40-byte header or the old 12-byte core header.
namespace bmpfixture {

inline void put16(QByteArray& d, int at, quint16 v) {
    qToLittleEndian(v, d.data() + at);
}

inline void put32(QByteArray& d, int at, quint32 v) {
    qToLittleEndian(v, d.data() + at);
}

inline QByteArray makeBmp(int width, int height, QColor colour, int headerSize = 40) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int offset = 14 + headerSize;
    QByteArray d(offset + rowBytes * height, '\0');
    d[0] = 'B';
    d[1] = 'M';
    put32(d, 2, quint32(d.size()));
    put32(d, 10, quint32(offset));
    put32(d, 14, quint32(headerSize));
    if (headerSize == 12) {
        put16(d, 18, quint16(width));
        put16(d, 20, quint16(height));
        put16(d, 22, 1);
        put16(d, 24, 24);
    } else {
        put32(d, 18, quint32(width));
        put32(d, 22, quint32(height));
        put16(d, 26, 1);
        put16(d, 28, 24);
        put32(d, 34, quint32(rowBytes * height));
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = d.data() + offset + y * rowBytes + x * 3;
            p[0] = char(colour.blue());
            p[1] = char(colour.green());
            p[2] = char(colour.red());
        }
    return d;
}

inline bool write(const QString& file, const QByteArray& data) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace bmpfixture
