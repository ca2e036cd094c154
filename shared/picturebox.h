#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vexilo {

// A picture box (TImage with its stretch setting on). A picture fills the
// whole box, scaled without keeping its proportions; an icon is drawn at its
// own size in the top-left corner, the parent showing through its
// transparent parts. An empty box shows its parent.
//
// Clicks: clicked() is emitted when the left button is released inside the
// box after it was pressed there. The second press of a double click is
// not a click, so a double click makes one click.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, int left, int top, int width, int height);

    // Reads the picture file afresh through LoadPictureFile and shows it.
    // Throws PictureError when it cannot; the box then keeps the picture it
    // showed before.
    void LoadFromFile(const QString& file);
    void SetPicture(const QImage& picture);
    void SetIcon(const QImage& icon);
    void Clear();

    // The picture or icon as loaded, at its own size; null when empty.
    const QImage& Picture() const { return m_picture; }
    bool ShowsIcon() const { return m_isIcon; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_isIcon = false;
    QPixmap m_scaled; // the picture scaled to the box, made when first painted
    bool m_pressed = false;
};

} // namespace vexilo
