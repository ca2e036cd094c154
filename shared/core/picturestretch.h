#pragma once

#include <QImage>
#include <QSize>

namespace vexilo {

// The picture stretched to size without keeping its proportions, smoothly.
// Made smaller, each pixel is the mean of the part of the picture that it
// covers, the pixels on its edges counting with the share of them that it
// covers (a picture of one colour keeps its colour exactly); made larger in
// either direction, it is interpolated as QImage::scaled does.
QImage stretchPicture(const QImage& picture, QSize size);

} // namespace vexilo
