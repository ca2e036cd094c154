/*
 * Lays out and paints a drawn test and its answer key. TestPages turns the millimetre sizes into
 * device pixels and works out from them how many rows a page holds and how many pages of questions
 * there are. printTest() makes one TestPages and hands paintPages() a callback that paints
 * questions or, for the last index, the key, and then the foot. testPageCount() uses the same
 * measures, so its count agrees with printTest()'s. Both read the device's page layout, so
 * setUpTestPages() has to come first.
 */
#include "testpages.h"

#include "flagcatalogue.h"
#include "flagpictures.h"
#include "materials.h"
#include "pagepainting.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace learnflag {

namespace {

// A question's cell: its number and its picture, and under the picture
// the line to write the name on, across the rest of the cell: some 78 mm,
// room for the longest name ("GROUP / FLOTILLA") in a pupil's hand.
constexpr int QuestionColumns = 2;
constexpr qreal ColumnGapMm = 10;
constexpr qreal NumberWidthMm = 10;
constexpr qreal PictureWidthMm = 27;
constexpr qreal PictureHeightMm = 19;
// From the picture's foot down to the line: the height of handwriting.
constexpr qreal WritingHeightMm = 9;
// From a line to the next row's picture: more than above it, so that each
// line is seen to belong to the flag over it.
constexpr qreal RowGapMm = 8;
// From one picture's top to the next: 19 + 9 + 8 = 36 mm.
constexpr qreal RowPitchMm = PictureHeightMm + WritingHeightMm + RowGapMm;
// The key's lines.
constexpr qreal KeyPitchMm = 8;
constexpr int KeyRowsInOneColumn = 16;

// The measures of the pages on one device.
struct TestPages {
    TestPages(const QPaintDevice* device, const QRectF& page, int count)
        : page(page)
        , mm(millimetre(device))
        , heading(pageFont(device, 16, true))
        , text(pageFont(device, 11))
        , small(pageFont(device, 8)) {
        const QFontMetricsF headingMetrics(heading, device);
        const QFontMetricsF textMetrics(text, device);
        headingHeight = headingMetrics.height();
        textHeight = textMetrics.height();
        fieldHeight = textHeight + 4 * mm;
        // The sum of the steps paintHeader() takes: heading, 4 mm, two lines of fields, the
        // instruction, then 5 mm before the first row. paintHeader() returns a position based on
        // this height and not on its own running y, so a change to one must be made in the other.
        headerHeight = headingHeight + 4 * mm + 2 * fieldHeight + textHeight + 5 * mm;
        footHeight = QFontMetricsF(small, device).height() + 3 * mm;
        const qreal pitch = RowPitchMm * mm;
        const qreal cell = (PictureHeightMm + WritingHeightMm) * mm;
        // The last row needs no gap under it, so one cell is set aside and the rest divided by the
        // pitch. With 240 mm left for questions, (240 - 28) / 36 is cut to 5, and 1 more makes 6
        // rows, which take 5 * 36 + 28 = 208 mm; a seventh would need 244.
        firstRows = int((page.height() - headerHeight - footHeight - cell) / pitch) + 1;
        rows = int((page.height() - footHeight - cell) / pitch) + 1;
        questionPages = 1;
        // With 6 rows on the first page and 7 on the others, 40 questions leave 28 after the first
        // page, then 14, then 0: three pages. A page filled exactly adds no empty one after it.
        for (int left = count - QuestionColumns * firstRows; left > 0;
             left -= QuestionColumns * rows)
            ++questionPages;
    }

    // The first question (0-based) on a page of questions, and how many
    // rows it has.
    int firstOn(int index) const {
        // With firstRows 6 and rows 7, page index 2 starts at 2 * (6 + 7) = 26, the question
        // numbered 27.
        return index == 0 ? 0 : QuestionColumns * (firstRows + (index - 1) * rows);
    }
    int rowsOn(int index) const { return index == 0 ? firstRows : rows; }

    QRectF page;
    qreal mm;
    QFont heading;
    QFont text;
    QFont small;
    qreal headingHeight = 0;
    qreal textHeight = 0;
    qreal fieldHeight = 0;
    qreal headerHeight = 0;
    qreal footHeight = 0;
    int firstRows = 1;
    int rows = 1;
    int questionPages = 1;
};

// A field: its label from left, then a line to write on up to right, at
// the baseline.
void paintField(QPainter& painter, const TestPages& p, const QString& label, qreal left,
                qreal right, qreal baseline) {
    painter.setFont(p.text);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, baseline), label);
    const qreal start =
        left + QFontMetricsF(p.text, painter.device()).horizontalAdvance(label) + 2 * p.mm;
    QPen pen(Qt::black);
    pen.setWidthF(0.25 * p.mm);
    painter.setPen(pen);
    painter.drawLine(QPointF(start, baseline + p.mm), QPointF(right, baseline + p.mm));
}

