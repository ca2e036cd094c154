#pragma once

#include <QFont>
#include <QRectF>

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace learnflag {

class FlagPictures;

// What the pages of the chart, the flash cards and the test have in common.

// A font of the desktop's family at a size in points, in the device's own
// pixels, without ligatures: "fl" and "fi" stay two letters in the text
// that is searched and copied.
QFont pageFont(const QPaintDevice* device, qreal points, bool bold = false);

// The font, made smaller where the widest of the flags' names would not
// fit in width.
QFont namesFitting(QFont font, qreal width, const QPaintDevice* device);

// A millimetre in the device's pixels.
qreal millimetre(const QPaintDevice* device);

// Paints place k's picture, as large as fits in area and centred, at the
// size of its file. One that cannot be read gets an empty grey frame with
// the file's name in it, in font.
void paintPicture(QPainter& painter, const FlagPictures& pictures, int k, const QRectF& area,
                  const QFont& font);

// Pages first..last of a document, counted from 1; last 0 stands for its
// last page. A print dialog's range of pages.
struct PageRange {
    int first = 1;
    int last = 0;
};

// Paints the range's pages of a document of pageCount pages on the device,
// set up already: paintPage(painter, page, index) for each page index
// (0-based) in turn, page being the paint rectangle in the painter's
// coordinates. False when the device could not be painted on, or the
// range holds no page of the document.
bool paintPages(QPagedPaintDevice& device, int pageCount,
                const std::function<void(QPainter&, const QRectF&, int)>& paintPage,
                PageRange range = {});

} // namespace learnflag
