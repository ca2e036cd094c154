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

// Whether stretchPicture() makes a picture of size from into one of size to
// by taking area means (made smaller, and by no more than it can weigh
// finely), rather than leaving it to Qt.
bool shrinksByArea(QSize from, QSize to);

// The same means taken straight from a 24-bit bitmap's rows (blue, green,
// red a pixel), top being the top row and stride the step to the row below
// it (negative for a bitmap stored bottom-up): the pixels stretchPicture()
// makes of the same picture decoded to RGB32, without the decoded picture
// in between. Null where shrinksByArea(from, to) does not hold.
QImage shrinkBitmapRows(const uchar* top, qsizetype stride, QSize from, QSize to);

} // namespace vexilo