// The heading and the fields of the first page; returns where the
// questions start.
qreal paintHeader(QPainter& painter, const TestPages& p, int count) {
    const QRectF& page = p.page;
    const qreal ascent = QFontMetricsF(p.text, painter.device()).ascent();
    painter.setFont(p.heading);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), p.headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(TestHeading));
    qreal y = page.top() + p.headingHeight + 4 * p.mm;
    paintField(painter, p, QStringLiteral("Imię i nazwisko:"), page.left(), page.right(),
               y + ascent);
    y += p.fieldHeight;
    paintField(painter, p, QStringLiteral("Data:"), page.left(), page.left() + 70 * p.mm,
               y + ascent);
    // "Wynik: ____ / N" at the right.
    const QString outOf = QStringLiteral("/ %1").arg(count);
    const QFontMetricsF metrics(p.text, painter.device());
    const qreal outOfLeft = page.right() - metrics.horizontalAdvance(outOf);
    const QString score = QStringLiteral("Wynik:");
    // Worked out from the right edge: the total, 2 mm, a line of 18 mm, 2 mm, the label. The 2 mm
    // after the label is the gap paintField() leaves there, so the two must stay equal for the
    // line to keep its 18 mm.
    const qreal scoreLeft =
        outOfLeft - 2 * p.mm - 18 * p.mm - 2 * p.mm - metrics.horizontalAdvance(score);
    paintField(painter, p, score, scoreLeft, outOfLeft - 2 * p.mm, y + ascent);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(outOfLeft, y + ascent), outOf);
    y += p.fieldHeight;
    painter.drawText(QPointF(page.left(), y + ascent),
                     QStringLiteral("Napisz na linii pod każdą flagą jej nazwę."));
    return page.top() + p.headerHeight;
}

