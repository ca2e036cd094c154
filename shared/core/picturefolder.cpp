/*
 * Turns the catalogue's DOS-style picture names into file paths under one data folder, set when
 * the object is made.
 */
#include "picturefolder.h"

#include "flagcatalogue.h"

#include <QCoreApplication>
#include <QDir>

namespace vexilo {

PictureFolder::PictureFolder(QString dataFolder)
    : m_dataFolder(QDir::cleanPath(dataFolder)) {}

PictureFolder PictureFolder::forProgram() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return PictureFolder(bin.absoluteFilePath(QStringLiteral(VEXILO_DATA_FROM_BIN)));
}

QString PictureFolder::fileFor(const QString& picturePath) const {
    const bool onDriveC = picturePath.startsWith(QLatin1String("c:"), Qt::CaseInsensitive);
    // Dropping two characters leaves the leading backslash as the separator: with data folder
    // /a/b, c:\nato!\one.bmp gives /a/b/nato!/one.bmp. A name without the drive only has its
    // backslashes changed.
    QString rest = onDriveC ? picturePath.mid(2) : picturePath;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return onDriveC ? m_dataFolder + rest : rest;
}

QString PictureFolder::pictureFolder() const {
    return fileFor(QString::fromUtf16(CataloguePictureFolder));
}

QString PictureFolder::shownPictureFolder() const {
    return QDir::toNativeSeparators(pictureFolder());
}

} // namespace vexilo
