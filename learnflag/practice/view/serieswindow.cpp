/*
 * Runs a practice series in one reusable dialog: it shows new flags, asks questions, takes answers
 * and ends with a summary. start() builds a PracticeSeries, showStep() picks the page for its
 * current step, and next() moves it on until endSeries() is reached. An answer goes from answer()
 * to writeAnswer(), which writes the learner's file first and only then lets the series count it
 * and showAnswer() show the verdict. When the file is busy, the answer or the series record is
 * kept aside and a shared timer retries it through writeWaiting(). Pictures are drawn to fit their
 * places, kept by flag and size, and drawn again when a place is resized.
 */
#include "serieswindow.h"

#include "activation.h"
#include "events.h"
#include "flagimages.h"
#include "flagpictures.h"
#include "messages.h"
#include "oneanswer.h"
#include "randomsource.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace learnflag {

namespace {

// The asked picture, a picture choice, and each of the pair after a wrong
// answer, at the window's natural size: large enough to tell the two flags
// apart. Each picture fills the room its place has in the window, from
// MinScale to MaxScale times these, in steps of ScaleStep.
constexpr QSize AskedArea(300, 210);
constexpr QSize ChoiceArea(180, 126);
constexpr QSize PairArea(200, 140);
constexpr qreal MinScale = 0.5;
constexpr qreal MaxScale = 3;
constexpr qreal ScaleStep = 0.05;
// A button's frame and padding around its picture.
constexpr QSize ButtonFrame(14, 14);
// The window's size at first: it fits a 1024x768 screen with a panel and a
// title bar, and a 1366x768 one at a scale of 1.25.
constexpr QSize FirstSize(640, 560);
// How often a write that waits for another window is tried again, and
// after how long the window says that it waits (milliseconds).
constexpr int RetryInterval = 50;
constexpr int WaitShownAfter = 700;

// The pages of the choices.
constexpr int NameChoices = 0;
constexpr int PictureChoices = 1;

// The marks of the right choice and of a wrong one chosen, besides their
// colours.
constexpr char16_t RightMark[] = u" ✓";
constexpr char16_t WrongMark[] = u" ✗";

// Picture choices carry just their number, since the name would give the answer away. Numbers
// start at 1 to match the keys, so index 0 reads "1".
QString choiceText(const Question& question, int index) {
    if (question.kind == Question::Kind::NameAsked)
        return QString::number(index + 1);
    return QStringLiteral("%1. %2").arg(index + 1).arg(flagName(question.choices.at(index)));
}

// Named with its key, as it reads.
QString choiceName(const Question& question, int index) {
    // arg() replaces both places marked %1, so index 2 reads "3. Obraz 3".
    if (question.kind == Question::Kind::NameAsked)
        return QStringLiteral("%1. Obraz %1").arg(index + 1);
    return QStringLiteral("%1. %2").arg(index + 1).arg(flagName(question.choices.at(index)));
}

// Rounds each side by itself: 300x210 at 0.5 gives 150x105.
QSize scaled(QSize size, qreal factor) {
    return QSize(qRound(size.width() * factor), qRound(size.height() * factor));
}

// Says text on the accessibility bus as an alert of the widget that shows
// it: a screen reader reads it out.
void announce(QWidget* widget) {
    // With no assistive client active there is nobody to tell, and the events are not built.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QAccessibleEvent nameChanged(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

// pointSizeF() is not positive for a font whose size was set in pixels; such a font is scaled by
// its pixel size instead. A 10 point font at 1.25 becomes 12.5 points.
QFont scaledFont(QFont font, qreal factor, bool bold) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setBold(bold);
    return font;
}

QString boxText(int box) {
    return box == NewBox ? QStringLiteral("nowa") : QStringLiteral("poziom %1").arg(box);
}

// The verdict's green or red, as it reads on the window's background: dark
// on a light one, light on a dark one.
QString verdictStyle(const QPalette& palette, bool right) {
    // Lightness runs from 0 to 255, so 128 splits it in half.
    const bool darkBackground = palette.color(QPalette::Window).lightness() < 128;
    const char* colour =
        right ? (darkBackground ? "#a5d6a7" : "#1b5e20") : (darkBackground ? "#ef9a9a" : "#b71c1c");
    return QStringLiteral("color: %1;").arg(QLatin1String(colour));
}

} // namespace

