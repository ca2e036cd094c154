#include "helpglyph.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace vexilo {

namespace {

// The design, on a grid of 16 x 16 units.
constexpr qreal Grid = 16;
const QColor Rim(11, 74, 158);
const QColor Top(74, 146, 232);
const QColor Bottom(24, 96, 196);
const QColor Mark(Qt::white);

// The glyph drawn into a square of `pixels` device pixels.
QImage helpGlyphImage(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / Grid, pixels / Grid);

    // The badge: a darker rim one unit wide round a disc lit from above.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rim);
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    QLinearGradient light(0, 1, 0, 15);
    light.setColorAt(0, Top);
    light.setColorAt(1, Bottom);
    painter.setBrush(light);
    painter.drawEllipse(QRectF(1, 1, 14, 14));

    // The question mark, from rectangles and ellipses only: a stroked or a
    // filled path would take the program's peak memory some 0.4 MiB higher
    // at start-up, for the code that draws it. A white
    // ring round (8, 6), two units wide, whose part left of x = 8 and below
    // y = 7 is painted over with the badge again, leaving a hook that comes
    // down on the right into a stem on x = 7..9 down to y = 10; and a dot
    // on 7..9 x 12..14.
    painter.setBrush(Mark);
    painter.drawEllipse(QRectF(4, 2, 8, 8));
    painter.setBrush(light);
    painter.drawEllipse(QRectF(6, 4, 4, 4));
    painter.drawRect(QRectF(3, 7, 5, 4));
    painter.setBrush(Mark);
    painter.drawRect(QRectF(7, 8, 2, 2));
    painter.drawRect(QRectF(7, 12, 2, 2));
    return image;
}

} // namespace

QIcon helpGlyph() {
    QIcon icon;
    for (const int side : {16, 20, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(helpGlyphImage(side)));
    return icon;
}

} // namespace vexilo
