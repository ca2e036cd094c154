#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

#include <functional>

namespace vexilo {

// An icon of square pictures of the given sides (in pixels, smallest
// first), each made by `make` only when a pixmap first needs it: a button
// on a screen of the usual density needs only its smallest picture. It
// answers every question as the icon of all the pictures
// (QIcon::addPixmap of each) does: the same pixmap for every size, mode and
// state. Like QIcon::addFile's placeholder for a file whose picture is not
// of the size given, a picture counts at its side until it is made and at
// its own size after; one that `make` returns null gives no pixmap.
QIcon lazyIcon(const QList<int>& sides, std::function<QImage(int side)> make);

} // namespace vexilo
