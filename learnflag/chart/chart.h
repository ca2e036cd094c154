#pragma once

#include "chartlayout.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <bitset>

namespace learnflag {

class FlagPictures;

// The picture widths of the zoom steps, in percent of the normal size.
inline constexpr std::array<int, 9> ZoomSteps = {50, 67, 80, 100, 125, 150, 200, 250, 300};
// A picture's width at 100 %, in pixels: eight flags side by side on a
// screen 1280 pixels wide.
inline constexpr int NormalPictureWidth = 140;

// The chart: the 32 flags in three groups under their headings, each its
// picture with its name under it, in rows as wide as the widget. It leaves
// room for the headings but does not draw them: they are labels of the
// ChartView it lies in (chartview.h), placed by headingRect(). Its height
// follows from its width (heightForWidth), so in a scroll area that resizes
// it the rows reflow with the window.
//
// Self-test: with the names hidden, a click on a flag, or Enter or Space
// on the selected one, reveals its name, and a second one conceals it
// again. The selected flag has a focus frame; the arrow keys, Home and End
// move it (left and right: the flag before and after in reading order; up
// and down: the nearest flag in the row above and below).
//
// Pictures are stretched once for the size and the screen's device pixel
// ratio they are shown at, so they stay sharp on dense screens. A place
// whose picture could not be read shows an empty frame with the file's
// name in it.
//
// With a learner's levels given (setLevels), each flag shows the box its
// learner has it in: a mark of five steps under its name, as many filled as
// the level, none for a flag not practised yet. Hiding the names leaves the
// marks.
//
// For assistive technology the chart is a list of 32 items (see
// chartaccessible.h).
class Chart : public QWidget {
    Q_OBJECT
public:
    // The pictures must outlive the chart.
    explicit Chart(const FlagPictures& pictures, QWidget* parent = nullptr);

    const FlagPictures& pictures() const { return m_pictures; }

    // Zoom: the picture width in percent of the normal size, one of
    // ZoomSteps.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    bool canZoomIn() const { return m_zoom < ZoomSteps.back(); }
    bool canZoomOut() const { return m_zoom > ZoomSteps.front(); }
    void zoomIn();
    void zoomOut();

    bool namesHidden() const { return m_namesHidden; }
    // Hides all names, or shows them all; either way nothing stays revealed.
    void setNamesHidden(bool hidden);
    // Place k (1..32) shows its name: names shown, or revealed.
    bool nameShown(int k) const { return !m_namesHidden || m_revealed.test(k); }
    // Reveals place k's name while names are hidden, or conceals it again.
    void toggleName(int k);

    // The learner's level of each place (index k - 1 for place k): 0 for a
    // flag not practised yet, 1..MaxLevel its box. An empty list shows no
    // marks.
    void setLevels(const QList<int>& levels);
    const QList<int>& levels() const { return m_levels; }
    bool showsLevels() const { return !m_levels.isEmpty(); }
    int level(int k) const { return showsLevels() ? m_levels.value(k - 1) : 0; }
    static constexpr int MaxLevel = 5;

    // The selected place, 1..32.
    int selected() const { return m_selected; }
    void setSelected(int k);

    // Place k's cell (picture and name), its picture and its name, in the
    // widget's coordinates, and the place at a point (0: none).
    QRect cellRect(int k) const;
    QRect pictureRect(int k) const;
    QRect nameRect(int k) const;
    // Place k's level mark; empty while no levels are shown.
    QRect markRect(int k) const;
    int placeAt(QPoint point) const;
    // The heading of group g (0..2), and its font.
    QRect headingRect(int g) const;
    QFont headingFont() const;
    int columns() const { return m_measures.columns; }

    // What place k shows under its picture: its name, or a question mark
    // while it is hidden.
    QString shownName(int k) const;
    // The name assistive technology reads for place k: its name while it
    // shows, "Flaga k" while it is hidden.
    QString accessibleItemName(int k) const;

    // The picture as drawn at place k: stretched to its size on screen in
    // device pixels; null for an empty frame.
    QPixmap shownPicture(int k);

    // The area a picture is fitted into at a zoom step; the size of a
    // picture of these proportions in it, in whole pixels; and that size in
    // device pixels at a device pixel ratio: what it is stretched to.
    static QSizeF pictureArea(int zoom);
    static QSize pictureSize(QSizeF proportions, QSizeF area);
    static QSize shownSize(QSizeF proportions, QSizeF area, qreal ratio);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The selected place moved; rect is its cell, to scroll into view.
    void selectionMoved(const QRect& rect);
    void zoomChanged(int percent);
    // The places of the cells and headings changed (size, zoom, fonts).
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The measures at the current zoom and fonts for a width.
    ChartMeasures measuresFor(int width) const;
    void relayout();
    // Stretches the pictures afresh where the size or the device pixel
    // ratio has changed.
    void preparePictures();
    // The width of the widest flag name in the chart's font.
    qreal widestName() const;
    // Place k's name changed for assistive technology.
    void notifyNameChanged(int k);
    // The place that the key moves the selection to.
    int placeForKey(int key) const;

    const FlagPictures& m_pictures;
    int m_zoom = 100;
    bool m_namesHidden = false;
    QList<int> m_levels;
    std::bitset<33> m_revealed;
    int m_selected = 1;
    int m_pressed = 0;
    ChartMeasures m_measures;
    ChartLayout m_layout;
    std::array<QPixmap, vexilo::FlagCount> m_shown;
    QSize m_shownSize;
    qreal m_shownRatio = 0;
    // widestName(), measured once for each font; negative: not yet.
    mutable qreal m_widestName = -1;
};

} // namespace learnflag
