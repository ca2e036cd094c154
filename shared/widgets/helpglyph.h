#pragma once

#include <QIcon>

namespace vexilo {

// The glyph of a help button: a round blue badge with a white question
// mark, drawn in code so that it looks the same on every desktop and under
// every style: an icon of 16 x 16 logical pixels, with images for screens
// of 1x, 1.25x, 1.5x, 2x and 3x. The marks of the question mark are laid
// on whole pixels at 16 pixels and at each whole multiple of that, so that
// the glyph is sharp at the button's icon size on screens of 1x, 2x and 3x.
QIcon helpGlyph();

} // namespace vexilo
