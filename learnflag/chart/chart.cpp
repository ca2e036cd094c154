/*
 * Draws the flags as a chart of cells, each with a picture, a name and, when levels are set, a
 * level mark, and lets keys and mouse select a flag and reveal or conceal its name. A change of
 * width, font, zoom or of whether levels show ends in relayout(), which turns measuresFor() into
 * m_layout; painting, hit tests and arrow keys all read their rectangles from there. The size
 * hints take fresh measures and leave m_layout alone. Places count from 1, with 0 for none, while
 * the lists and the accessible children count from 0. Pictures are stretched only when painting or
 * shownPicture() needs them at a new size.
 */
#include "chart.h"

#include "chartaccessible.h"
#include "events.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "picturestretch.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace learnflag {

namespace {

// Around the chart, in pixels.
constexpr int Margin = 12;
// A level mark: five steps side by side under the name, each a little
// taller than the one before.
constexpr int MarkGap = 3;
constexpr int StepWidth = 9;
constexpr int StepGap = 2;
constexpr int StepHeight = 14;

} // namespace

Chart::Chart(const FlagPictures& pictures, QWidget* parent)
    : QWidget(parent)
    , m_pictures(pictures) {
    installChartAccessibility();
    setObjectName(QStringLiteral("chart"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The height-for-width flag makes a parent layout ask heightForWidth(), since a narrower chart
    // has fewer columns and grows taller.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Fills m_layout before anything can ask for a cell; cellRect() and the painting index
    // straight into it.
    relayout();
    qCDebug(lcEvents, "chart pictures=%d unreadable=%d", vexilo::FlagCount,
            m_pictures.unreadableCount());
}

// Width in pixels of the widest name in the current font. A negative m_widestName means not
// measured yet; changeEvent() sets it back to -1 when the font changes, or the cells would keep
// the old font's width.
qreal Chart::widestName() const {
    // Measuring the 32 names is most of what a layout costs, and the size
    // hints ask for one many times while the window is shown.
    if (m_widestName < 0) {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const vexilo::FlagEntry& entry : vexilo::FlagCatalogue)
            widest = std::max(widest, metrics.horizontalAdvance(entry.displayName()));
        m_widestName = widest;
    }
    return m_widestName;
}

// Measures for a given widget width at the current zoom, font and levels. Only the number of
// columns depends on the width, so the size hints can pass 0 and use the rest.
ChartMeasures Chart::measuresFor(int width) const {
    const QFontMetrics names(font());
    const QFontMetrics heading(headingFont());
    ChartMeasures m;
    const QSizeF area = pictureArea(m_zoom);
    m.pictureWidth = area.width();
    m.pictureHeight = area.height();
    m.cellWidth = std::max<qreal>(m.pictureWidth, widestName() + 8);
    m.nameGap = 4;
    m.nameHeight = names.height();
    // With levels the name area also holds the mark below the text: 3 + 14 = 17 pixels more.
    // markRect() counts on this room at the bottom of the name rectangle.
    if (showsLevels())
        m.nameHeight += MarkGap + StepHeight;
    m.columnGap = 16;
    m.rowGap = 12;
    m.headingHeight = heading.height();
    m.headingGap = 8;
    m.groupGap = 20;
    // n columns have only n - 1 gaps between them, so one gap is added to the room before
    // dividing. With cells 100 wide and a width of 936, room is 936 - 24 + 16 = 928, and 928 / 116
    // gives exactly 8 columns; without the added gap it would be 7.
    const qreal room = width - 2 * Margin + m.columnGap;
    // At least one column, even when the width is 0 and room is negative.
    m.columns = std::max(1, int(room / (m.cellWidth + m.columnGap)));
    return m;
}

QFont Chart::headingFont() const {
    QFont heading = font();
    heading.setBold(true);
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead, in
    // whole numbers: 13 becomes 16.
    if (heading.pointSizeF() > 0)
        heading.setPointSizeF(heading.pointSizeF() * 1.25);
    else
        heading.setPixelSize(heading.pixelSize() * 5 / 4);
    return heading;
}

// Must follow every change to what measuresFor() reads. It does not call updateGeometry(); callers
// whose change alters the size hints do that themselves, and a mere resize does not need it.
void Chart::relayout() {
    m_measures = measuresFor(width());
    m_layout = layOutChart(m_measures, QPointF(Margin, Margin));
    update();
    emit layoutChanged();
}

// Laid out from the origin, so that the height is the content's alone; the margins above and below
// are added afterwards. Rounded up so that the last row is not cut.
int Chart::heightForWidth(int width) const {
    return int(std::ceil(layOutChart(measuresFor(width), QPointF()).height)) + 2 * Margin;
}

// Wide enough for eight columns: the width is built from 8 cells, 7 gaps and both margins, which
// measuresFor() turns back into eight columns.
QSize Chart::sizeHint() const {
    const ChartMeasures m = measuresFor(0);
    const int width = int(8 * m.cellWidth + 7 * m.columnGap) + 2 * Margin;
    return QSize(width, heightForWidth(width));
}

QSize Chart::minimumSizeHint() const {
    const ChartMeasures m = measuresFor(0);
    const int width = int(m.cellWidth) + 2 * Margin;
    return QSize(width, int(m.headingHeight + m.pictureHeight) + 2 * Margin);
}

void Chart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void Chart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Dropped before relayout(), which measures the names again through widestName().
        m_widestName = -1;
        relayout();
        updateGeometry();
    }
}

