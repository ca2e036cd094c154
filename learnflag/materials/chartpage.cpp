/*
 * Measures and paints the flag chart. printChart gives paintPages a one-page job whose callback
 * runs paintChartPage. That function measures its fonts on the target device, tries column counts
 * to find the widest picture, has layOutChart turn the measures into rectangles, and then draws
 * the title, headings, pictures and names into them.
 */
#include "chartpage.h"

#include "chartlayout.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "pagepainting.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace learnflag {

void setUpChartPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

bool printChart(QPagedPaintDevice& device, const FlagPictures& pictures) {
    return paintPages(device, 1, [&pictures](QPainter& painter, const QRectF& page, int) {
        paintChartPage(painter, page, pictures);
    });
}

void paintChartPage(QPainter& painter, const QRectF& page, const FlagPictures& pictures) {
    const QPaintDevice* device = painter.device();
    const qreal mm = millimetre(device);
    const QFont titleFont = pageFont(device, 20, true);
    const QFont headingFont = pageFont(device, 12, true);
    QFont nameFont = pageFont(device, 9);

    const QFontMetricsF title(titleFont, device);
    const qreal titleHeight = title.height();
    const qreal titleGap = 4 * mm;

    // The gaps, scaled from millimetres, and the font heights are in the same device units, so
    // they can be added up below. nameHeight comes from the 9-point font, before nameFont is
    // fitted to the cell width.
    ChartMeasures m;
    m.nameGap = 1 * mm;
    m.nameHeight = QFontMetricsF(nameFont, device).height();
    m.columnGap = 4 * mm;
    m.rowGap = 3 * mm;
    m.headingHeight = QFontMetricsF(headingFont, device).height();
    m.headingGap = 2 * mm;
    m.groupGap = 5 * mm;

    // As many columns as give the largest pictures, limited by the width
    // of the page and by its height.
    const qreal aspect = qreal(StandardPictureSize.height()) / StandardPictureSize.width();
    const qreal room = page.height() - titleHeight - titleGap;
    qreal bestWidth = 0;
    for (int columns = 2; columns <= 8; ++columns) {
        const int rows = chartRows(columns);
        // Columns have one gap fewer than their number: on a page 186 mm wide, 4 columns give (186
        // - 3 * 4) / 4 = 43.5 mm each.
        const qreal cellWidth = (page.width() - (columns - 1) * m.columnGap) / columns;
        // The height taken by everything but pictures. Row gaps lie only inside the three groups,
        // so there are three fewer than rows: 9 rows have 6.
        const qreal fixed = 3 * (m.headingHeight + m.headingGap) + 2 * m.groupGap +
                            rows * (m.nameGap + m.nameHeight) + (rows - 3) * m.rowGap;
        // The second term is the picture height left for each row, turned into a width through the
        // aspect.
        const qreal width = std::min(cellWidth, (room - fixed) / rows / aspect);
        // Strictly larger, so a tie keeps the fewer columns. cellWidth is stored apart from the
        // picture's width because names may use the whole cell even where the height limits the
        // picture.
        if (width > bestWidth) {
            bestWidth = width;
            m.columns = columns;
            m.cellWidth = cellWidth;
        }
    }
    m.pictureWidth = bestWidth;
    m.pictureHeight = bestWidth * aspect;
    const ChartLayout layout =
        layOutChart(m, QPointF(page.left(), page.top() + titleHeight + titleGap));

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf16(PageTitle));
    painter.setFont(headingFont);
    for (std::size_t g = 0; g < ChartGroups.size(); ++g)
        painter.drawText(layout.headings[g], Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf16(ChartGroups[g].heading));

    // The names in one size that fits every cell.
    nameFont = namesFitting(nameFont, m.cellWidth, device);

    // Places count from 1, the layout's entries from 0. Pen and font are set again for each name,
    // so that it does not depend on what paintPicture leaves in the painter.
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        const FlagPicture& picture = pictures.at(k);
        paintPicture(painter, pictures, k, layout.pictures[k - 1], nameFont);
        painter.setPen(Qt::black);
        painter.setFont(nameFont);
        painter.drawText(layout.names[k - 1], Qt::AlignHCenter | Qt::AlignTop,
                         picture.entry->displayName());
    }
    painter.restore();
}

} // namespace learnflag
