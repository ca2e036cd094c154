/*
 * Maps an errno value to a short Polish phrase through a single switch, with the number itself as
 * the fallback. Nothing here reads errno or keeps state, so a caller has to save the code before
 * another call overwrites it. The phrases have no capital or full stop, which lets them follow
 * other words in a message.
 */
#include "systemerror.h"

#include <cerrno>

namespace vexilo {

QString systemErrorText(int code) {
    switch (code) {
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR:
        return QStringLiteral("to jest folder, nie plik");
    // Codes that call for the same words share a phrase. Each label needs its own value: two names
    // with one number on some system would not compile there.
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EROFS:
        return QStringLiteral("system plików jest tylko do odczytu");
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
#ifdef EDQUOT // Windows has no quotas of this kind
    case EDQUOT:
        return QStringLiteral("przekroczony przydział miejsca na dysku");
#endif
    case EFBIG:
        return QStringLiteral("plik jest za duży");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku jest za długa");
    case ELOOP:
        return QStringLiteral("za dużo dowiązań symbolicznych w ścieżce");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwarto za dużo plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest zajęty");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case EXDEV:
        return QStringLiteral("pliku nie można przenieść na inny dysk");
    case EPIPE:
        return QStringLiteral("odbiorca zamknął potok");
    case EBADF:
        return QStringLiteral("wyjście jest zamknięte");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("brak urządzenia");
    // Zero lands here too and would read as error number 0, so writeWholeFile's helper tests for
    // it before calling.
    default:
        return QStringLiteral("błąd systemu nr %1").arg(code);
    }
}

QString deviceNameText() {
    return QStringLiteral("Windows zastrzega tę nazwę dla urządzenia");
}

} // namespace vexilo
