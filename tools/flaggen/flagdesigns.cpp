/*
 * Holds the table of flags and paints any one of them onto a canvas of fixed size. A design is an
 * outline plus a list of layers; each layer is turned into coloured paths, which are cut to the
 * part of the flag inside its dark edge and filled in turn, so later layers cover earlier ones.
 * Layers are computed in hoists and become pixels only through toCanvas, which keeps them in line
 * with the outline. Many areas are deliberately larger than the flag and rely on that cut.
 */
#include "flagdesigns.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <cmath>
#include <utility>

namespace flaggen {

QColor toQColor(Colour colour) {
    // Close to the printed colours of real flag bunting.
    switch (colour) {
    case Colour::Red:
        return QColor(0xc8, 0x10, 0x2e);
    case Colour::Yellow:
        return QColor(0xff, 0xd1, 0x00);
    case Colour::Blue:
        return QColor(0x00, 0x5e, 0xb8);
    case Colour::Green:
        return QColor(0x00, 0x96, 0x5e);
    case Colour::White:
        return QColor(0xff, 0xff, 0xff);
    case Colour::Black:
        // Black shares the final return, which also catches a value outside the enum.
        break;
    }
    return QColor(0x00, 0x00, 0x00);
}

const std::vector<FlagDesign>& flagDesigns() {
    using enum Colour;
    using enum Shape;
    // Built on the first call and kept until the program ends, so references and pointers to its
    // entries stay valid. Within an entry a Field comes first, as it would cover whatever was
    // painted before it.
    static const std::vector<FlagDesign> designs = {
        // Numeral pennants.
        {"one.bmp", Pennant, {Field{White}, Disc{0.5, 0.5, 0.5, Red}}},
        {"two.bmp", Pennant, {Field{Blue}, Disc{0.5, 0.5, 0.5, White}}},
        {"three.bmp", Pennant, {VerticalStripes{{Red, White, Blue}}}},
        {"four.bmp", Pennant, {Field{Red}, Cross{0.5, 0.25, White}}},
        {"five.bmp", Pennant, {VerticalStripes{{Yellow, Blue}}}},
        {"six.bmp", Pennant, {HorizontalStripes{{Black, White}}}},
        {"seven.bmp", Pennant, {HorizontalStripes{{Yellow, Red}}}},
        {"eight.bmp", Pennant, {Field{White}, Cross{0.5, 0.25, Red}}},
        {"nine.bmp", Pennant, {Quarters{White, Black, Red, Yellow}}},
        {"zero.bmp", Pennant, {VerticalStripes{{Yellow, Red, Yellow}}}},
        // NATO and US Navy flags and pennants.
        {"code.bmp", Pennant, {VerticalStripes{{Red, White, Red, White, Red}}}},
        {"screen.bmp", Pennant, {Field{Black}}},
        {"corpen.bmp",
         Pennant,
         {Field{Red}, Disc{0.5, 0.5, 2.0 / 3, White}, Disc{4.0 / 3, 0.5, 1.0 / 3, White}}},
        {"designation.bmp", Pennant, {VerticalStripes{{White, Blue, White}}}},
        {"division.bmp", Square, {HorizontalStripes{{Red, White, Blue, Yellow}}}},
        {"emergency.bmp", Triangle, {Checks{0.25, White, Red}}},
        {"group.bmp", SwallowTail, {Field{Blue}, Inner{1.0 / 6, White}}},
        {"formation.bmp", Pennant, {HorizontalStripes{{Red, White, Blue}}}},
        {"interrogative.bmp", Pennant, {VerticalStripes{{White, Red}}}},
        {"negative.bmp", Pennant, {Checks{0.5, Blue, Yellow}}},
        {"preparative.bmp", Pennant, {HorizontalStripes{{Yellow, Green, Yellow}}}},
        {"port.bmp", Square, {VerticalStripes{{Red, White, Red, White, Red, White, Red}}}},
        {"speed.bmp", Triangle, {Field{Red}}},
        {"squadron.bmp", Square, {Quarters{Blue, Yellow, White, Red}}},
        {"starboard.bmp", Pennant, {VerticalStripes{{Green, White, Green}}}},
        {"station.bmp", Triangle, {Field{Red}, Inner{1.0 / 6, White}}},
        {"subdivision.bmp", ShortTriangle, {Field{Blue}}},
        {"turn.bmp", Pennant, {VerticalStripes{{White, Blue, White, Blue, White, Blue}}}},
        // Substitutes.
        {"1zast.bmp", Triangle, {Field{Blue}, Inner{1.0 / 5, Yellow}}},
        {"2zast.bmp", Triangle, {VerticalStripes{{Blue, White}}}},
        {"3zast.bmp", Triangle, {HorizontalStripes{{White, Black, White}}}},
        {"4zast.bmp", Triangle, {Field{Red}, Block{0, 1.0 / 3, 1.0 / 3, 2.0 / 3, Yellow}}},
    };
    return designs;
}

namespace {

struct Piece {
    QPainterPath path;
    Colour colour;
};

// How far the top edge falls from the hoist to the fly, in hoists.
double taperInHoists(Shape shape) {
    switch (shape) {
    case Shape::Pennant:
    case Shape::SwallowTail:
        return 0.25;
    case Shape::Triangle:
    case Shape::ShortTriangle:
        // Both edges fall by half a hoist and meet on the axis, so the fly is a point.
        return 0.5;
    case Shape::Square:
        break;
    }
    return 0;
}

// Turns the layers of one flag into coloured areas on the canvas.
class LayerPainter {
public:
    explicit LayerPainter(Shape shape)
        : m_shape(shape)
        , m_length(lengthInHoists(shape)) {}