// The current day comes from a function, not a stored date: it is asked again at each write, so a
// series that runs past midnight dates each answer by the day it is written.
SeriesWindow::SeriesWindow(const FlagPictures& pictures, const Likeness& likeness,
                           LearnerStore store, std::unique_ptr<vexilo::RandomSource> random,
                           QWidget* parent)
    : QDialog(parent)
    , m_pictures(pictures)
    , m_likeness(likeness)
    , m_store(std::move(store))
    , m_random(std::move(random))
    , m_today([] { return QDate::currentDate(); }) {
    setObjectName(QStringLiteral("seriesWindow"));
    // Closing hides the window and does not delete it. The launcher keeps its pointer and starts
    // the next series in the same window, and the retry timer can still finish a pending write.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Never waits for another window's write: tries again instead.
    m_store.setLockWait(0);
    // Left stopped here; writeAnswer() and writeSeries() start it when they find the file busy.
    m_retry = new QTimer(this);
    m_retry->setInterval(RetryInterval);
    connect(m_retry, &QTimer::timeout, this, [this] { vexilo::guarded([&] { writeWaiting(); }); });
    // The order sets the page numbers used elsewhere: 0 is the question, 1 the end and 2 the new
    // flag. showQuestion(), showSummary(), showNewFlag() and keyPressEvent() depend on it.
    m_pages = new QStackedWidget;
    m_pages->addWidget(makeQuestionPage());
    m_pages->addWidget(makeEndPage());
    m_pages->addWidget(makeNewFlagPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    auto* close = new QAction(this);
    close->setShortcuts(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    // One of the program's windows, as the trainers' are (activation.h).
    // One gesture, one answer: see answer().
    vexilo::ActivationTracker::instance().addWindow(this);
}

SeriesWindow::~SeriesWindow() = default;

// Builds the page once and leaves it empty; showQuestion() fills it for each question and
// showAnswer() changes it after the answer.
QWidget* SeriesWindow::makeQuestionPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("questionPage"));

    m_number = new QLabel;
    m_number->setObjectName(QStringLiteral("questionNumber"));
    m_score = new QLabel;
    m_score->setObjectName(QStringLiteral("seriesScore"));
    m_score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* top = new QHBoxLayout;
    top->addWidget(m_number);
    top->addStretch(1);
    top->addWidget(m_score);

    m_prompt = new QLabel;
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setFont(scaledFont(font(), 1.25, true));
    m_prompt->setAlignment(Qt::AlignCenter);

    // What is asked: the picture, or the name. Either takes the focus as
    // a question appears, so that Enter or Space pressed once too often
    // answers nothing.
    m_askedPicture = new QLabel;
    m_askedPicture->setObjectName(QStringLiteral("askedPicture"));
    m_askedPicture->setAccessibleName(QStringLiteral("Flaga"));
    m_askedPicture->setAlignment(Qt::AlignCenter);
    // The layout alone decides the label's size. With the Ignored policy the pixmap does not count
    // as a size hint, so a larger picture cannot push the window wider and set off another resize.
    // The explicit minimum keeps the place from shrinking below the smallest scale, and the event
    // filter redraws the picture when the place changes.
    m_askedPicture->setMinimumSize(scaled(AskedArea, MinScale));
    m_askedPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_askedPicture->installEventFilter(this);
    m_askedPicture->setFocusPolicy(Qt::StrongFocus);
    m_askedName = new QLabel;
    m_askedName->setObjectName(QStringLiteral("askedName"));
    m_askedName->setFont(scaledFont(font(), 2.0, true));
    m_askedName->setAlignment(Qt::AlignCenter);
    m_askedName->setFocusPolicy(Qt::StrongFocus);
    m_askedName->setTextInteractionFlags(Qt::NoTextInteraction);

    // The choices: four names, or four pictures, each kind on a page of
    // its own, so that the window keeps its size from one kind to the other.
    m_choicePages = new QStackedWidget;
    m_choicePages->setObjectName(QStringLiteral("choices"));
    // The loop's kind is both the page's index and the first index into m_choiceButtons, so
    // NameChoices and PictureChoices serve for either.
    for (int kind = 0; kind < 2; ++kind) {
        auto* choicePage = new QWidget;
        auto* choices = new QGridLayout(choicePage);
        choices->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            auto* button = new QPushButton;
            button->setObjectName(QStringLiteral("choice%1").arg(i + 1));
            // A choice must not become the dialog's default button, or Enter could answer. With
            // TabFocus a mouse click does not move the focus to it either.
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
            if (kind == PictureChoices) {
                button->setIconSize(scaled(ChoiceArea, MinScale));
                // The frame is added to the picture's smallest size: 90x63 becomes 104x77. area()
                // takes the same frame off again.
                button->setMinimumSize(scaled(ChoiceArea, MinScale) + ButtonFrame);
                button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
                button->installEventFilter(this);
            } else {
                button->setMinimumHeight(button->fontMetrics().height() * 2);
            }
            vexilo::connectGuarded(button, &QPushButton::clicked, this, [this, i] { answer(i); });
            // Two rows of two, read across: choices 1 and 2 above, 3 and 4 below.
            choices->addWidget(button, i / 2, i % 2);
            m_choiceButtons[kind][i] = button;
        }
        if (kind == NameChoices) {
            // Row 2 holds no button; it takes up the spare height.
            choices->setRowStretch(2, 1); // the names at the top of the room
        } else {
            choices->setRowStretch(0, 1); // the pictures take the room
            choices->setRowStretch(1, 1);
        }
        m_choicePages->addWidget(choicePage);
    }

    m_verdict = new QLabel;
    m_verdict->setObjectName(QStringLiteral("verdict"));
    m_verdict->setFont(scaledFont(font(), 1.15, true));
    m_verdict->setAlignment(Qt::AlignCenter);
    m_verdict->setWordWrap(true);

    // After a wrong answer: the flag chosen beside the right one.
    m_pair = new QWidget;
    m_pair->setObjectName(QStringLiteral("answerPair"));
    auto* pair = new QGridLayout(m_pair);
    pair->setContentsMargins(0, 0, 0, 0);
    // Side 0 is the flag chosen and side 1 the right one, here and wherever the pair is filled.
    for (int side = 0; side < 2; ++side) {
        m_pairPictures[side] = new QLabel;
        m_pairPictures[side]->setObjectName(side == 0 ? QStringLiteral("chosenPicture")
                                                      : QStringLiteral("rightPicture"));
        m_pairPictures[side]->setMinimumSize(scaled(PairArea, MinScale));
        m_pairPictures[side]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pairPictures[side]->installEventFilter(this);
        m_pairPictures[side]->setAlignment(Qt::AlignCenter);
        m_pairCaptions[side] = new QLabel;
        m_pairCaptions[side]->setObjectName(side == 0 ? QStringLiteral("chosenCaption")
                                                      : QStringLiteral("rightCaption"));
        m_pairCaptions[side]->setAlignment(Qt::AlignCenter);
        pair->addWidget(m_pairPictures[side], 0, side);
        pair->addWidget(m_pairCaptions[side], 1, side);
    }
    pair->setRowStretch(0, 1); // the pictures take the room
    // What is asked, and in its place after a wrong answer the pair: one
    // area, as large as the largest of them.
    m_askedArea = new QStackedWidget;
    m_askedArea->setObjectName(QStringLiteral("askedArea"));
    m_askedArea->addWidget(m_askedPicture);
    m_askedArea->addWidget(m_askedName);
    m_askedArea->addWidget(m_pair);

    m_next = new QPushButton(QStringLiteral("&Dalej"));
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setAutoDefault(true);
    vexilo::connectGuarded(m_next, &QPushButton::clicked, this, [this] { next(); });
    m_stop = new QPushButton(QStringLiteral("&Zakończ serię"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setAutoDefault(true);
    vexilo::connectGuarded(m_stop, &QPushButton::clicked, this, [this] { endSeries(); });
    auto* keys = new QLabel(QStringLiteral("Klawisze 1–4: odpowiedź · Enter: dalej · "
                                           "Esc: koniec serii"));
    keys->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(keys, 1);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_next);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_prompt);
    // Of the spare height the asked area gets three parts and the choices two.
    layout->addWidget(m_askedArea, 3);
    layout->addWidget(m_choicePages, 2);
    layout->addWidget(m_verdict);
    layout->addLayout(bottom);
    return page;
}

