#include "platform.h"

#include "accessibility.h"
#include "displaycheck.h"
#include "fonts.h"
#include "oneanswer.h"
#include "programtitle.h"
#include "qttranslation.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QWidget>

// The program icons live in this static library's resources, which the
// programs must ask for by name.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace vexilo {

namespace {

// Tool tips wake up after HintDelayMs instead of the style's own delay.
class HintStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void initPlatform(QApplication& app) {
    releaseDisplayCheck(); // the application has its own connection now
    initIconResources();
    installQtTranslation(app);
    installFontSubstitutes();
    QApplication::setFont(windowFont());

    // The guard below lets a second call (each widget test makes one) add
    // no second style: the application owns and keeps the first.
    static bool styled = false;
    if (!styled) {
        QApplication::setStyle(new HintStyle);
        styled = true;
    }

    initProgramTitle();
    QApplication::setQuitOnLastWindowClosed(false);
    installAccessibility();

    OneAnswerPerGesture::instance(); // installed once
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(HintDurationMs);
}

QImage programIcon(const QString& resource) {
    QImage icon(resource);
    if (!icon.isNull())
        return icon;
    icon = QImage(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(0, 128, 128));
    QPainter painter(&icon);
    painter.setPen(QColor(128, 0, 0));
    painter.drawRect(0, 0, 31, 31);
    return icon;
}

} // namespace vexilo
