/*
 * Runs the find-the-flag game in one window: nine picture boxes, a panel with the name to look for
 * and four score lines. FormActivate() reseeds the random source and sets up a round, for which
 * m_rounds is handed this window to fill. A click or a digit key leads to PlaceClick(), which
 * judges the place, shows a missed flag in Form2, refreshes the score and sets up the next round.
 * The counts live in m_rounds.Score, and the labels follow them when ShowScore() runs.
 */
#include "form1.h"

#include "aboutbox.h"
#include "accessibility.h"
#include "controls.h"
#include "events.h"
#include "form2.h"
#include "messages.h"
#include "picturebox.h"
#include "platform.h"
#include "randomsource.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include <exception>

namespace findflag {

using namespace vexilo;

namespace {

// The grid of places: three columns and three rows, place k row by row.
constexpr int PlaceLefts[] = {16, 160, 304};
constexpr int PlaceTops[] = {64, 160, 256};
// Columns are 144 apart and rows 96 apart, so this size leaves gaps of 15 across and 7 down. A
// larger box must stay within those steps or it overlaps its neighbour.
constexpr int PlaceWidth = 129;
constexpr int PlaceHeight = 89;

Label* scoreLabel(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    auto* label = new Label(parent, left, top, caption);
    label->setObjectName(QLatin1String(name));
    label->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt12));
    return label;
}

Bevel* scoreBevel(QWidget* parent, const char* name, int top) {
    auto* bevel = new Bevel(parent, 16, top, 161, 33);
    bevel->setObjectName(QLatin1String(name));
    return bevel;
}

} // namespace

TForm1::TForm1(RandomSource& random, PictureFolder folder)
    : Form(QStringLiteral("Vexilo i USNavy v.1.0"), ClientSizeFor(QSize(463, 520)).width(),
           ClientSizeFor(QSize(463, 520)).height())
    , m_random(random)
    , m_folder(std::move(folder))
    , m_rounds(random)
    , m_verdict(FindFlagVerdict) {
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon(QStringLiteral(":/icons/findflag.xpm")))));

    using Handler = void (TForm1::*)();
    // Entry k - 1 must be the handler for place k, because the handler alone decides which place
    // is judged. An entry left out would still compile and leave a null pointer at the end of the
    // table.
    static constexpr Handler ImageClicks[PlaceCount] = {
        &TForm1::Image1Click, &TForm1::Image2Click, &TForm1::Image3Click,
        &TForm1::Image4Click, &TForm1::Image5Click, &TForm1::Image6Click,
        &TForm1::Image7Click, &TForm1::Image8Click, &TForm1::Image9Click,
    };
    for (int k = 1; k <= PlaceCount; ++k) {
        // Place 6 gives (6 - 1) % 3 = 2 and (6 - 1) / 3 = 1, so its box stands at 304, 160: last
        // column, middle row.
        auto* image = new PictureBox(this, PlaceLefts[(k - 1) % 3], PlaceTops[(k - 1) / 3],
                                     PlaceWidth, PlaceHeight);
        image->setObjectName(QStringLiteral("Image%1").arg(k));
        image->setAccessibleName(QStringLiteral("Flaga %1").arg(k));
        const Handler click = ImageClicks[k - 1];
        // click is captured by value because the local is gone when the signal arrives.
        connect(image, &PictureBox::clicked, this,
                [this, click] { Guarded([this, click] { (this->*click)(); }); });
        m_images[k - 1] = image;
    }
    Image1 = m_images[0];
    Image2 = m_images[1];
    Image3 = m_images[2];
    Image4 = m_images[3];
    Image5 = m_images[4];
    Image6 = m_images[5];
    Image7 = m_images[6];
    Image8 = m_images[7];
    Image9 = m_images[8];

    Label1 = new Label(this, 8, 22, QStringLiteral("SZUKAMY:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt14, true));

    // The bevels are 33 high but 32 apart, so neighbours overlap by one pixel: the first covers
    // 352 to 384 and the second starts at 384. Each label below sits 8 under the top of its bevel.
    Bevel1 = scoreBevel(this, "Bevel1", 352);
    Bevel2 = scoreBevel(this, "Bevel2", 384);
    Bevel3 = scoreBevel(this, "Bevel3", 416);
    Bevel4 = scoreBevel(this, "Bevel4", 448);

    Label2 = scoreLabel(this, "Label2", 24, 360, QStringLiteral("Zadano :"));
    Label3 = scoreLabel(this, "Label3", 24, 392, QStringLiteral("Dobre :"));
    Label4 = scoreLabel(this, "Label4", 24, 424, QString::fromUtf8("Złe :"));
    Label5 = scoreLabel(this, "Label5", 24, 456, QStringLiteral("Procent :"));
    Label6 = scoreLabel(this, "Label6", 104, 360, QStringLiteral("0"));
    Label7 = scoreLabel(this, "Label7", 104, 392, QStringLiteral("0"));
    Label8 = scoreLabel(this, "Label8", 104, 424, QStringLiteral("0"));
    Label9 = scoreLabel(this, "Label9", 104, 456, QStringLiteral("0"));

    Panel1 = new Panel(this, 120, 8, 313, 41);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt14, true));

    BitBtn1 = new BitBtn(this, BitBtnKind::Cancel, QString::fromUtf8("&Wyjdź"), 368, 456);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });

    BitBtn2 = new BitBtn(this, BitBtnKind::Help, QStringLiteral("&O mnie"), 288, 456);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });

    // The two buttons are the only tab stops; the exit button has the focus.
    setTabOrder(BitBtn1, BitBtn2);
    BitBtn1->setFocus();

    MakeMainWindow();
}