// Builds the summary page with its three ways on. The two that start another series load the
// learner's file first, so that answers written elsewhere in the meantime are taken in; if it
// cannot be read, the message is shown and the summary stays.
QWidget* SeriesWindow::makeEndPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("endPage"));
    m_endTitle = new QLabel(QStringLiteral("Koniec serii"));
    m_endTitle->setFont(scaledFont(font(), 1.5, true));
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("seriesSummary"));
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after the interaction flags, because setting those gives the label a focus policy of
    // their choosing. This one lets Tab reach the summary, so that it can be selected from the
    // keyboard.
    m_summary->setFocusPolicy(Qt::StrongFocus);

    m_again = new QPushButton(QStringLiteral("&Następna seria"));
    m_again->setObjectName(QStringLiteral("againButton"));
    m_again->setAutoDefault(true);
    vexilo::connectGuarded(m_again, &QPushButton::clicked, this, [this] {
        const LearnerStore::Result read = m_store.load(m_progress.learner);
        if (!read.ok()) {
            vexilo::showErrorTitledProgram(read.message);
            return;
        }
        // The length kept from the last ordinary series, which extra practice in between does not
        // change.
        start(read.progress, m_length);
    });
    m_extra = new QPushButton(QStringLiteral("Ćwicz naj&słabsze"));
    m_extra->setObjectName(QStringLiteral("extraButton"));
    m_extra->setAutoDefault(true);
    m_extra->setToolTip(
        QStringLiteral("Dodatkowe ćwiczenie najsłabszych flag; poziomy nie rosną."));
    vexilo::connectGuarded(m_extra, &QPushButton::clicked, this, [this] {
        const LearnerStore::Result read = m_store.load(m_progress.learner);
        if (!read.ok()) {
            vexilo::showErrorTitledProgram(read.message);
            return;
        }
        start(read.progress, ExtraPracticeLength, PracticeSeries::Mode::ExtraPractice);
    });
    m_close = new QPushButton(QStringLiteral("Za&mknij"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_extra);
    buttons->addWidget(m_again);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_endTitle);
    layout->addWidget(m_summary, 1);
    layout->addLayout(buttons);
    return page;
}

