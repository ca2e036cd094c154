#pragma once

#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace learnflag {

class FlagPictures;

// The chart on paper, for the printer and for PDF alike: one page with the
// title, the three groups under their headings and every picture with its
// name under it as text, the pictures as large as the page allows. A place
// whose picture could not be read gets an empty frame with the file's name.

// The page title.
inline constexpr char16_t PageTitle[] = u"Vexilo – tablica flag";

// Sets the device up for the chart: A4, portrait, margins of 12 mm.
void setUpChartPage(QPagedPaintDevice& device);

// Paints the chart on one page of the device. False when the device could
// not be painted on.
bool printChart(QPagedPaintDevice& device, const FlagPictures& pictures);

// Paints the chart into page, a rectangle in the painter's coordinates.
void paintChartPage(QPainter& painter, const QRectF& page, const FlagPictures& pictures);

} // namespace learnflag
