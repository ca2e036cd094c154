/*
 * Draws and sizes a form's labels, frames and buttons at fixed positions. The two text labels work
 * out their own size from caption and font, again whenever either changes, and paint with the same
 * measurements; the frames keep the size they were given. Each caption setter stores the new text
 * and schedules a repaint before it hands the old text to notifyCaptionChanged(), so the widget is
 * already up to date by then. The buttons leave painting to QPushButton and settle only place,
 * focus, the Enter key and the icon.
 */
#include "controls.h"

#include "accessibility.h"
#include "helpglyph.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <qdrawutil.h>

namespace vexilo {

// ---- TextLine

TextLine::TextLine(QWidget* parent, int left, int top, const QString& caption)
    : QWidget(parent)
    , m_caption(caption) {
    move(left, top);
    setFocusPolicy(Qt::NoFocus);
    fitToText();
}

TextLine::TextLine(QWidget* parent, int left, int top, const QString& caption, const QFont& font)
    : QWidget(parent)
    , m_caption(caption) {
    move(left, top);
    setFocusPolicy(Qt::NoFocus);
    // Setting the font delivers a FontChange at once. m_fitted is still false then, so
    // changeEvent() skips it and the text is measured a single time, by the call below.
    setFont(font);
    fitToText();
}

void TextLine::setCaption(const QString& caption) {
    const QString before = m_caption;
    m_caption = caption;
    fitToText();
    update();
    notifyCaptionChanged(this, before);
}

void TextLine::fitToText() {
    const QFontMetrics metrics(font());
    // The advance width, not the ink's bounding box, is what drawText() moves along. An empty
    // caption gives width 0 but keeps the height of a line.
    resize(metrics.horizontalAdvance(m_caption), metrics.height());
    m_fitted = true;
}

void TextLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && m_fitted)
        fitToText();
    QWidget::changeEvent(event);
}

void TextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
}

// ---- WrappedText

WrappedText::WrappedText(QWidget* parent, int left, int top, int width, const QString& caption)
    : QWidget(parent)
    , m_caption(caption)
    , m_wrapWidth(width) {
    setGeometry(left, top, width, 1);
    setFocusPolicy(Qt::NoFocus);
    fitToText();
}

void WrappedText::setCaption(const QString& caption) {
    // Taken before m_caption changes, because lines() lays out the current caption. Joining the
    // lines turns each padding run between two texts into one blank, so the old text is passed on
    // as it reads, not as it was padded.
    const QString before = lines().join(QLatin1Char(' '));
    m_caption = caption;
    fitToText();
    update();
    notifyCaptionChanged(this, before);
}

namespace {

// The text split at every run of two or more blanks. (Not with a regular
// expression: that alone would cost the program's start-up its regular
// expression engine.)
QStringList splitAtPadding(const QString& text) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Two blanks in a row start a break; a single one stays inside its part. For "ab  cd" the
        // run is met at i = 2: "ab" is appended, i and start move to 4, and "cd" follows after the
        // loop.
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
            parts.append(text.mid(start, i - start));
            while (i < text.size() && text[i] == u' ')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Appended even when nothing is left, so the list is never empty: a caption without runs comes
    // back whole as one part, and one ending in a run gets an empty last part.
    parts.append(text.mid(start));
    return parts;
}

} // namespace

QList<WrappedText::Line> WrappedText::layoutLines() const {
    const QStringList parts = splitAtPadding(m_caption);
    const bool padded = parts.size() > 1;
    QTextOption option(Qt::AlignLeft);
    // One run anywhere turns word wrapping off for the whole caption, so each part stays on one
    // line however wide it is.
    option.setWrapMode(padded ? QTextOption::NoWrap : QTextOption::WordWrap);
    QList<Line> lines;
    for (const QString& part : parts) {
        QTextLayout layout(part, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line is read: this call decides how much text the
            // line takes, and the next createLine() goes on from there.
            line.setLineWidth(m_wrapWidth);
            QString text = part.mid(line.textStart(), line.textLength());
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            lines.append({text, line.naturalTextWidth()});
        }
        layout.endLayout();
    }
    return lines;
}