    // Corners run clockwise from the top of the hoist. With a taper of 0.5 the two fly corners of
    // the last branch fall on the same point, so it serves the triangles as well as the pennant. A
    // pennant's upper fly corner is at (8 + 328, 38 + 41) = (336, 79).
    QPainterPath outline() const {
        const double l = m_length;
        const double t = taperInHoists(m_shape);
        QPolygonF points;
        if (m_shape == Shape::Square)
            points << at(0, 0) << at(l, 0) << at(l, 1) << at(0, 1);
        else if (m_shape == Shape::SwallowTail)
            points << at(0, 0) << at(l, t) << at(2 * l / 3, 0.5) << at(l, 1 - t) << at(0, 1);
        else
            points << at(0, 0) << at(l, t) << at(l, 1 - t) << at(0, 1);
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        return path;
    }

    // The call operators are the visitor for std::visit in renderFlag: the layer's type picks the
    // overload. A type added to Layer needs an overload here, or renderFlag no longer compiles.
    std::vector<Piece> operator()(const Field& f) const {
        return {{Rect(-Over, -Over, m_length + Over, 1 + Over), f.colour}};
    }

    std::vector<Piece> operator()(const VerticalStripes& s) const {
        std::vector<Piece> pieces;
        const int n = static_cast<int>(s.colours.size());
        // Three stripes on a length of 2 are cut at -0.05, 0.667, 1.333 and 2.05. Neighbours take
        // their common edge from the same split() call, so it rounds to the same pixel. An empty
        // list gives no pieces.
        for (int i = 0; i < n; ++i)
            pieces.push_back(
                {Rect(split(i, n, m_length), -Over, split(i + 1, n, m_length), 1 + Over),
                 s.colours[i]});
        return pieces;
    }

    std::vector<Piece> operator()(const HorizontalStripes& s) const {
        std::vector<Piece> pieces;
        const int n = static_cast<int>(s.colours.size());
        for (int i = 0; i < n; ++i)
            pieces.push_back(
                {Rect(-Over, split(i, n, 1), m_length + Over, split(i + 1, n, 1)), s.colours[i]});
        return pieces;
    }

    std::vector<Piece> operator()(const Disc& d) const {
        QPainterPath path;
        // The radius is scaled by hand because only positions go through at(); a diameter of 0.5
        // gives 41 pixels. The centre is not rounded, since a curve gains nothing from whole
        // pixels.
        const double r = d.diameter / 2 * HoistPixels;
        path.addEllipse(at(d.x, d.y), r, r);
        return {{path, d.colour}};
    }

    std::vector<Piece> operator()(const Cross& c) const {
        const double half = c.width / 2;
        // The bars overlap at the crossing, which does not show as both have one colour. With x =
        // 0.5 and width = 0.25 the upright runs from 0.375 to 0.625 of a hoist, and the other bar
        // covers the same range in height.
        return {{Rect(c.x - half, -Over, c.x + half, 1 + Over), c.colour},
                {Rect(-Over, 0.5 - half, m_length + Over, 0.5 + half), c.colour}};
    }

    std::vector<Piece> operator()(const Checks& c) const {
        std::vector<Piece> pieces;
        // Rounding up covers the flag even if the cells do not divide it evenly. The small
        // subtraction keeps a quotient that lands a hair above a whole number from adding another
        // row: a cell of 0.25 on a length of 2 gives 4 rows and 8 columns.
        const int rows = static_cast<int>(std::ceil(1 / c.cell - 1e-9));
        const int columns = static_cast<int>(std::ceil(m_length / c.cell - 1e-9));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                pieces.push_back(
                    {Rect(column * c.cell, row * c.cell, (column + 1) * c.cell, (row + 1) * c.cell),
                     (row + column) % 2 == 0 ? c.first : c.second});
        return pieces;
    }

