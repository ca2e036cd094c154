#include "wholefile.h"

#include "systemerror.h"
#include "wholefile_system.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace vexilo {

namespace {

// The reason a file operation failed: the system's, in Polish, while errno
// still holds it.
QString failure(int error) {
    return error != 0 ? systemErrorText(error) : QStringLiteral("błąd zapisu");
}

} // namespace

QString notRegular(const QString& kind) {
    return QStringLiteral("to nie jest zwykły plik, tylko %1").arg(kind);
}

QString writeWholeFile(const QString& file, const QByteArray& data, Links links) {
    const QString refused = refusedInPlace(file, links);
    if (!refused.isEmpty())
        return refused;
    // Unbuffered, so that a failed write leaves the system's reason in
    // errno; on a failure what was written aside is removed before the
    // reason is returned, so the space it took is free again before anyone
    // is told.
    QSaveFile out(file);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(errno);
    errno = 0;
    if (out.write(data) != data.size()) {
        const int error = errno;
        out.cancelWriting();
        return failure(error);
    }
    errno = 0;
    if (!out.commit())
        return failure(errno);
    return {};
}

QString terminalSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\\':
            safe += QStringLiteral("\\\\");
            continue;
        case U'\n':
            safe += QStringLiteral("\\n");
            continue;
        case U'\t':
            safe += QStringLiteral("\\t");
            continue;
        case U'\r':
            safe += QStringLiteral("\\r");
            continue;
        case 0x1b:
            safe += QStringLiteral("\\e");
            continue;
        default:
            break;
        }
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        // The characters that turn the direction of the text round, and
        // the ones that do not show: a name could hide behind them.
        const bool hiding = (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) ||
                            (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
        if (c < 0x80 && control)
            safe += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else if (control || hiding || (c >= 0xd800 && c <= 0xdfff))
            safe += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else if (QChar::requiresSurrogates(c))
            safe += QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
        else
            safe += QChar(char16_t(c));
    }
    return safe;
}

} // namespace vexilo