// Builds the page that presents a flag before it is asked. It has stop and next buttons of its
// own, as those of the question page are hidden while this one shows.
QWidget* SeriesWindow::makeNewFlagPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("newFlagPage"));
    auto* title = new QLabel(QStringLiteral("Nowa flaga"));
    title->setObjectName(QStringLiteral("newFlagTitle"));
    title->setFont(scaledFont(font(), 1.5, true));
    title->setAlignment(Qt::AlignCenter);
    m_newPicture = new QLabel;
    m_newPicture->setObjectName(QStringLiteral("newPicture"));
    m_newPicture->setAlignment(Qt::AlignCenter);
    m_newPicture->setMinimumSize(scaled(AskedArea, MinScale));
    m_newPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_newPicture->installEventFilter(this);
    m_newName = new QLabel;
    m_newName->setObjectName(QStringLiteral("newName"));
    m_newName->setFont(scaledFont(font(), 2.0, true));
    m_newName->setAlignment(Qt::AlignCenter);
    m_newName->setFocusPolicy(Qt::StrongFocus);
    auto* hint = new QLabel(QStringLiteral("Zapamiętaj ją: za chwilę o nią zapytam."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    m_newNext = new QPushButton(QStringLiteral("&Dalej"));
    m_newNext->setObjectName(QStringLiteral("newNextButton"));
    m_newNext->setAutoDefault(true);
    vexilo::connectGuarded(m_newNext, &QPushButton::clicked, this, [this] { next(); });
    auto* stop = new QPushButton(QStringLiteral("&Zakończ serię"));
    stop->setObjectName(QStringLiteral("newStopButton"));
    stop->setAutoDefault(true);
    vexilo::connectGuarded(stop, &QPushButton::clicked, this, [this] { endSeries(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(stop);
    buttons->addWidget(m_newNext);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(m_newPicture, 1);
    layout->addWidget(m_newName);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    return page;
}

// Begins a series in this window, replacing the one before. The progress given becomes the
// window's own copy, which later writes replace with what the store returns.
void SeriesWindow::start(const Progress& progress, int length, PracticeSeries::Mode mode) {
    m_progress = progress;
    // Extra practice has a length of its own and leaves m_length alone, so that the button for the
    // next series still uses the length the learner chose.
    m_length = mode == PracticeSeries::Mode::Levels
                   ? std::clamp(length, MinSeriesLength, MaxSeriesLength)
                   : m_length;
    m_random->reseed();
    // The flag on screen last, which the next series does not ask first.
    const int lastAsked = m_series && m_series->answers() > 0 ? m_series->question().asked : 0;
    // The last flag asked is read from the old series just above, before this assignment destroys
    // it. It is 0 when there was no series or nothing in it was answered.
    m_series = std::make_unique<PracticeSeries>(progress, m_today, length, m_likeness, *m_random,
                                                mode, lastAsked);
    // Cleared before the log line below calls showingNew(), which is false for an ended series.
    m_ended = false;
    m_outcome = {};
    setWindowTitle(
        mode == PracticeSeries::Mode::Levels
            ? QStringLiteral("Powtórki – %1").arg(progress.learner)
            : QStringLiteral("Powtórki – %1 – ćwiczenie dodatkowe").arg(progress.learner));
    // stepsAhead() leaves out the step that comes up first, so a new flag there is added through
    // showingNew(): two new flags ahead and one in front are logged as new=3.
    qCDebug(lcEvents, "practice series learner=%s length=%d new=%d extra=%d",
            qUtf8Printable(progress.learner), m_series->questionCount(),
            int(std::count_if(m_series->stepsAhead().cbegin(), m_series->stepsAhead().cend(),
                              [](const PracticeSeries::Step& s) {
                                  return s.kind == PracticeSeries::Step::Kind::ShowNew;
                              })) +
                int(showingNew()),
            int(mode == PracticeSeries::Mode::ExtraPractice));
    m_summary->clear();
    showStep();
}

// True while the current step presents a new flag. answer() refuses answers then, while next() may
// go on without one.
bool SeriesWindow::showingNew() const {
    return !m_ended && m_series && !m_series->atEnd() &&
           m_series->step().kind == PracticeSeries::Step::Kind::ShowNew;
}

// Every move to another step goes through here. A series with no steps at all goes straight to the
// end page, which then says why there was nothing to ask.
void SeriesWindow::showStep() {
    if (m_series->atEnd()) {
        endSeries();
        return;
    }
    if (m_series->step().kind == PracticeSeries::Step::Kind::ShowNew)
        showNewFlag();
    else
        showQuestion();
}

void SeriesWindow::showNewFlag() {
    const int place = m_series->step().place;
    m_pages->setCurrentIndex(2);
    // Sized by the room the label has at this moment. If the layout gives it another size later,
    // the resize reaches eventFilter() and the picture is drawn again.
    const QPixmap shown = picture(place, area(m_newPicture, AskedArea));
    m_newPicture->setPixmap(shown);
    m_newPicture->setAccessibleName(flagName(place));
    m_newName->setText(flagName(place));
    // There is nothing to answer here, so Enter may go on at once.
    m_newNext->setFocus(Qt::OtherFocusReason);
    qCDebug(lcEvents, "practice new flag %d", place);
}

// Finds the largest size of natural's proportions that fits the place, rounded down to a step of
// the scale. For AskedArea in a label of 400x300 the sides allow 1.33 and 1.43; the smaller rounds
// down to 1.3, giving 390x273. Steps keep a dragged window from asking picture() for a new size at
// each pixel. In a place too small for MinScale, the result is still the MinScale size.
QSize SeriesWindow::area(const QWidget* place, QSize natural) const {
    QSize room = place->contentsRect().size();
    if (qobject_cast<const QPushButton*>(place))
        room -= ButtonFrame;
    const qreal fit =
        std::min(qreal(room.width()) / natural.width(), qreal(room.height()) / natural.height());
    const qreal scale = std::clamp(std::floor(fit / ScaleStep) * ScaleStep, MinScale, MaxScale);
    return scaled(natural, scale);
}

// The launcher gives the window this size when it opens it; the layout's minimum wins where it is
// larger, as with big fonts.
QSize SeriesWindow::sizeHint() const {
    return FirstSize.expandedTo(minimumSizeHint());
}

// Watches the picture labels and the picture buttons. The event is passed on, so the widget still
// handles its own resize.
bool SeriesWindow::eventFilter(QObject* watched, QEvent* event) {
    // A picture's place resized: the picture follows.
    if (event->type() == QEvent::Resize && m_series)
        vexilo::guarded([this] { showPictures(); });
    return QDialog::eventFilter(watched, event);
}

// Redraws the pictures of the current step at their present sizes and touches nothing else: texts,
// marks and focus stay as they are. It can run at any moment of a series, so it first leaves when
// there is no step to draw.
void SeriesWindow::showPictures() {
    if (!m_series || m_ended || m_series->atEnd())
        return;
    if (showingNew()) {
        m_newPicture->setPixmap(picture(m_series->step().place, area(m_newPicture, AskedArea)));
        return;
    }
    const Question& question = m_series->question();
    if (question.kind == Question::Kind::PictureAsked)
        m_askedPicture->setPixmap(picture(question.asked, area(m_askedPicture, AskedArea)));
    else
        for (int i = 0; i < 4; ++i) {
            QPushButton* choiceButton = choice(i);
            const QSize size = area(choiceButton, ChoiceArea);
            choiceButton->setIconSize(size);
            choiceButton->setIcon(QIcon(picture(question.choices.at(i), size)));
        }
    // m_chosen is -1 until a choice is made, and answered() stays false while the answer waits to
    // be written, so the pair is drawn only after a wrong answer that has been counted. Both
    // pictures take the size of the first place, so that the two flags are compared at the same
    // scale.
    if (m_series->answered() && m_chosen >= 0 && question.choices.at(m_chosen) != question.asked) {
        m_pairPictures[0]->setPixmap(
            picture(question.choices.at(m_chosen), area(m_pairPictures[0], PairArea)));
        m_pairPictures[1]->setPixmap(picture(question.asked, area(m_pairPictures[0], PairArea)));
    }
}

// Takes the button from the choice page showing now, so the page must be switched before this is
// called for a new question.
QPushButton* SeriesWindow::choice(int index) const {
    return m_choiceButtons.at(m_choicePages->currentIndex()).at(index);
}

// Also true before the first start(). The launcher raises the window instead of asking for a
// learner only while it is visible and this is false.
bool SeriesWindow::atEnd() const {
    return m_ended || !m_series;
}

QPixmap SeriesWindow::picture(int place, QSize area) {
    // Packs the flag and the size into one number: the place above bit 32, the width above bit 16,
    // the height below. The largest area is 900x630, three times AskedArea, so neither side can
    // spill into the next field.
    const quint64 key = (quint64(place) << 32) | (quint64(area.width()) << 16) | area.height();
    auto known = m_shown.constFind(key);
    if (known != m_shown.cend())
        return *known;
    const QPixmap made = flagPixmap(m_pictures, place, area, devicePixelRatioF());
    // A picture that could not be made is kept as well, so it is not tried again at this size.
    m_shown.insert(key, made);
    return made;
}

// Draws the question's pictures into the store that picture() keeps, so that filling the page
// finds them ready.
void SeriesWindow::prepare(const Question& question) {
    if (question.kind == Question::Kind::PictureAsked) {
        picture(question.asked, area(m_askedPicture, AskedArea));
        return;
    }
    // Named directly rather than through choice(), because the page of the picture choices may not
    // be the current one yet.
    const QPushButton* choiceButton = m_choiceButtons[PictureChoices][0];
    for (int place : question.choices)
        picture(place, area(choiceButton, ChoiceArea));
}

// Fills the question page from the series' current question and wipes what earlier steps left,
// hidden widgets included, since their texts and accessible names could otherwise still give a
// flag away.
void SeriesWindow::showQuestion() {
    const Question& question = m_series->question();
    // The new flag shown before, hidden now, must not name it.
    m_newPicture->clear();
    m_newPicture->setAccessibleName(QString());
    m_newName->clear();
    m_pages->setCurrentIndex(0);
    prepare(question);
    // Nothing chosen yet; showPictures() checks for this before it uses m_chosen as an index.
    m_chosen = -1;
    const bool pictureAsked = question.kind == Question::Kind::PictureAsked;
    const QString number = QStringLiteral("Pytanie %1 z %2")
                               .arg(m_series->questionNumber())
                               .arg(m_series->questionCount());
    m_number->setText(number);
    m_score->setText(QStringLiteral("Dobrze: %1 · Źle: %2")
                         .arg(m_series->right())
                         .arg(m_series->answers() - m_series->right()));
    const QString prompt = pictureAsked ? QStringLiteral("Jak nazywa się ta flaga?")
                                        : QStringLiteral("Która to flaga?");
    m_prompt->setText(prompt);
    // Read with its number and prompt.
    m_pages->widget(0)->setAccessibleName(number + QStringLiteral(": ") + prompt);
    m_askedArea->setCurrentWidget(pictureAsked ? static_cast<QWidget*>(m_askedPicture)
                                               : static_cast<QWidget*>(m_askedName));
    // Must come before the loop over the choices: choice() returns the buttons of the current
    // page.
    m_choicePages->setCurrentIndex(pictureAsked ? NameChoices : PictureChoices);
    if (pictureAsked) {
        const QPixmap shown = picture(question.asked, area(m_askedPicture, AskedArea));
        m_askedPicture->setPixmap(shown);
        if (shown.isNull())
            m_askedPicture->setText(QStringLiteral("(nie da się odczytać obrazka)"));
        m_askedName->clear();
    } else {
        // The picture would answer the question when the name is asked, so it is removed even
        // though its label is hidden.
        m_askedPicture->clear();
        m_askedName->setText(flagName(question.asked));
    }
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = choice(i);
        // Takes away the frame and colour that markChoices() gave the button.
        button->setStyleSheet(QString());
        button->setText(choiceText(question, i));
        button->setAccessibleName(choiceName(question, i));
        button->setAccessibleDescription(QString());
        if (!pictureAsked) {
            const QSize size = area(button, ChoiceArea);
            button->setIconSize(size);
            button->setIcon(QIcon(picture(question.choices.at(i), size)));
        }
    }
    // An empty verdict also tells writeAnswer() that its waiting message has not been shown for
    // this question.
    m_verdict->clear();
    m_verdict->setAccessibleName(QString());
    // The other kind's choices, hidden, keep nothing of a question before.
    for (QPushButton* button : m_choiceButtons.at(pictureAsked ? PictureChoices : NameChoices)) {
        button->setText(QString());
        button->setAccessibleName(QString());
        button->setAccessibleDescription(QString());
        button->setStyleSheet(QString());
        button->setIcon(QIcon());
    }
    // The last answer's pair, hidden, must not name its flags either.
    for (int side = 0; side < 2; ++side) {
        m_pairPictures[side]->clear();
        m_pairPictures[side]->setAccessibleName(QString());
        m_pairCaptions[side]->clear();
    }
    // Enabled again by showAnswer(), so a question cannot be passed over with this button.
    m_next->setEnabled(false);
    (pictureAsked ? m_askedPicture : m_askedName)->setFocus(Qt::OtherFocusReason);
    qCDebug(lcEvents, "practice question %d %s asked=%d right=%d", m_series->questionNumber(),
            pictureAsked ? "picture" : "name", question.asked, question.rightIndex + 1);
}

// Takes the choice made by button or key, index 0 to 3. Further answers are ignored once the
// question is answered, and also while the first one still waits for the file, so each question is
// written once.
void SeriesWindow::answer(int index) {
    if (m_ended || !m_series || m_series->answered() || m_waiting)
        return;
    const Question question = m_series->question();
    if (index < 0 || index > 3 || showingNew())
        return;
    // Counted by the series once it is kept in the learner's file.
    const Answer given{question.asked, question.choices.at(index)};
    // Kept in a member because the write may succeed only at a later try, and writeAnswer() gives
    // it to the series then.
    m_chosen = index;
    // Told as the trainers tell it (oneanswer.h): a press within the
    // double-click interval after it, "Dalej" included, is held back. The
    // window itself answers once a question as well: further keys and clicks
    // on the choices are ignored, the focus moves to "Dalej", off the
    // choices, and Enter or Space at a new question presses nothing.
    vexilo::OneAnswerPerGesture::instance().answerGiven();
    qCDebug(lcEvents, "practice answer %d %s", index + 1, given.right() ? "right" : "wrong");
    writeAnswer(given);
}

// Tries once to put the answer in the learner's file. It is called by answer() first and then,
// while the file is busy, by the timer through writeWaiting(). Extra practice is passed to the
// store as a counting of its own.
void SeriesWindow::writeAnswer(const Answer& given) {
    const LearnerStore::Result written = m_store.recordAnswer(
        m_progress.learner, given, m_today(),
        m_series->mode() == PracticeSeries::Mode::Levels ? Counting::Levels
                                                         : Counting::ExtraPractice);
    if (written.status == LearnerStore::Status::Busy) {
        // Another window is writing the file: the answer is kept, and
        // written once it is done.
        if (!m_waiting) {
            // While this is set, answer() and next() do nothing and endSeries() puts the end off,
            // so the question stays as it is until the write is settled.
            m_waiting = given;
            m_waitingFor.start();
            m_retry->start();
            qCDebug(lcEvents, "practice answer waits");
        } else if (m_waitingFor.elapsed() >= WaitShownAfter && m_verdict->text().isEmpty()) {
            m_verdict->setText(QStringLiteral("Czekam na zapis odpowiedzi: plik postępów jest "
                                              "zajęty przez inne okno programu…"));
            m_verdict->setStyleSheet(QString());
        }
        return;
    }
    m_waiting.reset();
    // The timer is shared with the series record and goes on while that still waits.
    if (!m_seriesWaiting)
        m_retry->stop();
    if (!written.ok()) {
        writeFailed(written.message);
        return;
    }
    // Counted by the series now that the file keeps it.
    m_series->answer(m_chosen);
    // The store's result replaces the local copy, so whatever else the file held is taken over
    // with this answer. The launcher updates the chart's levels from the signal.
    m_progress = written.progress;
    m_series->setProgress(m_progress);
    emit progressChanged(m_progress);
    qCDebug(lcEvents, "practice answer written");
    showAnswer(given);
    // The end was asked for while the answer waited, by the stop button, Escape or closing the
    // window. It is carried out now that the series has counted the answer.
    if (m_endWhenWritten) {
        m_endWhenWritten = false;
        endSeries();
    }
}

// Shows the verdict on an answer that is written and counted already, so the score read from the
// series includes it. A right answer leaves the asked flag in place; a wrong one puts the pair
// there instead.
void SeriesWindow::showAnswer(const Answer& given) {
    const Question& question = m_series->question();
    markChoices();
    m_score->setText(QStringLiteral("Dobrze: %1 · Źle: %2")
                         .arg(m_series->right())
                         .arg(m_series->answers() - m_series->right()));
    m_number->setText(QStringLiteral("Pytanie %1 z %2")
                          .arg(m_series->questionNumber())
                          .arg(m_series->questionCount()));
    const QString rightName = flagName(question.asked);
    if (given.right()) {
        m_verdict->setText(QStringLiteral("Dobrze! To %1.").arg(rightName));
        m_verdict->setStyleSheet(verdictStyle(palette(), true));
    } else {
        const QString chosenName = flagName(given.answered);
        m_verdict->setText(
            QStringLiteral("Źle. Wybrano %1, a dobra odpowiedź to %2.").arg(chosenName, rightName));
        m_verdict->setStyleSheet(verdictStyle(palette(), false));
        // Both are drawn to the size of the first place, as in showPictures(), so that the flags
        // can be compared.
        m_pairPictures[0]->setPixmap(picture(given.answered, area(m_pairPictures[0], PairArea)));
        m_pairPictures[0]->setAccessibleName(chosenName);
        m_pairPictures[1]->setPixmap(picture(given.asked, area(m_pairPictures[0], PairArea)));
        m_pairPictures[1]->setAccessibleName(rightName);
        m_pairCaptions[0]->setText(QStringLiteral("Twoja odpowiedź: %1").arg(chosenName));
        m_pairCaptions[1]->setText(QStringLiteral("Dobra odpowiedź: %1").arg(rightName));
        m_askedArea->setCurrentWidget(m_pair);
    }
    // Set before the alert, which gives a screen reader the label's name to read.
    m_verdict->setAccessibleName(m_verdict->text());
    announce(m_verdict);
    // With no step left the button changes its text but still calls next(); showStep() then finds
    // the series at its end.
    const bool more = !m_series->stepsAhead().isEmpty();
    m_next->setText(more ? QStringLiteral("&Dalej") : QStringLiteral("&Koniec serii"));
    m_next->setEnabled(true);
    // After enabling, because a disabled button cannot take the focus.
    m_next->setFocus(Qt::OtherFocusReason);
    // The next question's pictures, while this answer is read; its choices
    // are drawn when it comes, so only an asked picture can be made now.
    if (more && m_series->stepsAhead().constFirst().kind == PracticeSeries::Step::Kind::Ask)
        QTimer::singleShot(0, this, [this, place = m_series->stepsAhead().constFirst().place] {
            // If the next question asks by name instead, this picture is simply kept for later. If
            // the window is resized meanwhile, picture() makes another at the new size.
            vexilo::guarded([&] { picture(place, area(m_askedPicture, AskedArea)); });
        });
}

// Marks the right choice in any case, and the chosen one only when it is wrong. With the right
// answer third and the first chosen, button 3 gets the tick and button 1 the cross; with the third
// chosen, there is only the tick.
void SeriesWindow::markChoices() {
    const Question& question = m_series->question();
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = choice(i);
        if (i == question.rightIndex) {
            button->setText(choiceText(question, i) + QString::fromUtf16(RightMark));
            // The text colour is set together with the background: a dark theme's light text would
            // be hard to read on this pale green.
            button->setStyleSheet(QStringLiteral(
                "QPushButton { background-color: #c8e6c9; border: 3px solid #2e7d32; "
                "color: black; padding: 4px; }"));
            button->setAccessibleDescription(QStringLiteral("dobra odpowiedź"));
        } else if (i == m_chosen) {
            button->setText(choiceText(question, i) + QString::fromUtf16(WrongMark));
            button->setStyleSheet(QStringLiteral(
                "QPushButton { background-color: #ffcdd2; border: 3px solid #c62828; "
                "color: black; padding: 4px; }"));
            button->setAccessibleDescription(QStringLiteral("twoja odpowiedź, zła"));
        }
    }
}

// Goes on from an answered question or from a new flag. An open question, or an answer still
// waiting for the file, holds the series where it is.
void SeriesWindow::next() {
    if (m_ended || !m_series || m_waiting || (!m_series->answered() && !showingNew()))
        return;
    m_series->next();
    showStep();
}

// Ends the series once, whichever way it was asked for: the stop buttons, Escape, the last step, a
// failed write or closing the window. Later calls return at once because m_ended is set.
void SeriesWindow::endSeries() {
    if (m_ended || !m_series)
        return;
    if (m_waiting) {
        // The last answer first: the series ends once it is written.
        m_endWhenWritten = true;
        return;
    }
    m_ended = true;
    m_series->end();
    // A series without a single answer leaves no record in the learner's file.
    if (m_series->answers() > 0)
        writeSeries(SeriesRecord{m_today(), m_series->answers(), m_series->right(), {}});
    m_outcome = m_series->summary();
    qCDebug(lcEvents, "practice end asked=%d right=%d", m_outcome.asked, m_outcome.right);
    showSummary();
}

void SeriesWindow::showSummary() {
    QStringList lines;
    const SeriesSummary& o = m_outcome;
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const bool extra = m_series->mode() == PracticeSeries::Mode::ExtraPractice;
    // Three openings: nothing was due, the series was stopped before its first answer, or there is
    // a score to give. Extra practice with no questions falls to the second, as the first speaks
    // of what is due today.
    if (o.asked == 0 && m_series->questionCount() == 0 && !extra) {
        lines.append(QStringLiteral("Na dziś nie ma nic do powtórki."));
    } else if (o.asked == 0) {
        lines.append(QStringLiteral("Seria skończyła się przed pierwszą odpowiedzią."));
    } else {
        lines.append(QStringLiteral("Dobrze: %1 z %2, źle: %3.")
                         .arg(o.right)
                         .arg(o.asked)
                         .arg(o.asked - o.right));
        // Fewer answers than questions means the series was broken off: 7 of 20 adds a line with
        // both numbers.
        if (o.asked < m_series->questionCount())
            lines.append(QStringLiteral("Seria przerwana po %1 z %2 pytań; odpowiedzi są zapisane.")
                             .arg(o.asked)
                             .arg(m_series->questionCount()));
        if (extra)
            lines.append(QStringLiteral("Ćwiczenie dodatkowe: poziomy nie rosną."));
    }
    // Adds a blank line, the heading and one line for each flag with its old and new level; an
    // empty list adds nothing, not even the heading.
    auto moves = [&lines](const QString& heading, const QList<SeriesSummary::Move>& list) {
        if (list.isEmpty())
            return;
        lines.append(QString());
        lines.append(heading);
        for (const SeriesSummary::Move& move : list)
            lines.append(QStringLiteral("  %1: %2 → %3")
                             .arg(flagName(move.place), boxText(move.from), boxText(move.to)));
    };
    moves(QStringLiteral("Nowe flagi:"), o.brought);
    moves(QStringLiteral("W górę:"), o.up);
    moves(QStringLiteral("W dół, do poziomu 1:"), o.down);
    if (!o.confusions.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("Pomylone w tej serii:"));
        for (const Confusion& c : o.confusions)
            lines.append(c.count == 1 ? QStringLiteral("  %1 wzięta za %2").arg(c.shown, c.taken)
                                      : QStringLiteral("  %1 wzięta za %2 (%3 razy)")
                                            .arg(c.shown, c.taken)
                                            .arg(c.count));
    }
    lines.append(QString());
    // What is still due today comes first; the next date is given only when nothing is left for
    // today.
    if (o.dueToday > 0) {
        lines.append(QStringLiteral("Do powtórki jeszcze dziś: %1.").arg(o.dueToday));
    } else if (o.nextDue.isValid()) {
        const QDate today = m_today();
        // The day after today is called "jutro"; a later one is written with its weekday and month
        // in Polish, whatever the system's language.
        const QString when = o.nextDue == today.addDays(1)
                                 ? QStringLiteral("jutro")
                                 : polish.toString(o.nextDue, QStringLiteral("dddd, d MMMM"));
        lines.append(
            QStringLiteral("Następne flagi do powtórki: %1 (%2).").arg(when).arg(o.dueThen));
    }
    // Shown when new flags remain but are held back. The limit itself is already too many, hence
    // the 1 taken off: a limit of 10 would read as at most 9.
    if (o.newLeft && !o.intakeOpen)
        lines.append(QStringLiteral("Nowe flagi przyjdą, gdy w poziomie 1 zostaną najwyżej %1 "
                                    "i seria pójdzie bez wielu błędów.")
                         .arg(MaxWaitingInFirstBox - 1));
    m_summary->setText(lines.join(QLatin1Char('\n')));
    m_pages->setCurrentIndex(1);
    // Another ordinary series is offered only if it would have something to ask: flags still due
    // today, or new ones that may come in.
    const bool more = o.dueToday > 0 || (o.intakeOpen && o.newLeft);
    m_again->setEnabled(more);
    m_extra->setEnabled(!weakestFlags(m_progress).isEmpty());
    // Enter pressed once more closes the window rather than starting another series.
    m_close->setFocus(Qt::OtherFocusReason);
}

// Writes the record of the finished series in the manner of writeAnswer(): a busy file leaves it
// waiting for the timer, without a message. If the write fails, the error is shown and the
// answers, written one by one before, stay in the file.
void SeriesWindow::writeSeries(const SeriesRecord& record) {
    const LearnerStore::Result written = m_store.recordSeries(m_progress.learner, record);
    if (written.status == LearnerStore::Status::Busy) {
        if (!m_seriesWaiting) {
            m_seriesWaiting = record;
            m_retry->start();
        }
        return;
    }
    m_seriesWaiting.reset();
    // An answer that still waits needs the timer to go on.
    if (!m_waiting)
        m_retry->stop();
    if (written.ok()) {
        m_progress = written.progress;
        m_series->setProgress(m_progress);
        emit progressChanged(m_progress);
    } else {
        vexilo::showErrorTitledProgram(written.message);
    }
}

// One write at each tick, the answer before the series record; the timer stops when it finds
// neither.
void SeriesWindow::writeWaiting() {
    if (m_waiting)
        writeAnswer(*m_waiting);
    else if (m_seriesWaiting)
        writeSeries(*m_seriesWaiting);
    else
        m_retry->stop();
}

void SeriesWindow::writeFailed(const QString& message) {
    // The answer is not counted; what was written before stays.
    vexilo::showErrorTitledProgram(message);
    // The answer no longer waits by now, so this ends the series at once instead of putting the
    // end off.
    endSeries();
}

// Handles the keys that no focused widget has used: digits answer, Enter and Space go on, Escape
// ends the series or closes the window.
void SeriesWindow::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl, Alt or Shift are not answers. The keypad flag is let through, so the digits
    // of the numeric keypad work like those of the main row.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event); // not QDialog's: Escape and Enter are the window's own
        return;
    }
    // Page 1 is the end page; on both others the series is still under way.
    const bool asking = !m_ended && m_pages->currentIndex() != 1;
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        // The key codes follow one another, so Key_3 less Key_1 gives index 2. On the other pages
        // the digit is swallowed.
        if (asking && !showingNew())
            answer(key - Qt::Key_1);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Before an answer these keys are taken and do nothing, so pressing one too often skips no
        // question.
        if (asking && (answered() || showingNew()))
            next();
        return;
    case Qt::Key_Escape:
        // The first Escape brings the summary, a second one closes the window.
        if (asking)
            endSeries();
        else
            close();
        return;
    default:
        QWidget::keyPressEvent(event); // not QDialog's: Escape and Enter are the window's own
    }
}

void SeriesWindow::closeEvent(QCloseEvent* event) {
    // Closed in the middle: the answers are written already (or one waits
    // to be, and the series ends after it); the series is recorded as far
    // as it went.
    if (m_waiting) {
        // The hidden window lives on with its timer running, and writeAnswer() ends the series
        // when the answer is in the file.
        m_endWhenWritten = true;
        event->accept();
        emit closed();
        return;
    }
    if (!m_ended && m_series && m_series->answers() > 0)
        endSeries();
    // Set even when nothing was answered, so that atEnd() is true and no further answer is taken.
    m_ended = true;
    event->accept();
    // The launcher passes this on so that the chart can show its names again; it is sent on both
    // ways out of this function.
    emit closed();
}

} // namespace learnflag
