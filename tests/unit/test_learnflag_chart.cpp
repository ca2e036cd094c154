/*
 * Checks the chart in two halves: pictures read from files in a temporary folder, and the geometry
 * of groups, cells and pictures worked out from plain measures. The reading tests write the files
 * first and then build a FlagPictures on the folder, which reads them on other threads. Each place
 * gets a colour and a width of its own, so a picture stored under the wrong place is noticed. The
 * geometry tests touch no files and compare rectangles with values computed again here.
 */
#include "badpictures.h"
#include "bmpfixture.h"
#include "chartlayout.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "picturefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace learnflag;
using namespace vexilo;

namespace {

// Gives each place its own colour. For k from 1 to 32 the product runs from 7 to 224, so red and
// green stay within 0 to 255; a larger k needs a smaller factor.
QColor colourOf(int k) {
    return QColor(k * 7, 255 - k * 7, 100);
}

// Place k's picture file in the data folder.
QString fileOf(const QString& dataFolder, int k) {
    return PictureFolder(dataFolder).fileFor(entryByNameIndex(k).picturePath());
}

} // namespace

// learnflag's chart without widgets: reading the pictures, and where the
// groups and flags go.
class TestLearnFlagChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
    void endsWhileReading();
    void stretchedWhileRead();
    void layout_data();
    void layout();
    void fit_data();
    void fit();
};

void TestLearnFlagChart::reading_data() {
    QTest::addColumn<QList<int>>("bad"); // places whose files are spoilt
    QTest::newRow("all read") << QList<int>{};
    // Takes in both ends of the chart, neighbours, and a place from each of the three groups.
    QTest::newRow("some bad") << QList<int>{1, 2, 11, 17, 31, 32};
    QList<int> all;
    for (int k = 1; k <= FlagCount; ++k)
        all.append(k);
    QTest::newRow("none read") << all;
}

void TestLearnFlagChart::reading() {
    QFETCH(QList<int>, bad);
    QTemporaryDir data;
    // The catalogue's paths lead to this subfolder, and it must exist before a picture can be
    // written into it.
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("nato!")));
    // A bad file of another kind at each bad place, taken in turn from the
    // corpus; a missing file where it runs out.
    QList<corpus::Entry> kinds;
    for (const corpus::Entry& entry : corpus::entries())
        if (!entry.valid() && entry.kind != corpus::Kind::Unreadable)
            kinds.append(entry);
    QHash<int, QString> reasons;
    for (int k = 1; k <= FlagCount; ++k) {
        const QString file = fileOf(data.path(), k);
        if (!bad.contains(k)) {
            QVERIFY(bmpfixture::write(file, bmpfixture::makeBmp(30 + k, 20, colourOf(k))));
            continue;
        }
        // The remainder starts the kinds over when the bad places outnumber them; the list must
        // hold at least one kind.
        corpus::Entry entry = kinds.value(bad.indexOf(k) % kinds.size());
        // The spoilt file must carry the name that this place's picture is looked up by, not the
        // name it has in the corpus.
        entry.name = QFileInfo(file).fileName();
        QString error;
        QVERIFY2(corpus::create(entry, QFileInfo(file).absolutePath(), &error), qPrintable(error));
        reasons.insert(k, entry.reason);
    }

    const FlagPictures pictures{PictureFolder(data.path())};
    QCOMPARE(pictures.unreadableCount(), bad.size());
    QCOMPARE(pictures.folder(), QDir(data.path()).filePath(QStringLiteral("nato!")));
    for (int k = 1; k <= FlagCount; ++k) {
        const FlagPicture& picture = pictures.at(k);
        QCOMPARE(picture.entry, &entryByNameIndex(k));
        QCOMPARE(picture.file, fileOf(data.path(), k));
        QCOMPARE(picture.fileName(), QFileInfo(picture.file).fileName());
        if (bad.contains(k)) {
            QVERIFY(!picture.readable());
            QVERIFY2(picture.error.contains(picture.file), qPrintable(picture.error));
            QVERIFY2(picture.error.contains(reasons.value(k)), qPrintable(picture.error));
            // An unreadable picture still has proportions, the standard ones, so its place on the
            // chart keeps a shape.
            QCOMPARE(pictures.proportions(k), QSizeF(StandardPictureSize));
        } else {
            // Each place its own picture, whichever thread read it.
            QVERIFY(picture.readable());
            QVERIFY(picture.error.isEmpty());
            QCOMPARE(picture.image.pixelColor(5, 5), colourOf(k));
            QCOMPARE(pictures.proportions(k), QSizeF(30 + k, 20));
        }
    }
}

