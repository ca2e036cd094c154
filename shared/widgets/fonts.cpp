/*
 * Builds fonts under the designs' family names and sizes them in pixels, so text keeps its height
 * at any screen DPI; Qt uses a substitute only where the named family is missing.
 */
#include "fonts.h"

namespace vexilo {

void installFontSubstitutes() {
    QFont::insertSubstitution(QString::fromUtf16(SansSerif), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QString::fromUtf16(ComicSans), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QString::fromUtf16(Bookman), QStringLiteral("URW Bookman"));
}

QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont windowFont() {
    return pixelFont(QString::fromUtf16(SansSerif), PixelsFor8pt);
}

} // namespace vexilo
