#pragma once

#include <QPushButton>
#include <QWidget>

class QLabel;

// The plain components of a form. Each is placed at its designed position
// (left, top) inside its parent and keeps it: forms use no layouts.
namespace vexilo {

// A one-line label: left-aligned, no wrap, sized to its text and
// font, its top-left corner fixed; it takes no input and shows the parent
// through.
class TextLine : public QWidget {
    Q_OBJECT
public:
    TextLine(QWidget* parent, int left, int top, const QString& caption);
    // A label in a font of its own from the start: measured in that font
    // only, not first in the window's.
    TextLine(QWidget* parent, int left, int top, const QString& caption, const QFont& font);
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
    QString m_caption;
    bool m_fitted = false; // sized to its text once: a new font refits it
};

// A label of fixed width whose text breaks into lines (with word
// wrap); its height follows the lines. Words wrap where the next one would
// not fit the width. A text written for this label may instead pad a line
// with blanks up to the width so that the rest begins a new line; with a
// substitute font a little wider than the designed one, that would no
// longer break where it was meant to. So a caption holding runs of two or
// more blanks breaks at those runs and nowhere else, and a line that is then
// wider than the label widens the label to the right, so nothing is cut
// off. Blanks at the end of a line are not shown.
class WrappedText : public QWidget {
    Q_OBJECT
public:
    WrappedText(QWidget* parent, int left, int top, int width, const QString& caption);
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    // The width the text wraps at.
    int wrapWidth() const { return m_wrapWidth; }
    // The text of each line as shown, without blanks at its end.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        qreal width;
    };
    QList<Line> layoutLines() const;
    void fitToText();
    QString m_caption;
    int m_wrapWidth;
};

// A framed area with its caption centred; it may hold
// other components. Its frame is one raised 1-pixel bevel
// (qDrawShadePanel()), or etched (qDrawShadeRect(): an outer lowered and
// an inner raised bevel).
class CaptionFrame : public QWidget {
    Q_OBJECT
public:
    CaptionFrame(QWidget* parent, int left, int top, int width, int height,
                 const QString& caption = QString());
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    void setEtched(bool etched);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    bool m_etched = false;
};

// A lowered box: one pixel wide, dark on top and left,
// light at the bottom and right (qDrawShadePanel()). It takes no input.
class SunkenFrame : public QWidget {
    Q_OBJECT
public:
    SunkenFrame(QWidget* parent, int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button. An "&" in the caption marks its access key
// (QKeySequence::mnemonic()).
// Enter presses it while it has the focus, and so does the space bar.
class PlacedButton : public QPushButton {
    Q_OBJECT
public:
    PlacedButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);
};

// The stock glyphs of a button.
enum class StockIcon { Cancel, Help, OK };

// A button with a stock glyph left of its caption:
// Cancel a cross, Help a question mark, OK a tick, the same on every
// desktop. A FixedWindow presses its
// Cancel button on Escape and its OK button on Enter when no button has the
// focus (see FixedWindow).
class StockIconButton : public PlacedButton {
    Q_OBJECT
public:
    StockIconButton(QWidget* parent, StockIcon glyph, const QString& caption, int left, int top,
                    int width = 75, int height = 25);
    StockIcon stockIcon() const { return m_stockIcon; }

private:
    StockIcon m_stockIcon;
};

} // namespace vexilo
