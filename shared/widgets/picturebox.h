#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace vexilo {

// The picture that a PictureBox or a PictureButton shows, stretched to fill
// it. A picture fills the whole widget, scaled without keeping its
// proportions; an icon is drawn at its own size in the top-left corner, the
// parent showing through its transparent parts. An empty one shows the
// parent.
//
// It keeps a picture as it shows it, stretched to the widget's size when it
// is set, not the picture as loaded: a picture of 345 x 241 pixels takes a
// third of a megabyte, stretched into findflag's places a seventh of that.
class PictureHolder {
public:
    // Reads the picture file afresh and shows it, as setPicture() would show
    // what loadPictureFile() reads. Throws PictureError when it cannot; the
    // widget is then empty, so that it never shows a picture other than the
    // one asked for.
    void loadFromFile(const QString& file);
    void setPicture(const QImage& picture);
    void setIcon(const QImage& icon);
    void clear();

    // The picture as shown, stretched to the widget's size in device
    // pixels, or the icon at its own size; null when empty.
    const QImage& picture() const { return m_picture; }
    bool showsIcon() const { return m_isIcon; }

protected:
    // shownIn: the widget that derives from this holder.
    explicit PictureHolder(QWidget* shownIn)
        : m_widget(*shownIn) {}
    ~PictureHolder() = default;
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Paints the picture into the widget: its paintEvent.
    void paintPicture();

private:
    // The widget's size in device pixels.
    QSize deviceSize() const;
    // Shows a picture already stretched to deviceSize().
    void showStretched(QImage picture);

    QWidget& m_widget;
    QImage m_picture;
    bool m_isIcon = false;
};

// A picture that shows only: nameflag's flag, findflag's answer, the about
// windows' icon. A graphic for assistive technology (accessibility.h); the
// mouse goes through to its parent.
class PictureBox : public QWidget, public PictureHolder {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture that answers when pressed: findflag's places. Qt's button:
// clicked() on a left click, the press action of Qt's accessible button
// (named by setAccessibleName(), no description, no text). It takes no
// focus and paints its picture alone, neither a focus frame nor a pressed
// look. The second press of a double click presses as any button's does
// (OneAnswerPerGesture holds back a second answer).
//
// A press by other means than the mouse (the press action, click()) counts
// as a press into its window (ActivationTracker::pressInto()) before it
// clicks.
class PictureButton : public QAbstractButton, public PictureHolder {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, int left, int top, int width, int height);

    // A picture, not QAbstractButton's icon.
    using PictureHolder::setIcon;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vexilo
