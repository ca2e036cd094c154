#include "picturebox.h"

#include "pictureloader.h"
#include "picturestretch.h"

#include <QMouseEvent>
#include <QPainter>

namespace vexilo {

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::loadFromFile(const QString& file) {
    // Read and stretched in one go: the full-size picture is never made.
    QImage picture;
    try {
        picture = loadStretchedPicture(file, deviceSize());
    } catch (...) {
        clear();
        throw;
    }
    showStretched(std::move(picture));
}

void PictureBox::setPicture(const QImage& picture) {
    // Stretched at once, while the picture just read is still in the
    // processor's cache.
    showStretched(stretchPicture(picture, deviceSize()));
}

void PictureBox::showStretched(QImage picture) {
    m_picture = std::move(picture);
    m_picture.setDevicePixelRatio(devicePixelRatioF());
    m_isIcon = false;
    update();
}

void PictureBox::setIcon(const QImage& icon) {
    m_picture = icon;
    m_isIcon = true;
    update();
}

void PictureBox::clear() {
    setPicture(QImage());
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (m_isIcon) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    // On a screen of another pixel ratio than when it was set, stretched
    // again from what it shows.
    if (m_picture.size() != deviceSize()) {
        m_picture = stretchPicture(m_picture, deviceSize());
        m_picture.setDevicePixelRatio(devicePixelRatioF());
    }
    painter.drawImage(QPoint(0, 0), m_picture);
}

QSize PictureBox::deviceSize() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace vexilo
