#include "pagepainting.h"

#include "chartlayout.h"
#include "flagcatalogue.h"
#include "flagpictures.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace learnflag {

QFont pageFont(const QPaintDevice* device, qreal points, bool bold) {
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Point sizes turn into the device's own pixels.
    return QFont(font, device);
}

QFont namesFitting(QFont font, qreal width, const QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (const vexilo::FlagEntry& entry : vexilo::FlagCatalogue)
        widest = std::max(widest, metrics.horizontalAdvance(entry.displayName()));
    if (widest > width)
        font.setPointSizeF(font.pointSizeF() * width / widest);
    return font;
}

qreal millimetre(const QPaintDevice* device) {
    return device->logicalDpiY() / 25.4;
}

namespace {

// A picture smaller than its place at 300 dots an inch, stretched smoothly
// to that: the page's edges are then as smooth as the printer draws them,
// not the steps of the picture's pixels.
QImage upTo300Dpi(const QImage& image, QSizeF place, const QPaintDevice* device) {
    const QSize wanted = (place * qMin(1.0, 300.0 / device->logicalDpiX())).toSize();
    if (image.width() >= wanted.width())
        return image;
    return image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void paintPicture(QPainter& painter, const FlagPictures& pictures, int k, const QRectF& area,
                  const QFont& font) {
    const FlagPicture& picture = pictures.at(k);
    // At the size of its file; as shown on screen if it cannot be read
    // again.
    QImage image = picture.readable() ? pictures.original(k) : QImage();
    if (image.isNull())
        image = picture.image;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Flat colours and sharp edges: no JPEG, whose blotches would show
    // round every edge.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    if (!image.isNull()) {
        const QRectF place = fitPicture(picture.size, area);
        painter.drawImage(place, upTo300Dpi(image, place.size(), painter.device()));
    } else {
        const QRectF empty = fitPicture(StandardPictureSize, area);
        QPen frame(Qt::gray);
        frame.setWidthF(0.3 * millimetre(painter.device()));
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(empty);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(empty, Qt::AlignCenter, picture.fileName());
    }
    painter.restore();
}

bool paintPages(QPagedPaintDevice& device, int pageCount,
                const std::function<void(QPainter&, const QRectF&, int)>& paintPage,
                PageRange range) {
    const int first = std::max(range.first, 1) - 1;
    const int last = range.last > 0 ? std::min(range.last, pageCount) - 1 : pageCount - 1;
    QPainter painter;
    if (first > last || !painter.begin(&device))
        return false;
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF page(QPointF(0, 0), paintRect.size());
    for (int index = first; index <= last; ++index) {
        if (index > first && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        paintPage(painter, page, index);
        painter.restore();
    }
    return painter.end();
}

} // namespace learnflag
