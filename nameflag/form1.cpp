/*
 * Builds the quiz window and serves the round logic as its RoundWindow. A press on an answer
 * button reaches Button1Click, which turns the button into its number k and hands it to m_rounds
 * together with this window; score texts, error boxes and captions pass through the overrides
 * below. klikClick draws a flag and loads its picture, whether called through that interface or by
 * a click on the hidden klik. Closing the window and pressing BitBtn1 both report through the one
 * m_verdict.
 */
#include "form1.h"

#include "aboutbox.h"
#include "controls.h"
#include "events.h"
#include "messages.h"
#include "picturebox.h"
#include "platform.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

#include <exception>

namespace nameflag {

using namespace vexilo;

namespace {

// Where the answer buttons stand: each row's top, width and the lefts of
// its buttons, Button1 to Button32 in reading order. The neighbours of the
// numeral and special-flag rows overlap a little, as designed.
struct ButtonRow {
    int top;
    int width;
    // An initializer_list does not own its numbers; they last because AnswerRows is static and
    // brace-initialised in place.
    std::initializer_list<int> lefts;
};

// The rows hold 5 + 5 + 4 + 5 + 5 + 5 + 3 = 32 buttons. The constructor stores them in m_buttons
// without a bounds check, so the total must not exceed FlagCount. With a height of 25, the row at
// 248 reaches one pixel into the row at 272.
const ButtonRow AnswerRows[] = {
    {160, 75, {8, 80, 152, 224, 296}}, {184, 75, {8, 80, 152, 224, 296}},
    {216, 80, {8, 98, 192, 288}},      {248, 89, {8, 96, 184, 272, 360}},
    {272, 89, {8, 96, 184, 272, 360}}, {296, 89, {8, 96, 184, 272, 360}},
    {320, 89, {8, 96, 184}},
};

Label* scoreLabel(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    auto* label = new Label(parent, left, top, caption);
    label->setObjectName(QLatin1String(name));
    label->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt12));
    return label;
}

} // namespace

// m_rounds gets the same random source as m_random, so the reseeding in FormActivate also governs
// its draws.
TForm1::TForm1(RandomSource& random, PictureFolder folder)
    : Form(QStringLiteral("Vexilo v.2.0"), ClientSizeFor(QSize(466, 429)).width(),
           ClientSizeFor(QSize(466, 429)).height())
    , m_random(random)
    , m_folder(std::move(folder))
    , m_rounds(random)
    , m_verdict(NameFlagVerdict) {
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon(QStringLiteral(":/icons/nameflag.xpm")))));

    Image1 = new PictureBox(this, 40, 16, 209, 121);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Flaga"));
    Label1 = scoreLabel(this, "Label1", 264, 25, QStringLiteral("Zadano :"));
    Label2 = scoreLabel(this, "Label2", 264, 48, QStringLiteral("Dobre :"));
    Label3 = scoreLabel(this, "Label3", 264, 72, QString::fromUtf8("Złe :"));
    Label4 = scoreLabel(this, "Label4", 264, 96, QStringLiteral("Procent :"));
    zadane = scoreLabel(this, "zadane", 344, 24, QStringLiteral("0"));
    dobre = scoreLabel(this, "dobre", 344, 48, QStringLiteral("0"));
    zle = scoreLabel(this, "zle", 344, 72, QStringLiteral("0"));
    procent = scoreLabel(this, "procent", 344, 96, QStringLiteral("0"));

    klik = new vexilo::Button(this, QString(), 176, 112, 75, 25);
    klik->setObjectName(QStringLiteral("klik"));
    klik->setVisible(false);
    klik->setEnabled(false);
    klik->setFocusPolicy(Qt::NoFocus);
    connect(klik, &QPushButton::clicked, this, [this] { Guarded([this] { klikClick(); }); });

    // k runs on across the rows and does not restart: the button at top 216, left 98 follows 10 +
    // 1 others and becomes k = 12, with the caption of entry 12.
    int k = 0;
    for (const ButtonRow& row : AnswerRows)
        for (int left : row.lefts) {
            ++k;
            auto* button = new vexilo::Button(this, EntryByNameIndex(k).buttonCaption(), left,
                                              row.top, row.width, 25);
            button->setObjectName(QStringLiteral("Button%1").arg(k));
            connect(button, &QPushButton::clicked, this,
                    [this, button] { Guarded([this, button] { Button1Click(button); }); });
            m_buttons[k - 1] = button;
        }

    BitBtn1 = new BitBtn(this, BitBtnKind::Cancel, QStringLiteral("&Koniec"), 376, 368);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    SetHint(BitBtn1, QString::fromUtf8("Wyjście z programu"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });

    BitBtn2 = new BitBtn(this, BitBtnKind::Help, QStringLiteral("&O mnie"), 296, 368);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    SetHint(BitBtn2, QStringLiteral("Informacje o programie"));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });

    // Tab order: the answer buttons, then the exit and the about button.
    QWidget* previous = m_buttons.front();
    // The first pass meets previous itself and is skipped, so no button is chained to itself.
    for (QWidget* next : m_buttons)
        if (next != previous) {
            setTabOrder(previous, next);
            previous = next;
        }
    setTabOrder(previous, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    m_buttons.front()->setFocus();

    MakeMainWindow();
}

// ---- What a round needs of the window

void TForm1::ShowScore(ScoreDisplay display, const QString& text) {
    switch (display) {
    case ScoreDisplay::zadane:
        zadane->SetCaption(text);
        break;
    case ScoreDisplay::dobre:
        dobre->SetCaption(text);
        break;
    case ScoreDisplay::zle:
        zle->SetCaption(text);
        break;
    case ScoreDisplay::procent:
        procent->SetCaption(text);
        break;
    }
}

void TForm1::ShowErrorBox(const QString& message) {
    // The qualified name matters: unqualified, the call would find this member and recurse without
    // end.
    vexilo::ShowErrorBox(message);
}

QString TForm1::ButtonCaption(int k) const {
    return Button(k)->text();
}

QString TForm1::DecimalSeparator() const {
    return vexilo::DecimalSeparator();
}

// ---- Event handlers

void TForm1::FormActivate() {
    m_random.Reseed();
    klik->Click();
}

void TForm1::FormClose(QCloseEvent& event) {
    event.accept();
    m_verdict.Show(procent->Caption(), m_rounds.Score.Percent);
}

void TForm1::BitBtn1Click() {
    m_verdict.Show(procent->Caption(), m_rounds.Score.Percent);
}

// Finds k by comparing pointers, since the connection passes the button and not its number; a
// Sender that is none of the answer buttons is ignored.
void TForm1::Button1Click(QObject* Sender) {
    for (int k = 1; k <= FlagCount; ++k)
        if (Sender == Button(k)) {
            // Logged first, because setting up the next round changes TargetIndex.
            qCDebug(lcEvents, "answer %d %s", k, k == m_rounds.TargetIndex ? "right" : "wrong");
            m_rounds.GiveAnswer(k, *this);
            return;
        }
}

// The target is drawn before the picture is loaded, so a failed load shows the error box but
// leaves the new target in force.
void TForm1::klikClick() {
    const QString path = m_rounds.DrawFlag();
    qCDebug(lcEvents, "round target=%d", m_rounds.TargetIndex);
    try {
        Image1->LoadFromFile(m_folder.FileFor(path));
    } catch (const std::exception&) {
        ShowErrorBox(QString::fromUtf16(FolderErrorText));
    }
}

// Does nothing until SetAboutBox has supplied a window.
void TForm1::BitBtn2Click() {
    if (AboutBox)
        AboutBox->ShowAbout();
}

} // namespace nameflag