// Takes the first step that is not below the percentage asked for, or the last step when it is
// above them all. With steps 100 and 125 next to each other, 110 becomes 125. The binary search
// needs ZoomSteps in ascending order. A zoom already in force emits no signal.
void Chart::setZoom(int percent) {
    const auto step = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), percent);
    const int zoom = step == ZoomSteps.end() ? ZoomSteps.back() : *step;
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    qCDebug(lcEvents, "zoom %d", m_zoom);
    relayout();
    updateGeometry();
    emit zoomChanged(m_zoom);
}

void Chart::zoomIn() {
    const auto step = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), m_zoom);
    if (step != ZoomSteps.end())
        setZoom(*step);
}

// m_zoom is itself a step once set here, so lower_bound finds it and the step before it is the
// next smaller one. At the first step nothing happens.
void Chart::zoomOut() {
    const auto step = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), m_zoom);
    if (step != ZoomSteps.begin())
        setZoom(*(step - 1));
}

void Chart::setNamesHidden(bool hidden) {
    // Hiding names that are already hidden still has work to do when some were revealed one by
    // one: it conceals them again.
    if (hidden == m_namesHidden && m_revealed.none())
        return;
    std::bitset<33> changed;
    // Noted before the state changes. Afterwards a name is shown exactly when hidden is false, so
    // the names that change are those whose present state equals hidden. If only 3 is revealed and
    // the names are hidden again, only 3 is reported.
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        changed[k] = nameShown(k) == hidden;
    m_namesHidden = hidden;
    m_revealed.reset();
    qCDebug(lcEvents, hidden ? "names hidden" : "names shown");
    update();
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        if (changed.test(k))
            notifyNameChanged(k);
}

// Works only while names are hidden; otherwise there is nothing to reveal, and a click or the
// space bar just leaves the name in view.
void Chart::toggleName(int k) {
    if (!m_namesHidden || k < 1 || k > vexilo::FlagCount)
        return;
    m_revealed.flip(k);
    qCDebug(lcEvents, "%s %d", m_revealed.test(k) ? "reveal" : "conceal", k);
    update(cellRect(k).adjusted(-4, -4, 4, 4));
    notifyNameChanged(k);
}

void Chart::notifyNameChanged(int k) {
    // Nobody to tell while no assistive technology listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(k - 1);
    QAccessible::updateAccessibility(&event);
}

