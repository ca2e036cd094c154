#include "platform.h"

#include "accessibility.h"
#include "displaycheck.h"
#include "events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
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

// A key held down presses once. The repeats of a key that presses
// something (Enter, Space, Escape, a letter or a digit) reach no window,
// wherever the focus has gone since the first press: a press that closed a
// box or a window presses nothing behind it. Letters, digits and spaces
// typed into a text field repeat as usual.
//
// A double press is one press, as a double click is one click: Enter or
// Space pressed again within the desktop's key interval (QStyleHints)
// reaches no other window than the first press went to. When the first
// closed its window, the second would press a button of a round that has
// only just been set up; when it opened one (the wrong-answer box, the
// answer window), the second would close it unread.
class HeldKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride &&
            type != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (type == QEvent::KeyRelease) {
            m_releasedCode = key->nativeScanCode();
            m_releasedAt = key->timestamp();
            return false;
        }
        // X repeats a key as a release and a press at the same time; Qt
        // marks the pair when both have arrived together.
        const bool repeated =
            key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == m_releasedAt &&
                                    key->nativeScanCode() == m_releasedCode);
        if (!pressesSomething(*key))
            return false;
        if (!repeated && !isSecondPress(*key))
            return false;
        // A shortcut that the press would set off is overridden, so that
        // it comes as a key press, which goes no further.
        event->accept();
        return true;
    }

private:
    // The press (seen once for its shortcut and once or more on its way to
    // the focused widget's parents, all with one time) follows a press of
    // the same key into another window.
    bool isSecondPress(const QKeyEvent& key) {
        const quint64 time = key.timestamp();
        if (time == 0 || !isButtonKey(key.key()))
            return false; // made up by the program, or a key of another kind
        const int code = key.key() == Qt::Key_Enter ? int(Qt::Key_Return) : key.key();
        if (time == m_pressedAt && code == m_pressedKey)
            return m_dropped;
        // The window that the key goes to (the event itself may be on its
        // way through the window system's window first).
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = focus ? focus->window() : QApplication::activeWindow();
        const quint64 interval = QGuiApplication::styleHints()->keyboardInputInterval();
        // After a double press the next press starts anew.
        const bool second = !m_dropped && code == m_pressedKey && time > m_pressedAt &&
                            time - m_pressedAt < interval && window != m_pressedIn;
        if (second)
            qCDebug(lcEvents, "second key press");
        m_pressedKey = code;
        m_pressedAt = time;
        m_pressedIn = window;
        m_dropped = second;
        return second;
    }

    static bool isButtonKey(int key) {
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }

    static bool pressesSomething(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            break;
        }
        const bool typed = key.key() == Qt::Key_Space ||
                           (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) ||
                           (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) ||
                           (!key.text().isEmpty() && key.text().front().isLetterOrNumber());
        if (!typed)
            return false;
        const QWidget* focus = QApplication::focusWidget();
        return !focus || !focus->testAttribute(Qt::WA_InputMethodEnabled);
    }

    quint32 m_releasedCode = 0;
    quint64 m_releasedAt = 0;
    // The last press of Enter or Space: its key, time and window.
    int m_pressedKey = 0;
    quint64 m_pressedAt = 0;
    QPointer<QWidget> m_pressedIn;
    bool m_dropped = false;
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

    static HeldKeys* heldKeys = nullptr;
    if (!heldKeys) {
        heldKeys = new HeldKeys(&app);
        app.installEventFilter(heldKeys);
    }

    readDecimalSeparator();
    static LocaleWatcher* watcher = nullptr;
    if (!watcher) {
        watcher = new LocaleWatcher(&app);
        app.installEventFilter(watcher);
    }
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