void TestLearnFlagChart::stretchedWhileRead() {
    // Asked to, the readers keep each picture only at the size it is first
    // shown at; the file's size gives the proportions, and the picture at
    // that size is read again when asked for, or not at all once the file
    // is gone.
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("nato!")));
    for (int k = 1; k <= FlagCount; ++k)
        QVERIFY(bmpfixture::write(fileOf(data.path(), k),
                                  bmpfixture::makeBmp(40 + k, 30, colourOf(k))));
    // Integer division rounds down: the 41 x 30 picture of place 1 is kept at 20 x 15, while its
    // size field still says 41 x 30.
    const FlagPictures pictures(PictureFolder(data.path()), [](QSize size) {
        return QSize(size.width() / 2, size.height() / 2);
    });
    QCOMPARE(pictures.unreadableCount(), 0);
    for (int k = 1; k <= FlagCount; ++k) {
        const FlagPicture& picture = pictures.at(k);
        QCOMPARE(picture.size, QSize(40 + k, 30));
        QCOMPARE(picture.image.size(), QSize((40 + k) / 2, 15));
        QCOMPARE(picture.image.pixelColor(3, 3), colourOf(k));
        QCOMPARE(pictures.proportions(k), QSizeF(40 + k, 30));
        const QImage original = pictures.original(k);
        QCOMPARE(original.size(), QSize(40 + k, 30));
        QCOMPARE(original.pixelColor(5, 5), colourOf(k));
    }
    // Shows which answers depend on the file: the original of place 7 comes back null, the picture
    // kept in memory stays readable, and place 8 is not affected.
    QVERIFY(QFile::remove(fileOf(data.path(), 7)));
    QVERIFY(pictures.original(7).isNull());
    QVERIFY(pictures.at(7).readable());
    QVERIFY(!pictures.original(8).isNull());
}

void TestLearnFlagChart::endsWhileReading() {
    // Made and dropped at once: the readers are waited for, nothing is
    // left running or written after the object is gone.
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("nato!")));
    for (int k = 1; k <= FlagCount; ++k)
        QVERIFY(
            bmpfixture::write(fileOf(data.path(), k), bmpfixture::makeBmp(345, 241, colourOf(k))));
    // The temporary object is destroyed at the end of the statement, so each turn runs the
    // constructor and the destructor back to back. Repeating it gives the threads more chances to
    // be caught in the middle.
    for (int i = 0; i < 20; ++i)
        FlagPictures{PictureFolder(data.path())};
}

void TestLearnFlagChart::layout_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows"); // numerals + substitutes + special flags
    QTest::newRow("1") << 1 << 10 + 4 + 18;
    QTest::newRow("2") << 2 << 5 + 2 + 9;
    // Each group is rounded up to whole rows by itself: 10, 4 and 18 flags in four columns take 3,
    // 1 and 5 rows. Divided together, 32 flags would need just 8.
    QTest::newRow("4") << 4 << 3 + 1 + 5;
    QTest::newRow("5") << 5 << 2 + 1 + 4;
    QTest::newRow("7") << 7 << 2 + 1 + 3;
    QTest::newRow("8") << 8 << 2 + 1 + 3;
    QTest::newRow("10") << 10 << 1 + 1 + 2;
    QTest::newRow("18") << 18 << 1 + 1 + 1;
    // More columns than the largest group has flags: groups never share a row, so three rows are
    // the least there can be.
    QTest::newRow("40") << 40 << 1 + 1 + 1;
}

