#include "platform.h"

#include "accessibility.h"
#include "displaycheck.h"
#include "oneanswer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QTranslator>
#include <QWidget>

// The program icons live in this static library's resources, which the
// programs must ask for by name, and as arrays (programIcon()).
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {
#include "icons/findflag.xpm"
#include "icons/learnflag.xpm"
#include "icons/nameflag.xpm"
} // namespace

namespace vexilo {

namespace {

QString g_programTitle;
QString g_decimalSeparator = QStringLiteral(".");

void readDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    g_decimalSeparator = point.isEmpty() ? QStringLiteral(".") : point;
}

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

// Reads the decimal separator again when the locale settings change.
class LocaleWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LocaleChange)
            readDecimalSeparator();
        return false;
    }
};

} // namespace

// Qt's own texts in Polish, as the programs' own are, whatever the locale:
// the file and print dialogs, their questions, the context menus of scroll
// bars and text fields. They are all Qt Base's, so one file of Qt's
// translations serves, read once.
void installQtTranslation(QCoreApplication& app) {
    const QString name = QStringLiteral("qtbase_pl");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    // Qt's catalogue, then ours with what Qt's leaves in English: the one
    // installed last is asked first.
    const struct {
        QString name;
        QString folder;
    } catalogues[] = {
        {name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QStringLiteral("vexilo_qtbase_pl"), QStringLiteral(":/translations")},
    };
    for (const auto& catalogue : catalogues) {
        auto* translator = new QTranslator(&app);
        translator->setObjectName(catalogue.name);
        if (translator->load(catalogue.name, catalogue.folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator; // not installed: Qt's texts stay in English
    }
}

void initPlatform(QApplication& app) {
    releaseDisplayCheck(); // the application has its own connection now
    initIconResources();
    installQtTranslation(app);
    QFont::insertSubstitution(QString::fromUtf16(SansSerif), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QString::fromUtf16(ComicSans), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QString::fromUtf16(Bookman), QStringLiteral("URW Bookman"));
    QApplication::setFont(windowFont());

    static bool styled = false;
    if (!styled) {
        QApplication::setStyle(new HintStyle);
        styled = true;
    }

    g_programTitle = titleForFile(QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationName(g_programTitle);
    // Lets docks and task bars match the windows to the installed desktop
    // entry (org.vexilo.findflag, org.vexilo.nameflag).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vexilo.") + g_programTitle.toLower());
    QApplication::setQuitOnLastWindowClosed(false);
    installAccessibility();

    OneAnswerPerGesture::instance(); // installed once

    readDecimalSeparator();
    static LocaleWatcher* watcher = nullptr;
    if (!watcher) {
        watcher = new LocaleWatcher(&app);
        app.installEventFilter(watcher);
    }
}

QByteArray programName(const char* argv0, const QByteArray& fallback) {
    if (!argv0)
        return fallback;
    return QFile::encodeName(QFileInfo(QFile::decodeName(argv0)).fileName());
}

QString titleForFile(const QString& executable) {
    const QString name = QFileInfo(executable).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString programTitle() {
    return g_programTitle;
}

QString decimalSeparator() {
    return g_decimalSeparator;
}

QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont windowFont() {
    return pixelFont(QString::fromUtf16(SansSerif), Pt8);
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(HintDurationMs);
}

QImage programIcon(const QString& resource) {
    // The three icons are compiled in as well, and an image made from the
    // array needs no image reader: the first reader of a program loads
    // every image plugin there is, which would cost it some milliseconds
    // as it starts.
    static const struct {
        QLatin1String resource;
        const char* const* xpm;
    } compiledIn[] = {
        {QLatin1String(":/icons/findflag.xpm"), findflag_xpm},
        {QLatin1String(":/icons/nameflag.xpm"), nameflag_xpm},
        {QLatin1String(":/icons/learnflag.xpm"), learnflag_xpm},
    };
    QImage icon;
    for (const auto& entry : compiledIn) {
        if (resource == entry.resource) {
            icon = QImage(entry.xpm);
            break;
        }
    }
    if (icon.isNull())
        icon = QImage(resource);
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