QStringList WrappedText::lines() const {
    QStringList texts;
    for (const Line& line : layoutLines())
        texts.append(line.text);
    return texts;
}

void WrappedText::fitToText() {
    const QList<Line> lines = layoutLines();
    // Starting from the wrap width means the label can grow but never gets narrower than designed.
    // With a wrap width of 100 and lines of 80 and 104.3, it becomes 105 wide.
    qreal widest = m_wrapWidth;
    for (const Line& line : lines)
        widest = qMax(widest, line.width);
    const QFontMetrics metrics(font());
    // Counting at least one line keeps the label from collapsing to height 0.
    resize(qCeil(widest), qMax<qsizetype>(1, lines.size()) * metrics.height());
}

void WrappedText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = 0;
    // Laid out anew with the same caption, font and wrap width as in fitToText(), so the lines
    // drawn are the ones the size was made for.
    for (const Line& line : layoutLines()) {
        painter.drawText(QRect(0, top, width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
        top += metrics.height();
    }
}

// ---- CaptionFrame

CaptionFrame::CaptionFrame(QWidget* parent, int left, int top, int width, int height,
                           const QString& caption)
    : QWidget(parent)
    , m_caption(caption) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionFrame::setCaption(const QString& caption) {
    const QString before = m_caption;
    m_caption = caption;
    update();
    notifyCaptionChanged(this, before);
}

void CaptionFrame::setEtched(bool etched) {
    m_etched = etched;
    update();
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_etched)
        qDrawShadeRect(&painter, rect(), palette(), true, 1, 0);
    else
        qDrawShadePanel(&painter, rect(), palette(), false, 1);
    if (m_caption.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

// ---- SunkenFrame

SunkenFrame::SunkenFrame(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent) {
    setGeometry(left, top, width, height);
    setFocusPolicy(Qt::NoFocus);
    // Mouse events go to whatever lies beneath, so a frame placed over other components does not
    // block clicks on them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SunkenFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
}

// ---- PlacedButton, StockIconButton

PlacedButton::PlacedButton(QWidget* parent, const QString& caption, int left, int top, int width,
                           int height)
    : QPushButton(caption, parent) {
    setGeometry(left, top, width, height);
    // Qt turns this on by itself only for buttons inside a QDialog. Without it, Enter would not
    // press the focused button in other windows.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// Where Qt keeps its own picture of the Cancel or OK glyph at this size
// (16, 32 or 128 pixels).
QString stockIconFile(StockIcon glyph, int size) {
    // The first arg() fills %1 and the second %2: Cancel at 16 gives
    // "standardbutton-cancel-16.png".
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-%1-%2.png")
        .arg(glyph == StockIcon::Cancel ? QLatin1String("cancel") : QLatin1String("ok"))
        .arg(size);
}

// The cross and the tick are Qt's own pictures, the ones its styles show
// where the desktop's icon theme has none, taken straight from Qt's
// resources: so they look the same on every desktop, like the drawn help
// glyph, and the program does not search the icon theme as it starts,
// which would cost it several milliseconds. Should Qt no longer have them,
// the style's glyph.
QIcon stockGlyph(StockIcon glyph, const QWidget* button) {
    if (glyph == StockIcon::Help)
        return helpGlyph();
    QIcon icon;
    for (const int side : {16, 32, 128})
        icon.addFile(stockIconFile(glyph, side), QSize(side, side));
    if (!icon.isNull())
        return icon;
    // Help has returned above, so anything but Cancel is OK here.
    const bool cancel = glyph == StockIcon::Cancel;
    return button->style()->standardIcon(
        cancel ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogOkButton, nullptr, button);
}

} // namespace

StockIconButton::StockIconButton(QWidget* parent, StockIcon glyph, const QString& caption, int left,
                                 int top, int width, int height)
    : PlacedButton(parent, caption, left, top, width, height)
    , m_stockIcon(glyph) {
    setIcon(stockGlyph(glyph, this));
}

} // namespace vexilo