void Chart::setSelected(int k) {
    // Any number is accepted and moved to the nearest valid place.
    k = std::clamp(k, 1, int(vexilo::FlagCount));
    if (k != m_selected) {
        // The old cell has to be marked for repainting before m_selected moves on, or its frame
        // would stay on screen. The 4 pixels around it cover the frame, which lies outside the
        // cell.
        update(cellRect(m_selected).adjusted(-4, -4, 4, 4));
        m_selected = k;
        update(cellRect(m_selected).adjusted(-4, -4, 4, 4));
        if (QAccessible::isActive()) {
            QAccessibleEvent selection(this, QAccessible::Selection);
            selection.setChild(k - 1);
            QAccessible::updateAccessibility(&selection);
            if (hasFocus()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(k - 1);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
    // Emitted even when the selection did not change, so a key pressed at the edge of the chart
    // still reports where the selected cell is.
    emit selectionMoved(cellRect(k).adjusted(-Margin, -Margin, Margin, Margin));
}

// Rounded outwards to whole pixels, so a repaint of this rectangle covers the whole cell.
QRect Chart::cellRect(int k) const {
    return m_layout.cells.at(k - 1).toAlignedRect();
}

QSize Chart::pictureSize(QSizeF proportions, QSizeF area) {
    // Whole pixels, so that the stretched picture is drawn pixel for pixel.
    return fitPicture(proportions, QRectF(QPointF(), area)).size().toSize();
}

// Size in device pixels. At a ratio of 1.5, a picture of 100 by 67 becomes 150 by 101. Neither
// side drops below 1, so the stretch never gets an empty size.
QSize Chart::shownSize(QSizeF proportions, QSizeF area, qreal ratio) {
    const QSizeF size = QSizeF(pictureSize(proportions, area)) * ratio;
    return QSize(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())));
}

QSizeF Chart::pictureArea(int zoom) {
    const qreal width = std::round(NormalPictureWidth * zoom / 100.0);
    return QSizeF(width,
                  std::round(width * StandardPictureSize.height() / StandardPictureSize.width()));
}

// The picture keeps its own proportions and is centred in its area, which has the standard ones.
QRect Chart::pictureRect(int k) const {
    const QRectF area = m_layout.pictures.at(k - 1);
    const QSize size = pictureSize(m_pictures.proportions(k), area.size());
    const QPointF offset = QPointF(area.width() - size.width(), area.height() - size.height()) / 2;
    return QRect((area.topLeft() + offset).toPoint(), size);
}

QRect Chart::nameRect(int k) const {
    return m_layout.names.at(k - 1).toAlignedRect();
}

QRect Chart::markRect(int k) const {
    if (!showsLevels())
        return QRect();
    const QRect name = nameRect(k);
    // Five steps of 9 and four gaps of 2 make 53 pixels.
    const int width = MaxLevel * StepWidth + (MaxLevel - 1) * StepGap;
    return QRect(name.center().x() - width / 2, name.bottom() + 1 - StepHeight, width, StepHeight);
}

void Chart::setLevels(const QList<int>& levels) {
    // Going from no levels to some, or back, changes the height of the names and so the whole
    // layout; other changes need only a repaint.
    const bool relayoutNeeded = levels.isEmpty() != m_levels.isEmpty();
    QList<int> clamped;
    clamped.reserve(levels.size());
    for (int level : levels)
        clamped.append(std::clamp(level, 0, MaxLevel));
    if (clamped == m_levels)
        return;
    const QList<int> before = m_levels;
    // Set before relayout(), which looks at the levels to measure the names.
    m_levels = clamped;
    if (relayoutNeeded) {
        relayout();
        updateGeometry();
    } else {
        update();
    }
    // A missing level counts as -1, which no clamped level can be, so a flag that gains level 0
    // where it had none is reported too.
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        if (before.value(k - 1, -1) != m_levels.value(k - 1, -1))
            notifyNameChanged(k);
}

QRect Chart::headingRect(int g) const {
    return m_layout.headings.at(g).toAlignedRect();
}

int Chart::placeAt(QPoint point) const {
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        if (m_layout.cells.at(k - 1).contains(point))
            return k;
    return 0;
}

QString Chart::shownName(int k) const {
    return nameShown(k) ? m_pictures.at(k).entry->displayName() : QStringLiteral("?");
}

// A hidden name is read out as its number, which does not give the answer away: for example "Flaga
// 7, poziom 3 z 5".
QString Chart::accessibleItemName(int k) const {
    const QString name =
        nameShown(k) ? m_pictures.at(k).entry->displayName() : QStringLiteral("Flaga %1").arg(k);
    if (!showsLevels())
        return name;
    return QStringLiteral("%1, poziom %2 z %3").arg(name).arg(level(k)).arg(MaxLevel);
}

void Chart::preparePictures() {
    const qreal ratio = devicePixelRatioF();
    // The areas share one size, so the first stands for all. A resize that only moves the cells
    // therefore keeps the stretched pictures; a new zoom or device pixel ratio makes them again.
    const QSize area = m_layout.pictures.front().size().toSize();
    if (ratio == m_shownRatio && area == m_shownSize)
        return;
    m_shownRatio = ratio;
    m_shownSize = area;
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        const FlagPicture& picture = m_pictures.at(k);
        QPixmap& shown = m_shown.at(k - 1);
        if (!picture.readable()) {
            shown = QPixmap();
            continue;
        }
        const QSize size =
            shownSize(m_pictures.proportions(k), m_layout.pictures.front().size(), ratio);
        QImage image = picture.image;
        if (image.size() != size) {
            // Stretched from the file again; from what is kept if the file
            // cannot be read any more.
            QImage original = m_pictures.original(k);
            image = vexilo::stretchPicture(original.isNull() ? picture.image : original, size);
        }
        shown = QPixmap::fromImage(std::move(image));
        // Makes the pixmap count as its logical size when drawn: 150 device pixels at a ratio of
        // 1.5 take up 100.
        shown.setDevicePixelRatio(ratio);
    }
}