void TestLearnFlagChart::layout() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    ChartMeasures m;
    m.columns = columns;
    m.cellWidth = 150;
    m.pictureWidth = 140;
    m.pictureHeight = 98;
    m.nameHeight = 17;
    m.nameGap = 4;
    m.columnGap = 16;
    m.rowGap = 12;
    m.headingHeight = 20;
    m.headingGap = 8;
    m.groupGap = 24;
    const QPointF origin(12, 30);
    const ChartLayout layout = layOutChart(m, origin);
    QCOMPARE(chartRows(columns), rows);
    QCOMPARE(layout.rowCount, rows);
    const qreal cellHeight = 98 + 4 + 17;
    // Each of the three groups has one row gap fewer than it has rows, hence rows - 3, and two
    // group gaps lie between them. Four columns give 9 * 119 + 6 * 12 + 3 * 28 + 2 * 24 = 1275.
    QCOMPARE(layout.height, rows * cellHeight + (rows - 3) * 12 + 3 * (20 + 8) + 2 * 24);
    QCOMPARE(layout.headings[0].topLeft(), origin);

    for (std::size_t g = 0; g < ChartGroups.size(); ++g) {
        const ChartGroup& group = ChartGroups[g];
        // The group starts a row of its own under its heading.
        const QRectF first = layout.cells[group.first - 1];
        QCOMPARE(first.left(), origin.x());
        QCOMPARE(first.top(), layout.headings[g].bottom() + 8);
        // Places count from 1 and cells from 0, so first - 2 is the last cell of the group before:
        // for the substitutes, from place 11, it is cells[9], place 10. This relies on the groups
        // following each other without a hole.
        if (g > 0)
            QCOMPARE(layout.headings[g].top(), layout.cells[group.first - 2].bottom() + 24);
        for (int k = group.first; k <= group.last; ++k) {
            const QRectF cell = layout.cells[k - 1];
            // Counted within the group, so columns start afresh there. In four columns place 20 is
            // the sixth special flag, i = 5: column 1 and row 1, so its left edge is 12 + 166 =
            // 178.
            const int i = k - group.first;
            QCOMPARE(cell.left(), origin.x() + (i % columns) * (150 + 16));
            QCOMPARE(cell.top(), first.top() + (i / columns) * (cellHeight + 12));
            QCOMPARE(cell.size(), QSizeF(150, cellHeight));
            // The picture's area centred at the top of its cell, the name
            // across the cell under it.
            QCOMPARE(layout.pictures[k - 1], QRectF(cell.left() + 5, cell.top(), 140, 98));
            QCOMPARE(layout.names[k - 1], QRectF(cell.left(), cell.top() + 102, 150, 17));
        }
    }
    // The height ends at the last cell's bottom edge, with no gap after it.
    QCOMPARE(layout.cells[31].bottom(), origin.y() + layout.height);
}

void TestLearnFlagChart::fit_data() {
    QTest::addColumn<QSizeF>("proportions");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRectF>("fitted");
    const QRectF area(10, 20, 140, 98);
    QTest::newRow("the same proportions") << QSizeF(70, 49) << area << area;
    // Scaled by 140 / 280 to 140 x 49; the 49 left over in height is split into 24.5 above and
    // below.
    QTest::newRow("wider: full width, centred across")
        << QSizeF(280, 98) << area << QRectF(10, 20 + 24.5, 140, 49);
    QTest::newRow("taller: full height, centred along")
        << QSizeF(49, 98) << area << QRectF(10 + 45.5, 20, 49, 98);
    // The scale is 98 / 9800, which leaves a width of 0.01. It must not be rounded to nothing or
    // widened to a whole pixel.
    QTest::newRow("one pixel wide, very tall")
        << QSizeF(1, 9800) << area << QRectF(10 + 69.995, 20, 0.01, 98);
    // Zero proportions give no ratio to divide by, so the area itself is the answer.
    QTest::newRow("no size: the whole area") << QSizeF(0, 0) << area << area;
}

void TestLearnFlagChart::fit() {
    QFETCH(QSizeF, proportions);
    QFETCH(QRectF, area);
    QFETCH(QRectF, fitted);
    const QRectF result = fitPicture(proportions, area);
    // The edges come from divisions, so they are compared within a small tolerance; on failure the
    // message shows the whole rectangle.
    QVERIFY2(qAbs(result.left() - fitted.left()) < 1e-9 &&
                 qAbs(result.top() - fitted.top()) < 1e-9 &&
                 qAbs(result.width() - fitted.width()) < 1e-9 &&
                 qAbs(result.height() - fitted.height()) < 1e-9,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(result.left())
                            .arg(result.top())
                            .arg(result.width())
                            .arg(result.height())));
}

QTEST_GUILESS_MAIN(TestLearnFlagChart)
#include "test_learnflag_chart.moc"
