/*
 * Checks how pictures named by catalogue paths are found, read, refused and stretched. Path
 * mapping is tested on strings alone, while the loading tests write generated bitmaps into one
 * temporary folder and read them back through the loader. Two tests compare against a reference
 * instead of fixed values: decoded bitmaps against Qt's own reader, and the read-and-stretch call
 * against loading followed by stretching. Qt Test pairs each slot with the _data slot of the same
 * name, which fills the rows that QFETCH then reads by column name.
 */
#include "bmpfixture.h"
#include "picturefolder.h"
#include "pictureloader.h"
#include "picturestretch.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderMapping_data();
    void folderMapping();
    void pictureFolder();
    void loads_data();
    void loads();
    void rejects_data();
    void rejects();
    void readsTheFileAfresh();
    void plainBitmapsAsQtReadsThem_data();
    void plainBitmapsAsQtReadsThem();
    void stretchedAsLoadedThenStretched_data();
    void stretchedAsLoadedThenStretched();

private:
    // Shared by the tests that write files, and removed with its contents when the test object is
    // destroyed. Files stay between rows and tests, so each test uses its own names and overwrites
    // them.
    QTemporaryDir m_dir;
};

void TestPictures::folderMapping_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    // The drive prefix gives way to the folder and backslashes become slashes: c:\nato!\one.bmp
    // loses c:\, turns into nato!/one.bmp, and is appended to /data/vexilo/.
    QTest::newRow("catalogue path") << "c:\\nato!\\one.bmp"
                                    << "/data/vexilo/nato!/one.bmp";
    QTest::newRow("capital drive") << "C:\\nato!\\1zast.bmp"
                                   << "/data/vexilo/nato!/1zast.bmp";
    // Only the drive letter may be matched without regard to case. The rest must pass through
    // unchanged, since on a case-sensitive file system Turn.BMP and turn.bmp are different files.
    QTest::newRow("names keep their case") << "c:\\NATO!\\Turn.BMP"
                                           << "/data/vexilo/NATO!/Turn.BMP";
}

void TestPictures::folderMapping() {
    QFETCH(QString, path);
    QFETCH(QString, file);
    QCOMPARE(PictureFolder(QStringLiteral("/data/vexilo/")).fileFor(path), file);
}

// The folder the messages name: where the files of the catalogue are.
void TestPictures::pictureFolder() {
    const PictureFolder folder(QStringLiteral("/data/vexilo/"));
    QCOMPARE(folder.pictureFolder(), QStringLiteral("/data/vexilo/nato!"));
    // The shown form uses the platform's separators, so the expected value is converted too; on
    // Windows it has backslashes.
    QCOMPARE(folder.shownPictureFolder(),
             QDir::toNativeSeparators(QStringLiteral("/data/vexilo/nato!")));
    // Ties the two answers together: the folder named to the user must be the one fileFor really
    // points into. QFileInfo::path only cuts the string, so no such file has to exist.
    QCOMPARE(QFileInfo(folder.fileFor(QStringLiteral("c:\\nato!\\one.bmp"))).path(),
             folder.pictureFolder());
}

void TestPictures::loads_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("10x10") << bmpfixture::makeBmp(10, 10, Qt::red) << QSize(10, 10)
                           << QColor(Qt::red);
    QTest::newRow("800x200") << bmpfixture::makeBmp(800, 200, Qt::blue) << QSize(800, 200)
                             << QColor(Qt::blue);
    // The last argument picks the 12-byte header, whose width and height are 16-bit fields, so the
    // loader has to take the size from a different layout.
    QTest::newRow("core header") << bmpfixture::makeBmp(7, 5, Qt::yellow, 12) << QSize(7, 5)
                                 << QColor(Qt::yellow);
}

void TestPictures::loads() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    const QString file = m_dir.filePath(QStringLiteral("good.bmp"));
    QVERIFY(bmpfixture::write(file, data));
    const QImage image = loadPictureFile(file);
    QCOMPARE(image.size(), size);
    // The far corner is tested because it lies at the last column and last row, so a picture
    // decoded only in part would not show the colour there.
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), colour);
}

