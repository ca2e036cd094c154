#include "bmpfixture.h"
#include "picturefolder.h"
#include "pictureloader.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderMapping_data();
    void folderMapping();
    void loads_data();
    void loads();
    void rejects_data();
    void rejects();
    void readsTheFileAfresh();

private:
    QTemporaryDir m_dir;
};

void TestPictures::folderMapping_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    QTest::newRow("catalogue path") << "c:\\nato!\\one.bmp"
                                    << "/data/vexilo/nato!/one.bmp";
    QTest::newRow("capital drive") << "C:\\nato!\\1zast.bmp"
                                   << "/data/vexilo/nato!/1zast.bmp";
    QTest::newRow("names keep their case") << "c:\\NATO!\\Turn.BMP"
                                           << "/data/vexilo/NATO!/Turn.BMP";
}

void TestPictures::folderMapping() {
    QFETCH(QString, path);
    QFETCH(QString, file);
    QCOMPARE(PictureFolder(QStringLiteral("/data/vexilo/")).fileFor(path), file);
}

void TestPictures::loads_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("10x10") << bmpfixture::makeBmp(10, 10, Qt::red) << QSize(10, 10)
                           << QColor(Qt::red);
    QTest::newRow("800x200") << bmpfixture::makeBmp(800, 200, Qt::blue) << QSize(800, 200)
                             << QColor(Qt::blue);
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
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), colour);
}

void TestPictures::rejects_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const QByteArray good = bmpfixture::makeBmp(20, 10, Qt::green);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QByteArray twoPlanes = good;
    bmpfixture::put16(twoPlanes, 26, 2);
    QByteArray huge = good;
    bmpfixture::put32(huge, 18, 100000);
    bmpfixture::put32(huge, 22, 100000);

    QTest::newRow("missing") << "missing.bmp" << QByteArray() << "no such file";
    QTest::newRow("empty") << "empty.bmp" << QByteArray("") << "empty";
    QTest::newRow("truncated pixels") << "cut.bmp" << good.left(good.size() - 7) << "cut short";
    QTest::newRow("truncated header") << "cuthead.bmp" << good.left(30) << "cut short";
    QTest::newRow("png renamed") << "png.bmp" << png << "does not begin with \"BM\"";
    QTest::newRow("two planes") << "planes.bmp" << twoPlanes << "2 colour planes";
    QTest::newRow("huge size") << "huge.bmp" << huge << "too large";
    QTest::newRow("not .bmp") << "good.png" << good << "unknown picture format";
}

void TestPictures::rejects() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString file = m_dir.filePath(name);
    QFile::remove(file);
    if (name != QLatin1String("missing.bmp"))
        QVERIFY(bmpfixture::write(file, data));
    try {
        loadPictureFile(file);
        QFAIL("the picture loaded");
    } catch (const PictureError& e) {
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

void TestPictures::readsTheFileAfresh() {
    const QString file = m_dir.filePath(QStringLiteral("changing.bmp"));
    QVERIFY(bmpfixture::write(file, bmpfixture::makeBmp(4, 4, Qt::red)));
    QCOMPARE(loadPictureFile(file).pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(bmpfixture::write(file, bmpfixture::makeBmp(4, 4, Qt::blue)));
    QCOMPARE(loadPictureFile(file).pixelColor(0, 0), QColor(Qt::blue));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"
