#include "picturebox.h"

#include "activation.h"
#include "pictureloader.h"
#include "picturestretch.h"

#include <QPainter>

namespace vexilo {

void PictureHolder::loadFromFile(const QString& file) {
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

void PictureHolder::setPicture(const QImage& picture) {
    // Stretched at once, while the picture just read is still in the
    // processor's cache.
    showStretched(stretchPicture(picture, deviceSize()));
}

void PictureHolder::showStretched(QImage picture) {
    m_picture = std::move(picture);
    m_picture.setDevicePixelRatio(m_widget.devicePixelRatioF());
    m_isIcon = false;
    m_widget.update();
}

void PictureHolder::setIcon(const QImage& icon) {
    m_picture = icon;
    m_isIcon = true;
    m_widget.update();
}

void PictureHolder::clear() {
    setPicture(QImage());
}

void PictureHolder::paintPicture() {
    if (m_picture.isNull())
        return;
    QPainter painter(&m_widget);
    if (m_isIcon) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    // On a screen of another pixel ratio than when it was set, stretched
    // again from what it shows.
    if (m_picture.size() != deviceSize()) {
        m_picture = stretchPicture(m_picture, deviceSize());
        m_picture.setDevicePixelRatio(m_widget.devicePixelRatioF());
    }
    painter.drawImage(QPoint(0, 0), m_picture);
}

QSize PictureHolder::deviceSize() const {
    return (QSizeF(m_widget.size()) * m_widget.devicePixelRatioF()).toSize();
}

PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent)
    , PictureHolder(this) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent*) {
    paintPicture();
}

PictureButton::PictureButton(QWidget* parent, int left, int top, int width, int height)
    : QAbstractButton(parent)
    , PictureHolder(this) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::pressed, this,
            [this] { ActivationTracker::instance().buttonPressed(this); });
}

void PictureButton::paintEvent(QPaintEvent*) {
    paintPicture();
}

} // namespace vexilo
