/*
 * Holds one image and paints it either stretched to the box or, for an icon, as it is. The setters
 * only store the image and ask for a repaint; the scaling waits for paintEvent, which keeps its
 * result for later paints.
 */
#include "picturebox.h"

#include "pictureloader.h"

#include <QMouseEvent>
#include <QPainter>

namespace vexilo {

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::LoadFromFile(const QString& file) {
    // The loader throws before SetPicture is entered, so a failed load changes no member.
    SetPicture(LoadPictureFile(file));
}

void PictureBox::SetPicture(const QImage& picture) {
    m_picture = picture;
    m_isIcon = false;
    // Without this a new picture in a box of unchanged size would be painted from the old pixmap.
    m_scaled = QPixmap();
    update();
}

void PictureBox::SetIcon(const QImage& icon) {
    m_picture = icon;
    m_isIcon = true;
    m_scaled = QPixmap();
    update();
}

void PictureBox::Clear() {
    SetPicture(QImage());
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (m_isIcon) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    // Scaled in device pixels to stay sharp: a 100 x 50 box at ratio 1.5 needs a 150 x 75 pixmap,
    // which the ratio set on it brings back to 100 x 50 when drawn.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    if (m_scaled.isNull() || m_scaled.size() != device) {
        m_scaled = QPixmap::fromImage(
            m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(QPoint(0, 0), m_scaled);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out and also when the release falls outside, so one press
    // gives at most one click.
    m_pressed = false;
    if (click)
        emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: not a click.
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

} // namespace vexilo
