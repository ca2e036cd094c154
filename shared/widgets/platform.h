#pragma once

#include <QImage>
#include <QString>

class QApplication;
class QWidget;

namespace vexilo {

// Once per program, right after the QApplication is made (tests call it
// again for each test; a second call adds nothing twice): Qt's own texts in
// Polish (qttranslation.h), the font substitutes and the window font
// (fonts.h), tool tip timing and the program's title (programtitle.h).
// Windows are not closed by Qt's "last window closed" rule; a program ends through its verdict. One
// gesture gives one answer (OneAnswerPerGesture, oneanswer.h).
void initPlatform(QApplication& app);

// Tool tips appear after half a second and vanish after two and a half.
inline constexpr int HintDelayMs = 500;
inline constexpr int HintDurationMs = 2500;
// Gives the widget its hint, shown as a tool tip.
void setHint(QWidget* widget, const QString& hint);

// A program icon from the resources (":/icons/nameflag.xpm"); a plain
// 32x32 stand-in if it cannot be read.
QImage programIcon(const QString& resource);

} // namespace vexilo
