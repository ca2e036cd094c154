#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <stdexcept>

namespace vexilo {

// A picture that could not be loaded. The message names the file and says
// what was wrong with it.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Reads a picture file from disk, every time afresh. The kind of picture is
// chosen by the file's extension alone; ".bmp" (Windows bitmap) is the only
// kind there is. Throws PictureError when the file is missing, cannot be
// read or is not a valid bitmap.
QImage loadPictureFile(const QString& file);

// The same checks and decoding for a bitmap already in memory; file only
// names it in messages.
QImage decodeBitmap(const QByteArray& data, const QString& file);

// Reads a picture file afresh and stretches it to size (stretchPicture()):
// what a picture box keeps. Throws PictureError as loadPictureFile does.
QImage loadStretchedPicture(const QString& file, QSize size);
// The same, to the size that sizeFor gives for the picture's own size,
// which ownSize, if given, receives.
QImage loadStretchedPicture(const QString& file, const std::function<QSize(QSize)>& sizeFor,
                            QSize* ownSize = nullptr);

} // namespace vexilo
