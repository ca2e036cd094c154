#pragma once

#include <QImage>
#include <QSize>

namespace vexilo {

// The picture stretched to size without keeping its proportions, smoothly:
// how every box and the chart show a flag, which is drawn for the
// proportions of its box. Made smaller, each pixel is the mean of the area
// it covers. Qt takes such means of 32-bit pictures only, and would sample
// an indexed one (the flag pictures are): so it gets one of 32 bits.
// An empty box's null picture stays null, without Qt's warning.
inline QImage stretchPicture(const QImage& picture, QSize size) {
    if (picture.isNull())
        return QImage();
    const QImage full = picture.depth() == 32
                            ? picture
                            : picture.convertToFormat(picture.hasAlphaChannel()
                                                          ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    return full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace vexilo
