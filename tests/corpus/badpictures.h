#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

// The picture corpus: malformed picture files that the loader must turn
// away with a clear message, and valid edge files it must read. Everything
// is made here from code; the unit tests, the fuzzer's seeds and the
// end-to-end tests all draw on the same list.
namespace corpus {

// What a Windows bitmap file says about itself, turned into bytes by
// Encode. Cases start from a sound bitmap and spoil one thing.
struct Bitmap {
    quint32 headerSize = 40; // 12 (core), 40, 52, 56, 64, 108 or 124
    qint32 width = 0;
    qint32 height = 0; // negative: the rows are stored top-down
    quint16 planes = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 coloursUsed = 0;            // as written in the header
    QList<QRgb> palette;                // written as the colour table
    QList<quint32> masks;               // red, green, blue (and alpha) for bit fields
    QByteArray gap;                     // written between the colour table and the pixels
    QByteArray pixels;                  // the pixel data as stored
    std::optional<quint32> pixelOffset; // written instead of the true offset
};

QByteArray encode(const Bitmap& bitmap);

// Uncompressed pixel data for a picture whose pixel (x, y), y = 0 at the
// top, has the value value(x, y): a colour index for 1, 4 and 8 bits, the
// stored 16-bit word, a QRgb for 24 bits, the stored 32-bit word.
template <typename Value>
QByteArray rows(int width, int height, int bits, bool topDown, Value value);

enum class Kind {
    File,         // a file with the given bytes
    Missing,      // nothing at all under that name
    Folder,       // a folder named like a picture
    Unreadable,   // a file without read permission (mode 000)
    LinkLoop,     // a symbolic link that points at itself
    DanglingLink, // a symbolic link to a file that is not there
    Fifo,         // a named pipe: opening it would wait for a writer
    DeviceLink,   // a symbolic link to /dev/zero: endless bytes
};

struct Sample {
    QPoint at;
    QColor colour;
};

struct Entry {
    QString name; // file name in the corpus folder, ends in ".bmp"
    Kind kind = Kind::File;
    QByteArray data; // contents, for Kind::File
    // Bad entries: what the failure message must say after the file name.
    QString reason;
    // Valid entries: the picture's size and the colours of some pixels.
    QSize size;
    QList<Sample> samples;

    bool valid() const { return reason.isEmpty(); }
};

QList<Entry> entries();

// Makes the entry in folder dir. Returns false, with the cause in *error,
// when the system refuses (no named pipes, no symbolic links).
bool create(const Entry& entry, const QString& dir, QString* error);

// ---------------------------------------------------------------------------

template <typename Value>
QByteArray rows(int width, int height, int bits, bool topDown, Value value) {
    const int rowBytes = (width * bits + 31) / 32 * 4;
    QByteArray data(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = data.data() + (topDown ? y : height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const quint32 v = value(x, y);
            switch (bits) {
            case 1:
                row[x / 8] = char(row[x / 8] | ((v & 1) << (7 - x % 8)));
                break;
            case 4:
                row[x / 2] = char(row[x / 2] | ((v & 15) << (x % 2 ? 0 : 4)));
                break;
            case 8:
                row[x] = char(v);
                break;
            case 16:
                row[2 * x] = char(v);
                row[2 * x + 1] = char(v >> 8);
                break;
            case 24:
                row[3 * x] = char(qBlue(v));
                row[3 * x + 1] = char(qGreen(v));
                row[3 * x + 2] = char(qRed(v));
                break;
            case 32:
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = char(v >> (8 * i));
                break;
            }
        }
    }
    return data;
}

} // namespace corpus
