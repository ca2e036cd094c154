#include "helpglyph.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vexilo {

namespace {

// The design, on a grid of 16 x 16 units.
constexpr qreal Grid = 16;
const QColor Rim(11, 74, 158);
const QColor Top(74, 146, 232);
const QColor Bottom(24, 96, 196);
const QColor Mark(Qt::white);

} // namespace

QImage HelpGlyphImage(int pixels) {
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

    // The question mark, in strokes two units wide: a hook round (8, 6)
    // whose top, left and right edges lie on whole units, bending into a
    // stem on x = 7..9 down to y = 10; and a dot on 7..9 x 12..14.
    QPainterPath hook;
    const QRectF bend(8 - 3, 6 - 3, 6, 6);
    hook.arcMoveTo(bend, 160);
    hook.arcTo(bend, 160, -200);
    hook.quadTo(QPointF(8, 8.2), QPointF(8, 9));
    hook.lineTo(8, 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Mark, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Mark);
    painter.drawRect(QRectF(7, 12, 2, 2));
    return image;
}

QIcon HelpGlyph() {
    QIcon icon;
    for (const int pixels : {16, 20, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(HelpGlyphImage(pixels)));
    return icon;
}

} // namespace vexilo
