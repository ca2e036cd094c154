// The program icons of the hicolor theme, as the build made them: each
// PNG is its program's XPM picture scaled by a whole factor, every pixel
// repeated factor x factor times (no smoothing), see-through parts kept.

#include <QImage>
#include <QTest>

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void pngIsXpmScaledPixelForPixel_data();
    void pngIsXpmScaledPixelForPixel();
};

void IconsTest::pngIsXpmScaledPixelForPixel_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("size");
    // Every program the build makes icons for (packaging/CMakeLists.txt).
    const QStringList programs = QStringLiteral(PROGRAMS).split(QLatin1Char(','));
    for (const QString& program : programs) {
        for (int size : {32, 64, 128, 256}) {
            QTest::addRow("%s %d", qPrintable(program), size) << program << size;
        }
    }
}

void IconsTest::pngIsXpmScaledPixelForPixel() {
    QFETCH(QString, program);
    QFETCH(int, size);
    const QString xpmFile = QStringLiteral(ICON_SOURCE_DIR "/%1.xpm").arg(program);
    const QString pngFile =
        QStringLiteral(HICOLOR_DIR "/%1x%1/apps/org.vexilo.%2.png").arg(size).arg(program);

    const QImage xpm = QImage(xpmFile).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!xpm.isNull(), qPrintable(xpmFile));
    QCOMPARE(xpm.size(), QSize(32, 32));
    QVERIFY2(xpm.hasAlphaChannel(), "the XPM has see-through parts");

    QImage png(pngFile);
    QVERIFY2(!png.isNull(), qPrintable(pngFile));
    QVERIFY2(png.hasAlphaChannel(), qPrintable(pngFile + " lost the see-through parts"));
    png = png.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(size, size));

    const int factor = size / xpm.width();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb want = xpm.pixel(x / factor, y / factor);
            const QRgb got = png.pixel(x, y);
            // Fully see-through pixels may carry any colour.
            if (got != want && !(qAlpha(got) == 0 && qAlpha(want) == 0)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, the XPM's (%4, %5) is #%6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16, QLatin1Char('0'))
                                     .arg(x / factor)
                                     .arg(y / factor)
                                     .arg(want, 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

QTEST_GUILESS_MAIN(IconsTest)
#include "test_icons.moc"
