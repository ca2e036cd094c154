#pragma once

// The 32 flags, each described by its outline and a few layers painted one
// over the other. Lengths are in hoists (H) unless a field says otherwise;
// x runs from the hoist towards the fly, y from the top edge down.

#include "flaggeometry.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <variant>
#include <vector>

namespace flaggen {

enum class Colour { Red, Yellow, Blue, Green, White, Black };

QColor toQColor(Colour colour);

// Colours of the picture around and along the flag.
inline constexpr QRgb BackgroundRgb = 0xffdcdcdc;
inline constexpr QRgb OutlineRgb = 0xff202020;
// Width of the dark edge, drawn just inside the outline.
inline constexpr double OutlinePixels = 2.0;

// The whole flag in one colour.
struct Field {
    Colour colour;
};

// Bands of equal width across the length, from the hoist to the fly.
struct VerticalStripes {
    std::vector<Colour> colours;
};

// Bands of equal height, from the top down.
struct HorizontalStripes {
    std::vector<Colour> colours;
};

struct Disc {
    double x;
    double y;
    double diameter;
    Colour colour;
};

// An upright bar centred at x and a bar along the axis, both `width` wide.
struct Cross {
    double x;
    double width;
    Colour colour;
};

// A chessboard of square cells laid from the top of the hoist; `first` is
// the colour of the cell in that corner.
struct Checks {
    double cell;
    Colour first;
    Colour second;
};

// Quartered at half the length and half the hoist.
struct Quarters {
    Colour topHoist;
    Colour topFly;
    Colour bottomHoist;
    Colour bottomFly;
};

// The shape again, inside, leaving a border of even height `border` along
// the top and bottom edges and none on the hoist: the inner triangle of the
// 1st substitute, the white band of the swallow-tail.
struct Inner {
    double border;
    Colour colour;
};

// A rectangle from (x0, y0) to (x1, y1).
struct Block {
    double x0;
    double y0;
    double x1;
    double y1;
    Colour colour;
};

using Layer = std::variant<Field, VerticalStripes, HorizontalStripes, Disc, Cross, Checks, Quarters,
                           Inner, Block>;

struct FlagDesign {
    QString file; // the picture's file name, e.g. "one.bmp"
    Shape shape;
    std::vector<Layer> layers; // painted in this order
};

// All 32 flags.
const std::vector<FlagDesign>& flagDesigns();

// The flag on the common canvas, on the background and with its outline.
QImage renderFlag(const FlagDesign& design);

} // namespace flaggen