void TestPictures::rejects_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    // Every damaged bitmap below starts as a copy of this one. Byte arrays detach when written to,
    // so patching a copy leaves the good bytes intact for the other rows.
    const QByteArray good = bmpfixture::makeBmp(20, 10, Qt::green);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QByteArray twoPlanes = good;
    // Offsets count from the start of the file: 14 bytes of file header, then the info header with
    // width at 18, height at 22 and the number of planes at 26.
    bmpfixture::put16(twoPlanes, 26, 2);
    QByteArray huge = good;
    bmpfixture::put32(huge, 18, 100000);
    bmpfixture::put32(huge, 22, 100000);

    QTest::newRow("missing") << "missing.bmp" << QByteArray() << "nie ma takiego pliku";
    QTest::newRow("empty") << "empty.bmp" << QByteArray("") << "plik jest pusty";
    // Seven bytes short is enough to be refused; the missing pixels must not be filled in
    // silently.
    QTest::newRow("truncated pixels")
        << "cut.bmp" << good.left(good.size() - 7) << QString::fromUtf8("dane pikseli są niepełne");
    // Thirty bytes hold the 14-byte file header and only 16 bytes of the info header.
    QTest::newRow("truncated header")
        << "cuthead.bmp" << good.left(30) << QString::fromUtf8("nagłówek jest niepełny");
    // The name ends in .bmp but the content is PNG, so the refusal has to come from the leading
    // bytes. The last row is the reverse: sound bitmap bytes under a .png name, refused for the
    // name.
    QTest::newRow("png renamed") << "png.bmp" << png
                                 << QString::fromUtf8("nie zaczyna się od „BM”");
    QTest::newRow("two planes") << "planes.bmp" << twoPlanes
                                << QString::fromUtf8("liczba płaszczyzn kolorów: 2");
    // The file also holds far too few pixels for 100000 x 100000, yet the reason expected is the
    // size. The size check must therefore come before the check for complete pixel data.
    QTest::newRow("huge size") << "huge.bmp" << huge << QString::fromUtf8("jest za duży");
    QTest::newRow("not .bmp") << "good.png" << good << "nieznany format obrazu";
}

void TestPictures::rejects() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString file = m_dir.filePath(name);
    // Clears what an earlier run of the same name may have left. The result is ignored because
    // usually there is nothing to remove.
    QFile::remove(file);
    // The name decides, not the data: the "empty" row also has no bytes but needs a file of zero
    // length on disk, which gives a different reason.
    if (name != QLatin1String("missing.bmp"))
        QVERIFY(bmpfixture::write(file, data));
    // Whole or stretched as it is read, the same refusal.
    for (const bool stretched : {false, true}) {
        // 20x10 into 7x3 shrinks less than eight times each way, so a sound picture of this size
        // would be in the range for shrinking straight from the file.
        try {
            if (stretched)
                loadStretchedPicture(file, QSize(7, 3));
            else
                loadPictureFile(file);
            // Reached only when nothing was thrown. QFAIL records the failure and returns, which
            // ends the row.
            QFAIL("the picture loaded");
        } catch (const PictureError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }
}

void TestPictures::readsTheFileAfresh() {
    const QString file = m_dir.filePath(QStringLiteral("changing.bmp"));
    QVERIFY(bmpfixture::write(file, bmpfixture::makeBmp(4, 4, Qt::red)));
    QCOMPARE(loadPictureFile(file).pixelColor(0, 0), QColor(Qt::red));
    // Same path, dimensions and byte count as before, with only the colour changed. A picture
    // remembered by path or file size would still come out red.
    QVERIFY(bmpfixture::write(file, bmpfixture::makeBmp(4, 4, Qt::blue)));
    QCOMPARE(loadPictureFile(file).pixelColor(0, 0), QColor(Qt::blue));
}

// Plain 24-bit bitmaps are read by the loader itself; they must come out as
// Qt's bitmap reader makes them: the same format, pixels and resolution.
void TestPictures::plainBitmapsAsQtReadsThem_data() {
    QTest::addColumn<QByteArray>("data");
    // The same picture as Qt's reader reads it rightly (it takes the 52-
    // and 56-byte headers for others).
    QTest::addColumn<QByteArray>("reference");
    using bmpfixture::makeBusyBmp;
    // For rows where Qt's reader can be trusted with the very bytes under test, which then serve
    // as both columns.
    const auto same = [](const char* name, const QByteArray& data) {
        QTest::newRow(name) << data << data;
    };
    same("a flag picture", makeBusyBmp(345, 241, 1));
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16,
    // while 8 pixels take 24 and need no padding.
    same("odd width, padded rows", makeBusyBmp(5, 3, 2));
    same("width a multiple of four", makeBusyBmp(8, 2, 3));
    same("one pixel", makeBusyBmp(1, 1, 4));
    same("stored top-down", makeBusyBmp(7, 4, 5, {.topDown = true}));
    same("core header", makeBusyBmp(6, 3, 6, {.headerSize = 12}));
    same("108-byte header", makeBusyBmp(6, 3, 7, {.headerSize = 108}));
    same("124-byte header, top-down", makeBusyBmp(6, 3, 8, {.headerSize = 124, .topDown = true}));
    same("with a resolution", makeBusyBmp(4, 4, 9, {.dotsPerMeter = 2835}));
    same("with a negative resolution", makeBusyBmp(4, 4, 10, {.dotsPerMeter = -7}));
    same("a gap before the pixels", makeBusyBmp(3, 5, 11, {.gap = 30}));
    for (const int header : {52, 56})
        QTest::addRow("%d-byte header", header)
            << makeBusyBmp(6, 3, 12, {.headerSize = header, .dotsPerMeter = 1000})
            << makeBusyBmp(6, 3, 12, {.headerSize = 108, .dotsPerMeter = 1000});
}

