/*
 * Turns a flag's picture into a pixmap fitted to an area and sharp at the given device pixel
 * ratio.
 */
#include "flagimages.h"

#include "chartlayout.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "picturestretch.h"

#include <algorithm>
#include <cmath>

namespace learnflag {

QPixmap flagPixmap(const FlagPictures& pictures, int k, QSize area, qreal ratio) {
    if (k < 1 || k > vexilo::FlagCount || !pictures.at(k).readable())
        return QPixmap();
    const QSizeF fitted =
        fitPicture(pictures.proportions(k), QRectF(QPointF(), QSizeF(area))).size();
    // In device pixels: 220 x 154 at ratio 1.5 becomes 330 x 231, and neither side falls below 1.
    const QSize size(std::max(1, qRound(fitted.width() * ratio)),
                     std::max(1, qRound(fitted.height() * ratio)));
    QImage image = pictures.at(k).image;
    // Stretched from the original where there is one.
    if (image.size() != size) {
        const QImage original = pictures.original(k);
        image = vexilo::stretchPicture(original.isNull() ? image : original, size);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace learnflag