    std::vector<Piece> operator()(const Quarters& q) const {
        const double l = m_length;
        return {{Rect(-Over, -Over, l / 2, 0.5), q.topHoist},
                {Rect(l / 2, -Over, l + Over, 0.5), q.topFly},
                {Rect(-Over, 0.5, l / 2, 1 + Over), q.bottomHoist},
                {Rect(l / 2, 0.5, l + Over, 1 + Over), q.bottomFly}};
    }

    std::vector<Piece> operator()(const Inner& in) const {
        // Between the top edge lowered by the border and the bottom edge
        // raised by it; where these two lines meet, the inner shape ends in
        // a point.
        const double l = m_length;
        const double t = taperInHoists(m_shape);
        const double b = in.border;
        QPolygonF points;
        // The lowered top edge is at b + t * x / l, and solving for 0.5 gives the meeting point. A
        // triangle with t = 0.5 and b = 1/6 meets at 4/3, short of the fly at 2, so it gets three
        // corners. The swallow-tail with t = 0.25 meets at 8/3, past the fly, so its band runs on
        // beyond the fly and the cut in renderFlag shapes its end. Without taper the edges never
        // meet; l + 1 selects the second branch and avoids dividing by zero.
        const double meet = t > 0 ? (1 - 2 * b) / (2 * t) * l : l + 1;
        if (meet < l)
            points << at(0, b) << at(meet, 0.5) << at(0, 1 - b);
        else
            points << at(0, b) << at(l + Over, b + t * (l + Over) / l)
                   << at(l + Over, 1 - b - t * (l + Over) / l) << at(0, 1 - b);
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        return {{path, in.colour}};
    }

    std::vector<Piece> operator()(const Block& b) const {
        // Drawn exactly as given, without a margin: heights 1/3 to 2/3 become pixel rows 93 to
        // 147.
        return {{Rect(b.x0, b.y0, b.x1, b.y1), b.colour}};
    }

private:
    // Margin by which areas reach past the outline, so that they leave no
    // seam along it once cut to it.
    static constexpr double Over = 0.05;

    QPointF at(double x, double y) const { return toCanvas(m_shape, x, y); }

    // Edges parallel to the canvas lie on whole pixels, so stripes and
    // checks stay sharp and meet without a blended seam.
    QPainterPath Rect(double x0, double y0, double x1, double y1) const {
        const QPointF a = at(x0, y0);
        const QPointF b = at(x1, y1);
        QPainterPath path;
        // Corners are rounded, not sizes, so two areas sharing an edge in hoists share it in
        // pixels too: 1/3 of the hoist is 38 + 54.67, which becomes 93 for both.
        path.addRect(QRectF(QPointF(std::round(a.x()), std::round(a.y())),
                            QPointF(std::round(b.x()), std::round(b.y()))));
        return path;
    }

    // The i-th of n equal divisions of [0, total]; the outer ones reach past
    // the ends.
    static double split(int i, int n, double total) {
        // Tested before i == n, so a single stripe still gets both margins: its start comes from
        // here and its end from the next test.
        if (i == 0)
            return -Over;
        if (i == n)
            return total + Over;
        return total * i / n;
    }

    Shape m_shape;
    double m_length;
};

// The outline shrunk by the width of the dark edge: the part the layers show
// in.
QPainterPath insideEdge(const QPainterPath& outline) {
    QPainterPathStroker stroker;
    // A stroke is centred on its path, so half of it lies outside the flag; twice the width leaves
    // the full edge inside.
    stroker.setWidth(2 * OutlinePixels);
    // Matters at the notch of the swallow-tail, where the outer side of the join lies within the
    // flag: a miter keeps that inner corner sharp.
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(8);
    return outline.subtracted(stroker.createStroke(outline));
}

} // namespace

QImage renderFlag(const FlagDesign& design) {
    QImage image(CanvasWidth, CanvasHeight, QImage::Format_RGB32);
    image.fill(BackgroundRgb);

    const LayerPainter layers(design.shape);
    const QPainterPath outline = layers.outline();
    const QPainterPath inside = insideEdge(outline);

    // The whole flag dark first, then the layers within its edge, so that
    // the antialiased borders blend only the edge with the background
    // outside and the edge with the flag's colours inside.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(outline, QColor::fromRgb(OutlineRgb));
    for (const Layer& layer : design.layers)
        for (const Piece& piece : std::visit(layers, layer))
            painter.fillPath(piece.path.intersected(inside), toQColor(piece.colour));
    // The painter refers to the image, so painting is finished before the image is returned.
    painter.end();
    return image;
}

} // namespace flaggen
