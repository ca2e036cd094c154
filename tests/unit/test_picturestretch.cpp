/*
 * Checks stretchPicture() against a slow but plain sum over the source pixels. The data function
 * lists source size, target size and pixel format, and the test body runs once for each row: it
 * fills a picture with repeatable noise, shrinks it, brings source and result to one premultiplied
 * format and compares the channels. The largest difference found decides the result.
 */
#include "picturestretch.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vexilo;

// Stretching a picture to a box: shrinking takes area means.
class TestPictureStretch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shrinkingTakesAreaMeans_data();
    void shrinkingTakesAreaMeans();
};

// A picture of pixels that differ from their neighbours, transparent in
// places when it has an alpha channel.
static QImage busyPicture(QSize size, QImage::Format format) {
    if (format == QImage::Format_Indexed8) // as near as its 256 colours come
        return busyPicture(size, QImage::Format_RGB32).convertToFormat(format);
    QImage picture(size, format);
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined.
            seed = seed * 1664525 + 1013904223;
            const int alpha = picture.hasAlphaChannel() ? int(seed >> 24) : 255;
            picture.setPixelColor(
                x, y, QColor(int(seed >> 16) & 255, int(seed >> 8) & 255, int(seed) & 255, alpha));
        }
    return picture;
}

void TestPictureStretch::shrinkingTakesAreaMeans_data() {
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("format");
    // The format column is an int, and a row's values must have the exact type of their column,
    // hence the conversion from the enum here and the casts below.
    const int rgb = QImage::Format_RGB32;
    QTest::newRow("a flag into findflag's box") << QSize(345, 241) << QSize(129, 89) << rgb;
    QTest::newRow("a flag into nameflag's box") << QSize(345, 241) << QSize(209, 121) << rgb;
    // One target pixel covers 7/3 columns and 5/2 rows, so its edges cut through source pixels.
    QTest::newRow("odd sizes") << QSize(7, 5) << QSize(3, 2) << rgb;
    QTest::newRow("one direction only") << QSize(13, 10) << QSize(13, 3) << rgb;
    QTest::newRow("into one pixel") << QSize(5, 3) << QSize(1, 1) << rgb;
    QTest::newRow("eight pixels into one") << QSize(56, 9) << QSize(7, 4) << rgb;
    QTest::newRow("many pixels into one") << QSize(2000, 9) << QSize(7, 4) << rgb;
    QTest::newRow("with transparency")
        << QSize(31, 17) << QSize(12, 7) << int(QImage::Format_ARGB32);
    // What every flag picture is.
    QTest::newRow("indexed") << QSize(345, 241) << QSize(129, 89) << int(QImage::Format_Indexed8);
}

// Each pixel of a shrunk picture is the mean of the area it covers, worked
// out here in floating point on premultiplied colours.
void TestPictureStretch::shrinkingTakesAreaMeans() {
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(int, format);
    const QImage picture = busyPicture(from, QImage::Format(format));
    const QImage shrunk =
        stretchPicture(picture, to).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Must hold before the loops, which read shrunk up to the size asked for.
    QCOMPARE(shrunk.size(), to);
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double sx = double(from.width()) / to.width();
    const double sy = double(from.height()) / to.height();
    int worst = 0;
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x) {
            double sum[4] = {};
            // For 7 columns into 3, x = 1 covers 2.33 to 4.67: columns 2, 3 and 4 with shares 2/3,
            // 1 and 2/3. The test against the source size stops an edge rounded up from reading
            // past the last pixel.
            for (int j = int(y * sy); j < from.height() && j < (y + 1) * sy; ++j)
                for (int i = int(x * sx); i < from.width() && i < (x + 1) * sx; ++i) {
                    const double share =
                        (std::min(i + 1.0, (x + 1) * sx) - std::max(double(i), x * sx)) *
                        (std::min(j + 1.0, (y + 1) * sy) - std::max(double(j), y * sy));
                    const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(j))[i];
                    const int channels[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
                    for (int c = 0; c < 4; ++c)
                        sum[c] += share * channels[c];
                }
            const QRgb q = reinterpret_cast<const QRgb*>(shrunk.constScanLine(y))[x];
            const int got[4] = {qRed(q), qGreen(q), qBlue(q), qAlpha(q)};
            // The shares add up to sx * sy, so dividing by it turns the sum into a mean.
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(got[c] - int(std::lround(sum[c] / (sx * sy)))));
        }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a channel is off by %1").arg(worst)));
}

QTEST_APPLESS_MAIN(TestPictureStretch)
#include "test_picturestretch.moc"
