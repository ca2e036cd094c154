#pragma once

#include <QImage>
#include <QMetaMethod>
#include <QWidget>

namespace vexilo {

// A picture box with its picture stretched to fill it. A picture fills the
// whole box, scaled without keeping its proportions; an icon is drawn at its
// own size in the top-left corner, the parent showing through its
// transparent parts. An empty box shows its parent.
//
// The box keeps a picture as it shows it, stretched to its size when it is
// set, not the picture as loaded: a picture of 345 x 241 pixels takes a
// third of a megabyte, stretched into findflag's boxes a seventh of that.
//
// Clicks: clicked() is emitted when the left button is released inside the
// box after it was pressed there; the second press of a double click
// presses as a button's does (a second answer right after the first is held
// back by OneAnswerPerGesture).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, int left, int top, int width, int height);

    // Reads the picture file afresh and shows it, as setPicture() would show
    // what loadPictureFile() reads. Throws PictureError when it cannot; the
    // box is then empty, so that it never shows a picture other than the
    // one asked for.
    void loadFromFile(const QString& file);
    void setPicture(const QImage& picture);
    void setIcon(const QImage& icon);
    void clear();

    // The picture as the box shows it, stretched to the box's size in
    // device pixels, or the icon at its own size; null when empty.
    const QImage& picture() const { return m_picture; }
    bool showsIcon() const { return m_isIcon; }
    // Whether anything listens to the box's clicks.
    bool takesClicks() const {
        return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::clicked));
    }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The box's size in device pixels.
    QSize deviceSize() const;
    // Shows a picture already stretched to deviceSize().
    void showStretched(QImage picture);

    QImage m_picture;
    bool m_isIcon = false;
    bool m_pressed = false;
};

} // namespace vexilo
