#pragma once

#include <QByteArray>
#include <QImage>

namespace flaggen {

// The image as a Windows bitmap of 8 bits a pixel: a colour table of the
// picture's own colours, exactly, uncompressed, with a BITMAPINFOHEADER,
// rows stored bottom-up and padded to four bytes. A flag has a few colours
// and the blends of its antialiased edges, some 150 at most; a picture of
// more than 256 colours gives an empty array.
//
// Why not 24 bits: the programs read each picture as they show it, and
// Qt's reader makes the picture of a third of the bytes several times
// faster (a byte a pixel read straight into an indexed picture) with the
// very same pixels.
QByteArray encodeBmp8(const QImage& image);

} // namespace flaggen