// The row counts in TestPages keep this strip free at the bottom of the question pages, so that no
// writing line runs into the variant.
void paintFoot(QPainter& painter, const TestPages& p, const DrawnTest& test) {
    painter.setFont(p.small);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(
        QRectF(p.page.left(), p.page.bottom() - p.footHeight, p.page.width(), p.footHeight),
        Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Wariant %1").arg(test.variant));
}

void paintQuestions(QPainter& painter, const TestPages& p, const FlagPictures& pictures,
                    const DrawnTest& test, int index) {
    const QRectF& page = p.page;
    const qreal top = index == 0 ? paintHeader(painter, p, int(test.places.size())) : page.top();
    // On a page 186 mm wide: (186 - 10) / 2 = 88 mm.
    const qreal columnWidth =
        (page.width() - (QuestionColumns - 1) * ColumnGapMm * p.mm) / QuestionColumns;
    const qreal pictureHeight = PictureHeightMm * p.mm;
    const int first = p.firstOn(index);
    const int last = std::min(int(test.places.size()), first + QuestionColumns * p.rowsOn(index));
    QPen line(Qt::black);
    line.setWidthF(0.25 * p.mm);
    for (int i = first; i < last; ++i) {
        // Questions run across, then down: with first 12, i = 15 gives row 1 and column 1, the
        // right cell of the second row, numbered 16.
        const int row = (i - first) / QuestionColumns;
        const int column = (i - first) % QuestionColumns;
        const qreal left = page.left() + column * (columnWidth + ColumnGapMm * p.mm);
        const qreal y = top + row * RowPitchMm * p.mm;
        painter.setFont(p.text);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, y, NumberWidthMm * p.mm - 3 * p.mm, pictureHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1.").arg(i + 1));
        const QRectF picture(left + NumberWidthMm * p.mm, y, PictureWidthMm * p.mm, pictureHeight);
        paintPicture(painter, pictures, test.places[i], picture, p.small);
        painter.setPen(line);
        // Measured from the picture's area and not from the flag fitted into it, so the lines of
        // one row stay level whatever the flags' proportions.
        const qreal lineY = picture.bottom() + WritingHeightMm * p.mm;
        painter.drawLine(QPointF(picture.left(), lineY), QPointF(left + columnWidth, lineY));
    }
}

void paintKey(QPainter& painter, const TestPages& p, const FlagPictures& pictures,
              const DrawnTest& test) {
    const QRectF& page = p.page;
    painter.setFont(p.heading);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), p.headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(KeyHeading));
    const qreal ascent = QFontMetricsF(p.text, painter.device()).ascent();
    painter.setFont(p.text);
    qreal y = page.top() + p.headingHeight + 3 * p.mm;
    painter.drawText(QPointF(page.left(), y + ascent), testSummary(test));
    y += p.textHeight + p.mm;
    // Under it, small, the command line that makes this test again, in the
    // desktop's fixed-width font, where "--" reads as two dashes; smaller
    // still where the longest variants would not fit, since a command cut
    // short cannot be typed.
    const QString line = remakeCommand(test, testFileName(test.variant));
    QFont command = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    command.setPointSizeF(8);
    command.setStyleStrategy(QFont::PreferNoShaping);
    command = QFont(command, painter.device());
    const qreal wide = QFontMetricsF(command, painter.device()).horizontalAdvance(line);
    // The width shrinks about in step with the point size: a line of 200 mm on a page of 186 mm
    // goes from 8 to 8 * 186 / 200 = 7.44 points.
    if (wide > page.width())
        command.setPointSizeF(command.pointSizeF() * page.width() / wide);
    painter.setFont(command);
    painter.setPen(QColor(90, 90, 90));
    // Measured again, as the font may have shrunk since the width was taken; the answers start
    // below by this height.
    const QFontMetricsF commandMetrics(command, painter.device());
    painter.drawText(QPointF(page.left(), y + commandMetrics.ascent()), line);
    y += commandMetrics.height() + 6 * p.mm;
    painter.setFont(p.text);
    painter.setPen(Qt::black);

    const int count = int(test.places.size());
    // An odd count puts the extra answer on the left: 17 gives 9 rows, so 9 on the left and 8 on
    // the right. A count of 0 gives 0 rows, but then the loop that divides by rows does not run.
    const int rows = count <= KeyRowsInOneColumn ? count : (count + 1) / 2;
    const qreal columnWidth = page.width() / 2;
    for (int i = 0; i < count; ++i) {
        // Answers run down, then across, unlike the questions: with 9 rows, i = 9 starts the
        // second column at row 0.
        const qreal left = page.left() + (i / rows) * columnWidth;
        const qreal baseline = y + (i % rows) * KeyPitchMm * p.mm + ascent;
        const QString number = QStringLiteral("%1.").arg(i + 1);
        const qreal numberRight = left + NumberWidthMm * p.mm;
        // Numbers end at a common edge, so that 9. and 10. line up at their dots.
        painter.drawText(
            QPointF(numberRight - QFontMetricsF(p.text, painter.device()).horizontalAdvance(number),
                    baseline),
            number);
        painter.drawText(QPointF(numberRight + 3 * p.mm, baseline),
                         pictures.at(test.places[i]).entry->displayName());
    }
}

} // namespace

QString testTitle(const DrawnTest& test) {
    return QStringLiteral("Vexilo – sprawdzian, wariant %1").arg(test.variant);
}

void setUpTestPages(QPagedPaintDevice& device) {
    // Of the sheet's 210 by 297 mm these margins leave 186 by 273 mm to paint on.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

namespace {

// The pages' measures depend on the device; the page count on them.
TestPages measuresOn(const QPagedPaintDevice& device, const DrawnTest& test) {
    // Worked out as paintPages() does it, with the origin at the corner of the paintable area;
    // were the two to differ, the rows would be counted for another page than the one painted.
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    return TestPages(&device, QRectF(QPointF(0, 0), paintRect.size()), int(test.places.size()));
}

} // namespace

int testPageCount(const QPagedPaintDevice& device, const DrawnTest& test) {
    return measuresOn(device, test).questionPages + 1;
}

bool printTest(QPagedPaintDevice& device, const FlagPictures& pictures, const DrawnTest& test,
               PageRange range) {
    const TestPages measures = measuresOn(device, test);
    // The rectangle paintPages() passes is ignored, since measures.page holds the same one. With 3
    // pages of questions, indexes 0 to 2 show questions and 3 the key; a range only picks among
    // these, so a page printed alone keeps its question numbers.
    return paintPages(
        device, measures.questionPages + 1,
        [&](QPainter& painter, const QRectF&, int index) {
            painter.setRenderHint(QPainter::Antialiasing);
            if (index < measures.questionPages)
                paintQuestions(painter, measures, pictures, test, index);
            else
                paintKey(painter, measures, pictures, test);
            paintFoot(painter, measures, test);
        },
        range);
}

} // namespace learnflag
