/*
 * Builds a program's about window from a table of texts and positions, and shows it on request.
 * One constructor serves the three tables, which differ in wording, font, layout, icon and how the
 * window is dismissed. AboutWindowOnDemand makes the window on the first show() and passes later
 * calls to the same one.
 */
#include "aboutwindow.h"

#include "activation.h"
#include "controls.h"
#include "fonts.h"
#include "messages.h"
#include "picturebox.h"
#include "platform.h"

namespace vexilo {

// The values are matched to the fields of AboutTexts by order alone. The five numbers are all int,
// so two swapped ones still compile: here 80 and 152 place the name and the version, 40 and 220
// are the left edge and width of the comments, and 72 places the tag line.
const AboutTexts FindFlagAbout = {
    u"O mnie",
    u"VEXILO",
    u"v.1.0",
    u"Program pomaga w krótkim czasie opanować                     znajomość flag Nato.",
    u"Znajdź flagę i \"kliknij\" ją !!!",
    ComicSans,
    80,
    152,
    40,
    220,
    72,
    ":/icons/findflag.xpm",
    false,
    false,
};

const AboutTexts NameFlagAbout = {
    u"O mnie - informacje o programie.",
    u"Vexilo",
    u"v.2.0",
    u"Program służy do szybkiego opanowania znajomości                                      flag "
    u"Nato.",
    u"Znajdź odpowiednie znaczenie flagi !!",
    Bookman,
    88,
    144,
    8,
    251,
    32,
    ":/icons/nameflag.xpm",
    true,
    false,
};

// learnflag's version is the build's, as its --version says.
const AboutTexts LearnFlagAbout = {
    u"O programie",
    u"Vexilo",
    u"v." VEXILO_VERSION,
    u"Program pokazuje wszystkie flagi Nato                     razem z ich nazwami.",
    u"Najpierw poznaj flagi, potem ćwicz !!",
    Bookman,
    88,
    160,
    8,
    265,
    40,
    ":/icons/learnflag.xpm",
    false,
    true,
};

// The window keeps a reference to texts, and the OK handler reads it at each click, so the table
// must outlive the window.
AboutWindow::AboutWindow(const AboutTexts& texts)
    : FixedWindow(QString::fromUtf16(texts.caption), 298, 213)
    , m_texts(texts) {
    setDialogBorder();
    const QFont large = pixelFont(QString::fromUtf16(texts.largeFont), PixelsFor14pt);

    m_panel = new CaptionFrame(this, 8, 8, 281, 161);
    m_panel->setEtched(true);
    m_icon = new PictureBox(m_panel, 8, 8, 65, 57);
    m_icon->setIcon(programIcon(QString::fromLatin1(texts.iconResource)));
    // PictureAccessible reports only this name for a picture box, so without it a screen reader
    // would have nothing to say about the icon.
    m_icon->setAccessibleName(QStringLiteral("Ikona programu"));
    m_productName = new TextLine(m_panel, texts.productNameLeft, 16,
                                 QString::fromUtf16(texts.productName), large);
    m_version =
        new TextLine(m_panel, texts.versionLeft, 40, QString::fromUtf16(texts.version), large);
    m_authorLine = new TextLine(m_panel, 8, 80, QString::fromUtf16(AuthorText));
    m_comments = new WrappedText(m_panel, texts.commentsLeft, 104, texts.commentsWidth,
                                 QString::fromUtf16(texts.comments));
    m_okButton = new PlacedButton(this, QStringLiteral("OK"), 111, 180, 75, 25);
    setDefaultButton(m_okButton);
    if (texts.escapeCloses)
        setCancelButton(m_okButton);
    m_tagLine = new TextLine(m_panel, texts.tagLineLeft, 136, QString::fromUtf16(texts.tagLine),
                             pixelFont(QString::fromUtf16(SansSerif), PixelsFor10pt));

    connectGuarded(m_okButton, &QPushButton::clicked, this, [this] {
        if (m_texts.okCloses)
            close();
        else
            hide();
    });
}

// The window is shown first because a hidden one cannot take activation or keyboard focus. Focus
// returns to OK on each call, wherever the user left it.
void AboutWindow::showAbout() {
    show();
    raise();
    ActivationTracker::instance().activate(this);
    m_okButton->setFocus(Qt::ActiveWindowFocusReason);
}

AboutWindowOnDemand::~AboutWindowOnDemand() = default;

void AboutWindowOnDemand::show() {
    // A window given through use() is taken as it is and not owned here; m_made then stays empty.
    if (!m_window) {
        m_made = std::make_unique<AboutWindow>(*m_texts);
        m_window = m_made.get();
    }
    m_window->showAbout();
}

} // namespace vexilo
