#pragma once

#include <QString>

namespace vexilo {

// A number with its noun in the Polish form for it: `one` after 1, `few`
// after 2-4, 22-24, 32-34 ... (but not 12-14), `many` otherwise: "1 flaga",
// "4 flagi", "10 flag", "22 flagi". The words are UTF-8.
inline QString counted(qsizetype n, const char* one, const char* few, const char* many) {
    const qsizetype tens = n % 100;
    const char* word = n == 1                                                   ? one
                       : n % 10 >= 2 && n % 10 <= 4 && (tens < 12 || tens > 14) ? few
                                                                                : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

} // namespace vexilo