QPixmap Chart::shownPicture(int k) {
    preparePictures();
    return m_shown.at(k - 1);
}

void Chart::paintEvent(QPaintEvent* event) {
    preparePictures();
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect dirty = event->rect();

    painter.setFont(font());
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        const QRect cell = cellRect(k);
        if (!cell.adjusted(-4, -4, 4, 4).intersects(dirty))
            continue;
        const QRect picture = pictureRect(k);
        const QPixmap& shown = m_shown.at(k - 1);
        if (!shown.isNull()) {
            // On a whole device pixel, so that it is copied pixel for
            // pixel at any device pixel ratio.
            const qreal ratio = shown.devicePixelRatio();
            // At a ratio of 1.5, a left edge of 13 would fall on device pixel 19.5; it is drawn at
            // 20 / 1.5 instead.
            painter.drawPixmap(QPointF(std::round(picture.left() * ratio) / ratio,
                                       std::round(picture.top() * ratio) / ratio),
                               shown);
        } else {
            // An empty frame with the name of the file that could not be read.
            painter.setPen(colours.color(QPalette::Mid));
            // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle,
            // hence the -1.
            painter.drawRect(picture.adjusted(0, 0, -1, -1));
            painter.setPen(colours.color(QPalette::Text));
            const QRect inside = picture.adjusted(4, 4, -4, -4);
            painter.drawText(inside, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(m_pictures.at(k).fileName(),
                                                              Qt::ElideMiddle, inside.width()));
        }
        painter.setPen(nameShown(k) ? colours.color(QPalette::Text)
                                    : colours.color(QPalette::PlaceholderText));
        painter.drawText(nameRect(k), Qt::AlignHCenter | Qt::AlignTop, shownName(k));
        if (showsLevels()) {
            // Steps growing from a little over half to the whole height,
            // filled up to the level.
            const QRect mark = markRect(k);
            const int filled = level(k);
            for (int step = 0; step < MaxLevel; ++step) {
                // Whole-number division gives heights of 8, 9, 11, 12 and 14 for the five steps.
                const int height = StepHeight * (MaxLevel + step + 1) / (2 * MaxLevel);
                const QRect bar(mark.left() + step * (StepWidth + StepGap),
                                mark.bottom() + 1 - height, StepWidth, height);
                painter.setPen(colours.color(QPalette::Text));
                painter.setBrush(step < filled ? colours.brush(QPalette::Highlight)
                                               : colours.brush(QPalette::Base));
                painter.drawRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            // Without this the last step's brush would fill the empty frame of a later picture
            // that cannot be read.
            painter.setBrush(Qt::NoBrush);
        }

        if (k == m_selected) {
            const bool focused = hasFocus();
            QPen frame(colours.color(focused ? QPalette::Highlight : QPalette::Mid));
            frame.setWidth(focused ? 2 : 1);
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            // The line runs 3 pixels outside the cell, and at width 2 it reaches 4 pixels out. The
            // margin of 4 in the update and clipping rectangles depends on this.
            painter.drawRect(QRectF(cell).adjusted(-3, -3, 3, 3));
        }
    }
}

