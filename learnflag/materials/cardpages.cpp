/*
 * Paints the flash cards on A4 sheets, pictures on pages of even index and names on those of odd
 * index, for printing on both sides. One function sets the paper up; the other hands paintPages a
 * painter for a single page, which finds the flags that belong there by its index.
 */
#include "cardpages.h"

#include "flagcatalogue.h"
#include "flagpictures.h"
#include "materials.h"
#include "pagepainting.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace learnflag {

namespace {

// Around a card's picture, and its name.
constexpr qreal CardPaddingMm = 8;
// The strip under the cards with the hint on printing them.
constexpr qreal HintHeightMm = 7;

// The inner lines are taken from cardRect, so they follow the same grid as the cards. The loops
// start at 1 because the frame already draws the outer edges.
void paintCutLines(QPainter& painter, const QRectF& area, qreal mm) {
    QPen pen(QColor(150, 150, 150));
    pen.setWidthF(0.2 * mm);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    for (int column = 1; column < CardColumns; ++column) {
        const qreal x = cardRect(area, 0, column).left();
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int row = 1; row < CardRows; ++row) {
        const qreal y = cardRect(area, row, 0).top();
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
}

} // namespace

void setUpCardPages(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    // Only a printer has a duplex setting; for other devices, such as a PDF writer, the cast gives
    // null and the step is skipped.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setDuplex(QPrinter::DuplexLongSide);
}

bool printCards(QPagedPaintDevice& device, const FlagPictures& pictures, PageRange range) {
    return paintPages(
        device, CardPageCount,
        [&pictures](QPainter& painter, const QRectF& page, int index) {
            const QPaintDevice* device = painter.device();
            const qreal mm = millimetre(device);
            const qreal padding = CardPaddingMm * mm;
            // The hint's strip is cut off on name pages too, though they show no hint: both sides
            // need the same grid for a name to fall behind its flag.
            const QRectF area = page.adjusted(0, 0, 0, -HintHeightMm * mm);
            painter.setRenderHint(QPainter::Antialiasing);
            paintCutLines(painter, area, mm);

            const bool names = index % 2 == 1;
            QFont nameFont = pageFont(device, 22, true);
            // One font is fitted to the width inside the padding and used for all the names, so
            // they share one size.
            nameFont = namesFitting(nameFont, cardRect(area, 0, 0).width() - 2 * padding, device);
            // Each page goes through all the flags and skips those placed elsewhere, so it can be
            // painted without the pages before it.
            for (int k = 1; k <= vexilo::FlagCount; ++k) {
                const CardPlace place = names ? cardNamePlace(k) : cardPicturePlace(k);
                if (place.page != index)
                    continue;
                // The padding comes off every side: a card 90 mm wide leaves 74 mm for its
                // content.
                const QRectF card = cardRect(area, place.row, place.column)
                                        .adjusted(padding, padding, -padding, -padding);
                if (names) {
                    painter.setPen(Qt::black);
                    painter.setFont(nameFont);
                    painter.drawText(card, Qt::AlignCenter, pictures.at(k).entry->displayName());
                } else {
                    paintPicture(painter, pictures, k, card, pageFont(device, 9));
                }
            }
            if (!names) {
                painter.setPen(QColor(110, 110, 110));
                painter.setFont(pageFont(device, 7.5));
                painter.drawText(
                    QRectF(page.left(), area.bottom(), page.width(), page.bottom() - area.bottom()),
                    Qt::AlignCenter,
                    QStringLiteral("Wydrukuj dwustronnie, odwracając kartkę wzdłuż "
                                   "dłuższej krawędzi, i potnij wzdłuż szarych linii: "
                                   "na odwrocie każdej flagi będzie jej nazwa."));
            }
        },
        range);
}

} // namespace learnflag
