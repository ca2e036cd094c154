/*
 * Works out where the parts of a chart go, in plain numbers and without drawing. layOutChart()
 * walks the groups with one running y, and chartRows() counts rows over the same groups, so for
 * one or more columns the two agree.
 */
#include "chartlayout.h"

#include "flagpictures.h"

namespace learnflag {

int chartRows(int columns) {
    int rows = 0;
    for (const ChartGroup& group : ChartGroups)
        rows += (group.last - group.first + columns) / columns;
    return rows;
}

ChartLayout layOutChart(const ChartMeasures& m, QPointF origin) {
    ChartLayout layout;
    const int columns = qMax(1, m.columns);
    const qreal cellHeight = m.pictureHeight + m.nameGap + m.nameHeight;
    const qreal rowWidth = columns * m.cellWidth + (columns - 1) * m.columnGap;
    qreal y = origin.y();
    for (std::size_t g = 0; g < ChartGroups.size(); ++g) {
        const ChartGroup& group = ChartGroups[g];
        if (g > 0)
            y += m.groupGap;
        layout.headings[g] = QRectF(origin.x(), y, rowWidth, m.headingHeight);
        y += m.headingHeight + m.headingGap;
        for (int k = group.first; k <= group.last; ++k) {
            const int i = k - group.first;
            const int column = i % columns;
            // y moves before each row but a group's first, so the row gap falls between rows only;
            // the last row's height is added after the loop.
            if (column == 0 && i > 0)
                y += cellHeight + m.rowGap;
            if (column == 0)
                ++layout.rowCount;
            const QRectF cell(origin.x() + column * (m.cellWidth + m.columnGap), y, m.cellWidth,
                              cellHeight);
            layout.cells[k - 1] = cell;
            layout.pictures[k - 1] = QRectF(cell.left() + (m.cellWidth - m.pictureWidth) / 2,
                                            cell.top(), m.pictureWidth, m.pictureHeight);
            layout.names[k - 1] = QRectF(cell.left(), cell.top() + m.pictureHeight + m.nameGap,
                                         m.cellWidth, m.nameHeight);
        }
        y += cellHeight;
    }
    layout.height = y - origin.y();
    return layout;
}

QRectF fitPicture(QSizeF proportions, const QRectF& area) {
    // Proportions with no width or height cannot be scaled, so the whole area is taken. Otherwise
    // 345 x 241 in an area 140 x 140 becomes 140 x 97.8, with 21.1 above and below.
    if (proportions.isEmpty())
        return area;
    const QSizeF size = proportions.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace learnflag