void TestPictures::plainBitmapsAsQtReadsThem() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, reference);
    QBuffer buffer(&reference);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QImage expected = QImageReader(&buffer, "bmp").read();
    // Without this, a reference Qt could not read would be a null image, and a null result from
    // the loader would match it.
    QVERIFY(!expected.isNull());

    const QImage image = decodeBitmap(data, QStringLiteral("plain.bmp"));
    QCOMPARE(image.format(), expected.format());
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(image, expected);
    // QImage equality ignores the resolution, so it is compared separately.
    QCOMPARE(image.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(image.dotsPerMeterY(), expected.dotsPerMeterY());
}

// A picture read and stretched in one go is the picture read whole and
// then stretched, to the last bit, whether or not it is shrunk straight
// from the file.
void TestPictures::stretchedAsLoadedThenStretched_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    using bmpfixture::makeBusyBmp;
    const QByteArray flag = makeBusyBmp(345, 241, 21, {.dotsPerMeter = 3779});
    QTest::newRow("a flag into findflag's box") << flag << QSize(129, 89);
    QTest::newRow("a flag into nameflag's box") << flag << QSize(209, 121);
    QTest::newRow("a flag into findflag's box at 2x") << flag << QSize(258, 178);
    QTest::newRow("stored top-down")
        << makeBusyBmp(31, 17, 22, {.headerSize = 108, .topDown = true}) << QSize(12, 7);
    QTest::newRow("odd width, padded rows") << makeBusyBmp(7, 5, 23) << QSize(3, 2);
    QTest::newRow("core header") << makeBusyBmp(9, 6, 24, {.headerSize = 12}) << QSize(4, 5);
    QTest::newRow("one direction only") << makeBusyBmp(13, 10, 25) << QSize(13, 3);
    QTest::newRow("into one pixel") << makeBusyBmp(5, 3, 26) << QSize(1, 1);
    // 56 to 7 and 16 to 2 are exactly eight times, the last ratio still shrunk by area; 57 to 7 in
    // the next row is just over it.
    QTest::newRow("eight times smaller") << makeBusyBmp(56, 16, 27) << QSize(7, 2);
    // Not shrunk by area: read whole and left to the stretch.
    QTest::newRow("more than eight times smaller") << makeBusyBmp(57, 16, 28) << QSize(7, 2);
    QTest::newRow("made larger") << makeBusyBmp(7, 5, 29) << QSize(12, 9);
    QTest::newRow("its own size") << makeBusyBmp(7, 5, 30) << QSize(7, 5);
    QTest::newRow("no size") << makeBusyBmp(7, 5, 31) << QSize(0, 0);
}

void TestPictures::stretchedAsLoadedThenStretched() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    const QString file = m_dir.filePath(QStringLiteral("stretched.bmp"));
    QVERIFY(bmpfixture::write(file, data));
    const QImage whole = loadPictureFile(file);
    const QImage expected = stretchPicture(whole, size);

    // Both start as invalid sizes (-1 x -1), so the comparisons below also fail if the callback is
    // never called or the own size is never filled in.
    QSize askedFor; // the size passed to sizeFor: the picture's own
    QSize ownSize;
    const QImage image = loadStretchedPicture(
        file,
        [&](QSize own) {
            askedFor = own;
            return size;
        },
        &ownSize);
    QCOMPARE(askedFor, whole.size());
    QCOMPARE(ownSize, whole.size());
    // Compared first so that the "no size" row, whatever stretchPicture makes of 0x0, fails with a
    // clear message if only one side is null.
    QCOMPARE(image.isNull(), expected.isNull());
    QCOMPARE(image.format(), expected.format());
    QCOMPARE(image, expected);
    QCOMPARE(image.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(image.dotsPerMeterY(), expected.dotsPerMeterY());
    // The overload taking a fixed size must give the same picture as the one that asks a callback.
    QCOMPARE(loadStretchedPicture(file, size), expected);
}

// Runs with QCoreApplication, so no display is needed; QImage works without a GUI application. The
// .moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"
