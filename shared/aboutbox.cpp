/*
 * Builds the about window from an AboutTexts record: one layout serves two programs, while the
 * wording, large font, icon and some positions come from the record. The constructor creates the
 * controls once; ShowAbout can then be called again and again on the same object. Pressing OK
 * consults the record once more, to choose between closing and hiding.
 */
#include "aboutbox.h"

#include "activation.h"
#include "controls.h"
#include "messages.h"
#include "picturebox.h"
#include "platform.h"

namespace vexilo {

// The values are positional: the five numbers are ProductNameLeft, VersionLeft, CommentsLeft,
// CommentsWidth and Label1Left, all int, so a swap would still compile.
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
};

// texts is kept by reference for OKButtonClick, so it must outlive the window.
TAboutBox::TAboutBox(const AboutTexts& texts)
    : Form(QString::fromUtf16(texts.Caption), 298, 213)
    , m_texts(texts) {
    SetDialogBorder();
    const QFont large = PixelFont(QString::fromUtf16(texts.LargeFont), Pt14);

    Panel1 = new Panel(this, 8, 8, 281, 161);
    Panel1->SetBevels(BevelCut::Lowered, BevelCut::Raised);
    ProgramIcon = new PictureBox(Panel1, 8, 8, 65, 57);
    // Qualified, because the bare name here means the member being assigned.
    ProgramIcon->SetIcon(vexilo::ProgramIcon(QString::fromLatin1(texts.IconResource)));
    ProgramIcon->setAccessibleName(QStringLiteral("Ikona programu"));
    ProductName =
        new Label(Panel1, texts.ProductNameLeft, 16, QString::fromUtf16(texts.ProductName));
    ProductName->setFont(large);
    Version = new Label(Panel1, texts.VersionLeft, 40, QString::fromUtf16(texts.Version));
    Version->setFont(large);
    AuthorLine = new Label(Panel1, 8, 80, QString::fromUtf16(AuthorText));
    Comments = new WrappedLabel(Panel1, texts.CommentsLeft, 104, texts.CommentsWidth,
                                QString::fromUtf16(texts.Comments));
    OKButton = new Button(this, QStringLiteral("OK"), 111, 180, 75, 25);
    SetDefaultButton(OKButton);
    Label1 = new Label(Panel1, texts.Label1Left, 136, QString::fromUtf16(texts.Label1));
    Label1->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt10));

    connect(OKButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { OKButtonClick(); }); });
}

void TAboutBox::ShowAbout() {
    show();
    // show() does not bring an already visible window forward.
    raise();
    ActivationTracker::Instance().Activate(this);
    OKButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutBox::OKButtonClick() {
    // close() sends a close event, which can be handled or refused; hide() sends none.
    if (m_texts.OkCloses)
        close();
    else
        hide();
}

} // namespace vexilo
