#pragma once

#include <QFont>
#include <QString>

namespace vexilo {

// Font sizes of the designs, given as character heights in pixels
// (8 pt at 96 dpi is 11 px).
enum FontPixelSize : int {
    PixelsFor8pt = 11,
    PixelsFor10pt = 13,
    PixelsFor12pt = 16,
    PixelsFor14pt = 19,
    PixelsFor17pt = 23
};

// The font families of the designs; installFontSubstitutes() gives each a
// substitute that is installed here: Liberation Sans, Comic Neue and URW
// Bookman.
inline constexpr char16_t SansSerif[] = u"MS Sans Serif";
inline constexpr char16_t ComicSans[] = u"Comic Sans MS";
inline constexpr char16_t Bookman[] = u"Bookman Old Style";

void installFontSubstitutes();

// A regular (or bold) font of the family at a character height in pixels.
QFont pixelFont(const QString& family, int pixels, bool bold = false);
// The window font of every window: "MS Sans Serif", 11 px.
QFont windowFont();

} // namespace vexilo
