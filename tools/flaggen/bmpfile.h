#pragma once

#include <QByteArray>
#include <QImage>

namespace flaggen {

// The image as a Windows bitmap: 24 bits a pixel, uncompressed, with a
// BITMAPINFOHEADER, rows stored bottom-up and padded to four bytes.
QByteArray encodeBmp24(const QImage& image);

} // namespace flaggen
