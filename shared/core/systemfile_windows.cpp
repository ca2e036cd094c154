#include "systemfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vexilo {

namespace {

// The errno value closest to what Windows said.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENXIO;
    default:
        return EIO;
    }
}

} // namespace

OpenedFile openForReading(QFile& f, const QString& file) {
    OpenedFile opened;
    // Opening CON would wait for the console's input.
    if (isDeviceName(file))
        return opened;
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, so that it can be told.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error = errnoOf(GetLastError());
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return opened; // a pipe or a device
    }
    if (!GetFileInformationByHandle(handle, &information)) {
        opened.error = errnoOf(GetLastError());
        CloseHandle(handle);
        return opened;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        CloseHandle(handle);
        opened.kind = FileKind::Folder;
        return opened;
    }
    const int fd = _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        opened.error = EMFILE;
        CloseHandle(handle);
        return opened;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        opened.error = EIO;
        _close(fd);
        return opened;
    }
    opened.kind = FileKind::Regular;
    opened.size = (qint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return opened;
}

bool isDeviceName(const QString& file) {
    // The name before its first dot, without the blanks Windows drops.
    QString name = QFileInfo(QDir::fromNativeSeparators(file)).fileName();
    name = name.left(name.indexOf(QLatin1Char('.'))).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                      QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                      QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(name))
        return true;
    return name.size() == 4 &&
           (name.startsWith(QLatin1String("COM")) || name.startsWith(QLatin1String("LPT"))) &&
           name.at(3) >= QLatin1Char('1') && name.at(3) <= QLatin1Char('9');
}

bool guardStandardStreams() {
    // A program started without a console or with a stream closed has no
    // valid descriptor there: the null device takes its place.
    bool outputClosed = false;
    for (int descriptor : {1, 2}) {
        if (_get_osfhandle(descriptor) != -1 && _get_osfhandle(descriptor) != -2)
            continue;
        std::FILE* stream = descriptor == 1 ? stdout : stderr;
        if (!std::freopen("NUL", "w", stream))
            continue;
        outputClosed = outputClosed || descriptor == 1;
    }
    return outputClosed;
}

int folderWriteError(const QString& folder) {
    errno = 0;
    if (::_waccess(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()), 2) !=
        0)
        return errno ? errno : EACCES;
    return 0;
}

void prepareBinaryOutput(int descriptor) {
    // A PDF's bytes, not text whose line ends Windows would turn into CR LF.
    _setmode(descriptor, _O_BINARY);
}

std::unique_ptr<QTemporaryDir> makePrivateRuntimeFolder() {
    return nullptr; // Qt on Windows has no runtime folder to look into
}

const char* platformWithoutWindow() {
    return "windows";
}

} // namespace vexilo
