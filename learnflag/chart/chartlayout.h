#pragma once

#include "flagcatalogue.h"

#include <QRectF>
#include <QSizeF>

#include <array>

namespace learnflag {

// The measures of a chart, in the units of the device it is drawn on
// (pixels on screen, device pixels of a page).
struct ChartMeasures {
    int columns = 1;
    qreal cellWidth = 0;     // a flag's cell: its picture and its name
    qreal pictureHeight = 0; // the area a picture is fitted into, as wide as the cell
    qreal pictureWidth = 0;  // ... and this wide, centred in the cell
    qreal nameHeight = 0;    // the name's line under the picture
    qreal nameGap = 0;       // between the picture and its name
    qreal columnGap = 0;     // between two cells side by side
    qreal rowGap = 0;        // between two rows of cells
    qreal headingHeight = 0; // a group's heading
    qreal headingGap = 0;    // between a heading and its first row
    qreal groupGap = 0;      // between a group's last row and the next heading
};

// Where everything of a chart goes: the three headings and the 32 places,
// in reading order (index k - 1 for place k).
struct ChartLayout {
    std::array<QRectF, 3> headings;
    std::array<QRectF, vexilo::FlagCount> cells;    // picture and name
    std::array<QRectF, vexilo::FlagCount> pictures; // the area each picture is fitted into
    std::array<QRectF, vexilo::FlagCount> names;
    qreal height = 0; // from the top of the first heading to the last row
    int rowCount = 0; // rows of cells, all groups together
};

// The chart's groups one under the other from origin, each a heading over
// its flags in rows of measures.columns, left to right.
ChartLayout layOutChart(const ChartMeasures& measures, QPointF origin);

// A picture of these proportions, as large as fits in area, centred.
QRectF fitPicture(QSizeF proportions, const QRectF& area);

// The number of rows the chart takes in this many columns.
int chartRows(int columns);

} // namespace learnflag