// ---- What a round needs of the window

void TForm1::ShowTargetName(const QString& name) {
    Panel1->SetCaption(name);
}

void TForm1::LoadPlacePicture(int k, const QString& path) {
    Image(k)->LoadFromFile(m_folder.FileFor(path));
}

// ---- Routines

void TForm1::ShowScore() {
    const TScore& score = m_rounds.Score;
    Label6->SetCaption(FormatCount(score.AskedCount));
    Label7->SetCaption(FormatCount(score.RightCount));
    Label8->SetCaption(FormatCount(score.WrongCount));
    // Percent is shown as stored, not worked out here, so UpdatePercent() has to run first
    // whenever the counts have changed.
    Label9->SetCaption(FormatPercent(score.Percent, DecimalSeparator()));
}

void TForm1::SetUpRound() {
    // Reads the target when it is called, so it has to run after the draw. It runs on failure too,
    // so a round whose pictures did not load still leaves its line in the log. The start-up
    // benchmark waits for a line that begins with "round ", so keep that prefix.
    const auto logRound = [this] {
        qCDebug(lcEvents, "round target=%d place=%d", m_rounds.TargetIndex, m_rounds.TargetPlace);
    };
    try {
        m_rounds.SetUpRound(*this);
    } catch (...) {
        logRound();
        throw;
    }
    logRound();
}

void TForm1::PlaceClick(int k) {
    // A reference, not a copy: the counts that JudgeClick() changes and the percentage updated
    // below belong to the same score that ShowScore() and the verdict read.
    TScore& score = m_rounds.Score;
    const bool right = m_rounds.JudgeClick(k);
    qCDebug(lcEvents, "click %d %s", k, right ? "right" : "wrong");
    if (!right && Form2) {
        // The answer is filled in before SetUpRound() below, while m_rounds still holds the flag
        // that was missed. Afterwards TargetName and TargetPath would belong to the next round. A
        // right click, or a null Form2, skips this block and goes straight to the score.
        Form2->ShowAnswer();
        Form2->Panel1->SetCaption(m_rounds.TargetName);
        try {
            Form2->Image1->LoadFromFile(m_folder.FileFor(m_rounds.TargetPath));
        } catch (...) {
            // The answer has been counted: the percentage and the score on
            // display follow the counts before the failure is reported, so
            // that a verdict given next judges what the counts say. The
            // click sets up no new round.
            score.UpdatePercent();
            ShowScore();
            throw;
        }
    }
    score.UpdatePercent();
    ShowScore();
    SetUpRound(); // a failure here goes to the default error report
}

// ---- Event handlers

void TForm1::FormActivate() {
    // m_rounds was built on this same random source, so reseeding has to come before SetUpRound()
    // to affect the draws of the new round.
    m_random.Reseed();
    ShowScore();
    try {
        SetUpRound();
    } catch (const std::exception&) {
        // A round that fails here is reported with the folder message and goes no further, whereas
        // PlaceClick() lets the same failure out to its caller. The score is already on display by
        // then.
        ShowMessage(QString::fromUtf16(FolderProblemText));
    }
}

void TForm1::FormClose(QCloseEvent& event) {
    event.accept();
    // The text comes from the label and the number from the score. They agree because PlaceClick()
    // updates the percentage and then the labels, even when the answer picture fails to load.
    m_verdict.Show(Label9->Caption(), m_rounds.Score.Percent);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // The digits 1 to 9, on the main row or the keypad (with Shift where the
    // keyboard needs it for a digit), press places 1 to 9 as a click would.
    // A held key presses once.
    const int k = event->key() - Qt::Key_0;
    // Shift and the keypad flag are masked out, so Shift+3 and keypad 3 both press place 3, while
    // Ctrl+3 keeps a modifier and goes on to Form. Key 0 gives k = 0 and goes there too.
    const Qt::KeyboardModifiers others =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (k >= 1 && k <= PlaceCount && others == Qt::NoModifier) {
        // Repeats of a held digit are swallowed here rather than passed on to Form.
        if (!event->isAutoRepeat())
            PressPictureBox(Image(k));
        return;
    }
    Form::keyPressEvent(event);
}

// This handler and the eight after it differ only in the place number they pass, which must match
// their position in ImageClicks.
void TForm1::Image1Click() {
    PlaceClick(1);
}

void TForm1::Image2Click() {
    PlaceClick(2);
}

void TForm1::Image3Click() {
    PlaceClick(3);
}

void TForm1::Image4Click() {
    PlaceClick(4);
}

void TForm1::Image5Click() {
    PlaceClick(5);
}

void TForm1::Image6Click() {
    PlaceClick(6);
}

void TForm1::Image7Click() {
    PlaceClick(7);
}

void TForm1::Image8Click() {
    PlaceClick(8);
}

void TForm1::Image9Click() {
    PlaceClick(9);
}

void TForm1::BitBtn1Click() {
    // The same verdict call as in FormClose(), with the same need for label and score to agree.
    m_verdict.Show(Label9->Caption(), m_rounds.Score.Percent);
}

void TForm1::BitBtn2Click() {
    if (AboutBox)
        AboutBox->ShowAbout();
}

} // namespace findflag
