#include "systemerror.h"
#include "systemfile.h"
#include "wholefile.h"
#include "wholefile_system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

// The whole files on Windows: a device's name refused before anything is
// opened, the file opened and asked what it is (systemfile.h); a link is a
// shortcut or a junction there, judged by what it points to.
namespace vexilo {

namespace {

QString kindOf(const QString& file, FileKind kind) {
    if (isDeviceName(file))
        return QStringLiteral("urządzenie");
    return kind == FileKind::Folder ? QStringLiteral("folder") : QStringLiteral("plik specjalny");
}

} // namespace

QString nonRegularKind(const QString& file, Links) {
    if (isDeviceName(file))
        return kindOf(file, FileKind::Other);
    const QFileInfo info(file);
    if (!info.exists() || info.isFile())
        return {};
    return kindOf(file, info.isDir() ? FileKind::Folder : FileKind::Other);
}

WholeFile readWholeFile(const QString& file, qint64 maxSize, Links) {
    WholeFile result;
    if (isDeviceName(file)) {
        result.status = WholeFile::Status::NotRegular;
        result.reason = notRegular(kindOf(file, FileKind::Other));
        return result;
    }
    QFile f;
    const OpenedFile opened = openForReading(f, file);
    if (opened.error == ENOENT || opened.error == ENOTDIR) {
        result.status = WholeFile::Status::Missing;
        result.reason = systemErrorText(ENOENT);
        return result;
    }
    if (opened.error != 0) {
        result.status = WholeFile::Status::Failed;
        result.reason = systemErrorText(opened.error);
        return result;
    }
    if (opened.kind != FileKind::Regular) {
        result.status = WholeFile::Status::NotRegular;
        result.reason = notRegular(kindOf(file, opened.kind));
        return result;
    }
    // Up to one byte past the bound: a file that grew meanwhile is too
    // large as well.
    if (opened.size > maxSize || (result.data = f.read(maxSize + 1)).size() > maxSize) {
        result.status = WholeFile::Status::TooLarge;
        result.reason = QStringLiteral("plik jest za duży (więcej niż %1 bajtów)").arg(maxSize);
        result.data.clear();
        return result;
    }
    if (f.error() != QFileDevice::NoError) {
        result.status = WholeFile::Status::Failed;
        result.reason = systemErrorText(EIO);
        result.data.clear();
    }
    return result;
}

QString refusedInPlace(const QString& file, Links links) {
    if (isDeviceName(file))
        return deviceNameText();
    const QFileInfo existing(file);
    if (!existing.exists())
        return {};
    if (existing.isDir())
        return systemErrorText(EISDIR);
    if (links == Links::Refuse && !existing.isFile())
        return notRegular(kindOf(file, FileKind::Other));
    if (!existing.isWritable())
        return systemErrorText(EACCES);
    return {};
}

} // namespace vexilo
