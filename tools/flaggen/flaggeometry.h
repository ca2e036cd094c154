#pragma once

// Where a flag lies on its picture. Every picture has the same canvas and
// every flag the same hoist, so the flags keep their relative sizes when the
// programs stretch the pictures into their boxes. Shared by the drawing and
// the tests that sample the pictures.

#include <QPointF>

namespace flaggen {

// The five outlines (x from the hoist towards the fly, y from the top):
//   Pennant        (0,0) (L,H/4) (L,3H/4) (0,H)          L = 2H
//   Triangle       (0,0) (L,H/2) (0,H)                    L = 2H
//   SwallowTail    (0,0) (L,H/4) (2L/3,H/2) (L,3H/4) (0,H) L = 2H
//   ShortTriangle  (0,0) (L,H/2) (0,H)                    L = H
//   Square         (0,0) (L,0) (L,H) (0,H)                L = H
enum class Shape { Pennant, Triangle, SwallowTail, ShortTriangle, Square };

// The largest picture box of the programs is 345 x 241, so a picture shows
// there pixel for pixel.
inline constexpr int CanvasWidth = 345;
inline constexpr int CanvasHeight = 241;

// The hoist in pixels, the same for every flag: a flag twice as long as its
// hoist fills the width but for a narrow margin.
inline constexpr int HoistPixels = 164;
inline constexpr int TopPixels = (CanvasHeight - HoistPixels) / 2;

constexpr int lengthInHoists(Shape shape) {
    switch (shape) {
    case Shape::Pennant:
    case Shape::Triangle:
    case Shape::SwallowTail:
        return 2;
    case Shape::ShortTriangle:
    case Shape::Square:
        break;
    }
    return 1;
}

constexpr int lengthPixels(Shape shape) {
    return lengthInHoists(shape) * HoistPixels;
}

// Each flag is centred across the canvas.
constexpr int leftPixels(Shape shape) {
    return (CanvasWidth - lengthPixels(shape)) / 2;
}

// A point given in hoists from the top of the hoist (x towards the fly, y
// downwards), as a position on the canvas.
inline QPointF toCanvas(Shape shape, double x, double y) {
    return {leftPixels(shape) + x * HoistPixels, TopPixels + y * HoistPixels};
}

} // namespace flaggen