// The place a navigation key leads to, or 0 for any other key, which keyPressEvent() then passes
// on. At either end the selection stays put.
int Chart::placeForKey(int key) const {
    switch (key) {
    case Qt::Key_Left:
        return std::max(1, m_selected - 1);
    case Qt::Key_Right:
        return std::min(int(vexilo::FlagCount), m_selected + 1);
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return vexilo::FlagCount;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The nearest flag in the next row above or below.
        const QRectF from = m_layout.cells.at(m_selected - 1);
        const bool up = key == Qt::Key_Up;
        // Starts beyond any real row. If there is no row in that direction it keeps this value, no
        // cell matches below, and the current place is returned.
        qreal rowTop = up ? -1e12 : 1e12;
        for (const QRectF& cell : m_layout.cells)
            if (up ? cell.top() < from.top() && cell.top() > rowTop
                   : cell.top() > from.top() && cell.top() < rowTop)
                rowTop = cell.top();
        int best = m_selected;
        qreal bestDistance = 1e12;
        for (int k = 1; k <= vexilo::FlagCount; ++k) {
            const QRectF& cell = m_layout.cells.at(k - 1);
            const qreal distance = std::abs(cell.center().x() - from.center().x());
            // The exact comparison works because rowTop was copied from a cell and the cells of a
            // row share their top. Of two equally near cells the lower number wins.
            if (cell.top() == rowTop && distance < bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        return best;
    }
    default:
        return 0;
    }
}

void Chart::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is let through so that the keypad's Enter and arrows work; with any
    // other modifier the key goes to the base class.
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        toggleName(m_selected);
        return;
    default:
        break;
    }
    if (const int k = placeForKey(event->key())) {
        setSelected(k);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Chart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = placeAt(event->position().toPoint());
    if (m_pressed)
        setSelected(m_pressed);
}

void Chart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int k = placeAt(event->position().toPoint());
    // A name is toggled only when press and release fall on the same flag; dragging off it before
    // letting go leaves just the selection made by the press.
    if (k && k == m_pressed)
        toggleName(k);
    m_pressed = 0;
}

void Chart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update(cellRect(m_selected).adjusted(-4, -4, 4, 4));
    // The focus is on the selected flag, for assistive technology too.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_selected - 1);
        QAccessible::updateAccessibility(&focus);
    }
}

void Chart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The selection frame is thinner and greyer without the focus, so the cell is repainted.
    update(cellRect(m_selected).adjusted(-4, -4, 4, 4));
}

} // namespace learnflag
