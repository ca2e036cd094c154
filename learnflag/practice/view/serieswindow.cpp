#include "serieswindow.h"

#include "activation.h"
#include "events.h"
#include "flagimages.h"
#include "flagpictures.h"
#include "messages.h"
#include "oneanswer.h"
#include "randomsource.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace learnflag {

namespace {

// The asked picture, a picture choice, and each of the pair after a wrong
// answer: large enough to tell the two flags apart.
constexpr QSize AskedArea(300, 210);
constexpr QSize ChoiceArea(180, 126);
constexpr QSize PairArea(200, 140);

// The pages of the choices.
constexpr int NameChoices = 0;
constexpr int PictureChoices = 1;

// The marks of the right choice and of a wrong one chosen, besides their
// colours.
constexpr char16_t RightMark[] = u" ✓";
constexpr char16_t WrongMark[] = u" ✗";

QString choiceText(const Question& question, int index) {
    if (question.kind == Question::Kind::NameAsked)
        return QString::number(index + 1);
    return QStringLiteral("%1. %2").arg(index + 1).arg(flagName(question.choices.at(index)));
}

QString choiceName(const Question& question, int index) {
    if (question.kind == Question::Kind::NameAsked)
        return QStringLiteral("Obraz %1").arg(index + 1);
    return flagName(question.choices.at(index));
}

QFont scaledFont(QFont font, qreal factor, bool bold) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    font.setBold(bold);
    return font;
}

// How often a write that waits for another window is tried again, and
// after how long the window says that it waits (milliseconds).
constexpr int RetryInterval = 50;
constexpr int WaitShownAfter = 700;

QString boxText(int box) {
    return box == NewBox ? QStringLiteral("nowa") : QStringLiteral("poziom %1").arg(box);
}

// The verdict's green or red, as it reads on the window's background: dark
// on a light one, light on a dark one.
QString verdictStyle(const QPalette& palette, bool right) {
    const bool darkBackground = palette.color(QPalette::Window).lightness() < 128;
    const char* colour =
        right ? (darkBackground ? "#a5d6a7" : "#1b5e20") : (darkBackground ? "#ef9a9a" : "#b71c1c");
    return QStringLiteral("color: %1;").arg(QLatin1String(colour));
}

} // namespace

SeriesWindow::SeriesWindow(const FlagPictures& pictures, const Likeness& likeness,
                           LearnerStore store, std::unique_ptr<vexilo::RandomSource> random,
                           QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_pictures(pictures)
    , m_likeness(likeness)
    , m_store(std::move(store))
    , m_random(std::move(random))
    , m_today([] { return QDate::currentDate(); }) {
    setObjectName(QStringLiteral("seriesWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Never waits for another window's write: tries again instead.
    m_store.setLockWait(0);
    m_retry = new QTimer(this);
    m_retry->setInterval(RetryInterval);
    connect(m_retry, &QTimer::timeout, this, [this] { vexilo::guarded([&] { writeWaiting(); }); });
    m_pages = new QStackedWidget;
    m_pages->addWidget(makeQuestionPage());
    m_pages->addWidget(makeEndPage());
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
    m_askedPicture->setMinimumSize(AskedArea);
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
    for (int kind = 0; kind < 2; ++kind) {
        auto* choicePage = new QWidget;
        auto* choices = new QGridLayout(choicePage);
        choices->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            auto* button = new QPushButton;
            button->setObjectName(QStringLiteral("choice%1").arg(i + 1));
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
            if (kind == PictureChoices) {
                button->setIconSize(ChoiceArea);
                button->setMinimumHeight(ChoiceArea.height() + 10);
            } else {
                button->setMinimumHeight(button->fontMetrics().height() * 2);
            }
            vexilo::connectGuarded(button, &QPushButton::clicked, this, [this, i] { answer(i); });
            choices->addWidget(button, i / 2, i % 2);
            m_choiceButtons[kind][i] = button;
        }
        choices->setRowStretch(2, 1); // the names at the top of the room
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
    for (int side = 0; side < 2; ++side) {
        m_pairPictures[side] = new QLabel;
        m_pairPictures[side]->setObjectName(side == 0 ? QStringLiteral("chosenPicture")
                                                      : QStringLiteral("rightPicture"));
        m_pairPictures[side]->setMinimumSize(PairArea);
        m_pairPictures[side]->setAlignment(Qt::AlignCenter);
        m_pairCaptions[side] = new QLabel;
        m_pairCaptions[side]->setObjectName(side == 0 ? QStringLiteral("chosenCaption")
                                                      : QStringLiteral("rightCaption"));
        m_pairCaptions[side]->setAlignment(Qt::AlignCenter);
        pair->addWidget(m_pairPictures[side], 0, side);
        pair->addWidget(m_pairCaptions[side], 1, side);
    }
    pair->setRowStretch(2, 1);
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
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Klawisze 1–4: odpowiedź · Enter: dalej · "
                                                "Esc: koniec serii")));
    bottom->addStretch(1);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_next);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_prompt);
    layout->addWidget(m_askedArea);
    layout->addWidget(m_choicePages);
    layout->addWidget(m_verdict);
    layout->addStretch(1);
    layout->addLayout(bottom);
    return page;
}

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
        start(read.progress, m_length);
    });
    m_close = new QPushButton(QStringLiteral("Za&mknij"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_again);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_endTitle);
    layout->addWidget(m_summary, 1);
    layout->addLayout(buttons);
    return page;
}

void SeriesWindow::start(const Progress& progress, int length) {
    m_progress = progress;
    m_before = progress;
    m_length = std::clamp(length, MinSeriesLength, MaxSeriesLength);
    m_random->reseed();
    // The flag on screen last, which the next series does not ask first.
    const int lastAsked = m_current < m_questions.size() ? m_questions[m_current].asked : 0;
    m_questions = makeSeries(progress, m_today(), m_length, m_likeness, *m_random, lastAsked);
    m_current = 0;
    m_answered = false;
    m_ended = false;
    m_outcome = {};
    m_confused.clear();
    setWindowTitle(QStringLiteral("Powtórki – %1").arg(progress.learner));
    qCDebug(lcEvents, "practice series learner=%s length=%d", qUtf8Printable(progress.learner),
            int(m_questions.size()));
    m_summary->clear();
    m_pages->setCurrentIndex(0);
    if (m_questions.isEmpty()) {
        endSeries();
        return;
    }
    showQuestion();
}

QPushButton* SeriesWindow::choice(int index) const {
    return m_choiceButtons.at(m_choicePages->currentIndex()).at(index);
}

bool SeriesWindow::atEnd() const {
    return m_ended;
}

QPixmap SeriesWindow::picture(int place, QSize area) {
    const quint64 key = (quint64(place) << 32) | (quint64(area.width()) << 16) | area.height();
    auto known = m_shown.constFind(key);
    if (known != m_shown.cend())
        return *known;
    const QPixmap made = flagPixmap(m_pictures, place, area, devicePixelRatioF());
    m_shown.insert(key, made);
    return made;
}

void SeriesWindow::prepare(const Question& question) {
    if (question.kind == Question::Kind::PictureAsked) {
        picture(question.asked, AskedArea);
        return;
    }
    for (int place : question.choices)
        picture(place, ChoiceArea);
}

void SeriesWindow::showQuestion() {
    const Question& question = m_questions.at(m_current);
    prepare(question);
    m_answered = false;
    m_chosen = -1;
    const bool pictureAsked = question.kind == Question::Kind::PictureAsked;
    m_number->setText(QStringLiteral("Pytanie %1 z %2").arg(m_current + 1).arg(m_questions.size()));
    m_score->setText(QStringLiteral("Dobrze: %1 · Źle: %2")
                         .arg(m_outcome.right)
                         .arg(m_outcome.asked - m_outcome.right));
    m_prompt->setText(pictureAsked ? QStringLiteral("Jak nazywa się ta flaga?")
                                   : QStringLiteral("Która to flaga?"));
    m_askedArea->setCurrentWidget(pictureAsked ? static_cast<QWidget*>(m_askedPicture)
                                               : static_cast<QWidget*>(m_askedName));
    m_choicePages->setCurrentIndex(pictureAsked ? NameChoices : PictureChoices);
    if (pictureAsked) {
        const QPixmap shown = picture(question.asked, AskedArea);
        m_askedPicture->setPixmap(shown);
        if (shown.isNull())
            m_askedPicture->setText(QStringLiteral("(nie da się odczytać obrazka)"));
        m_askedName->clear();
    } else {
        m_askedPicture->clear();
        m_askedName->setText(flagName(question.asked));
    }
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = choice(i);
        button->setStyleSheet(QString());
        button->setText(choiceText(question, i));
        button->setAccessibleName(choiceName(question, i));
        button->setAccessibleDescription(QString());
        if (!pictureAsked)
            button->setIcon(QIcon(picture(question.choices.at(i), ChoiceArea)));
    }
    m_verdict->clear();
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
    m_next->setEnabled(false);
    (pictureAsked ? m_askedPicture : m_askedName)->setFocus(Qt::OtherFocusReason);
    qCDebug(lcEvents, "practice question %d %s asked=%d right=%d", m_current + 1,
            pictureAsked ? "picture" : "name", question.asked, question.rightIndex + 1);
}

void SeriesWindow::answer(int index) {
    if (m_ended || m_answered || index < 0 || index > 3 || m_questions.isEmpty())
        return;
    const Question& question = m_questions.at(m_current);
    const Answer given{question.asked, question.choices.at(index)};
    m_answered = true;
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

void SeriesWindow::writeAnswer(const Answer& given) {
    const LearnerStore::Result written = m_store.recordAnswer(m_progress.learner, given, m_today());
    if (written.status == LearnerStore::Status::Busy) {
        // Another window is writing the file: the answer is kept, and
        // written once it is done.
        if (!m_waiting) {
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
    if (!m_seriesWaiting)
        m_retry->stop();
    if (!written.ok()) {
        writeFailed(written.message);
        return;
    }
    m_progress = written.progress;
    qCDebug(lcEvents, "practice answer written");
    showAnswer(given);
    if (m_endWhenWritten) {
        m_endWhenWritten = false;
        endSeries();
    }
}

void SeriesWindow::showAnswer(const Answer& given) {
    const Question& question = m_questions.at(m_current);
    ++m_outcome.asked;
    if (given.right())
        ++m_outcome.right;
    else
        ++m_confused[{given.asked, given.answered}];
    emit progressChanged(m_progress);

    markChoices();
    m_score->setText(QStringLiteral("Dobrze: %1 · Źle: %2")
                         .arg(m_outcome.right)
                         .arg(m_outcome.asked - m_outcome.right));
    const QString rightName = flagName(question.asked);
    if (given.right()) {
        m_verdict->setText(QStringLiteral("Dobrze! To %1.").arg(rightName));
        m_verdict->setStyleSheet(verdictStyle(palette(), true));
    } else {
        const QString chosenName = flagName(given.answered);
        m_verdict->setText(
            QStringLiteral("Źle. Wybrano %1, a dobra odpowiedź to %2.").arg(chosenName, rightName));
        m_verdict->setStyleSheet(verdictStyle(palette(), false));
        m_pairPictures[0]->setPixmap(picture(given.answered, PairArea));
        m_pairPictures[0]->setAccessibleName(chosenName);
        m_pairPictures[1]->setPixmap(picture(given.asked, PairArea));
        m_pairPictures[1]->setAccessibleName(rightName);
        m_pairCaptions[0]->setText(QStringLiteral("Twoja odpowiedź: %1").arg(chosenName));
        m_pairCaptions[1]->setText(QStringLiteral("Dobra odpowiedź: %1").arg(rightName));
        m_askedArea->setCurrentWidget(m_pair);
    }
    m_next->setText(m_current + 1 < m_questions.size() ? QStringLiteral("&Dalej")
                                                       : QStringLiteral("&Koniec serii"));
    m_next->setEnabled(true);
    m_next->setFocus(Qt::OtherFocusReason);
    // The next question's pictures, while this answer is read.
    if (m_current + 1 < m_questions.size())
        QTimer::singleShot(0, this, [this, next = m_questions.at(m_current + 1)] {
            vexilo::guarded([&] { prepare(next); });
        });
}

void SeriesWindow::markChoices() {
    const Question& question = m_questions.at(m_current);
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = choice(i);
        if (i == question.rightIndex) {
            button->setText(choiceText(question, i) + QString::fromUtf16(RightMark));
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

void SeriesWindow::next() {
    if (m_ended || !m_answered || m_waiting)
        return;
    if (m_current + 1 >= m_questions.size()) {
        endSeries();
        return;
    }
    ++m_current;
    showQuestion();
}

void SeriesWindow::endSeries() {
    if (m_ended)
        return;
    if (m_waiting) {
        // The last answer first: the series ends once it is written.
        m_endWhenWritten = true;
        return;
    }
    m_ended = true;
    if (m_outcome.asked > 0)
        writeSeries(SeriesRecord{m_today(), m_outcome.asked, m_outcome.right, {}});
    // The flags asked, in the order first asked, that changed their box.
    QList<int> asked;
    const int answeredCount = m_current + (m_answered ? 1 : 0);
    for (int q = 0; q < answeredCount && q < m_questions.size(); ++q)
        if (!asked.contains(m_questions.at(q).asked))
            asked.append(m_questions.at(q).asked);
    for (int place : std::as_const(asked)) {
        const int from = m_before.box(place);
        const int to = m_progress.box(place);
        if (from == NewBox && to != NewBox)
            m_outcome.brought.append({place, from, to});
        else if (to > from)
            m_outcome.up.append({place, from, to});
        else if (to < from)
            m_outcome.down.append({place, from, to});
    }
    for (auto i = m_confused.cbegin(); i != m_confused.cend(); ++i)
        m_outcome.confusions.append({flagName(i.key().first), flagName(i.key().second), i.value()});
    std::stable_sort(m_outcome.confusions.begin(), m_outcome.confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    qCDebug(lcEvents, "practice end asked=%d right=%d", m_outcome.asked, m_outcome.right);
    showSummary();
}

void SeriesWindow::showSummary() {
    QStringList lines;
    const SeriesOutcome& o = m_outcome;
    if (o.asked == 0) {
        lines.append(QStringLiteral("Seria skończyła się przed pierwszą odpowiedzią."));
    } else {
        lines.append(QStringLiteral("Dobrze: %1 z %2, źle: %3.")
                         .arg(o.right)
                         .arg(o.asked)
                         .arg(o.asked - o.right));
        if (o.asked < m_questions.size())
            lines.append(QStringLiteral("Seria przerwana po %1 z %2 pytań; odpowiedzi są zapisane.")
                             .arg(o.asked)
                             .arg(m_questions.size()));
    }
    auto moves = [&lines](const QString& heading, const QList<SeriesOutcome::Move>& list) {
        if (list.isEmpty())
            return;
        lines.append(QString());
        lines.append(heading);
        for (const SeriesOutcome::Move& move : list)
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
    m_summary->setText(lines.join(QLatin1Char('\n')));
    m_pages->setCurrentIndex(1);
    m_again->setEnabled(!m_questions.isEmpty());
    m_close->setFocus(Qt::OtherFocusReason);
}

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
    if (!m_waiting)
        m_retry->stop();
    if (written.ok()) {
        m_progress = written.progress;
        emit progressChanged(m_progress);
    } else {
        vexilo::showErrorTitledProgram(written.message);
    }
}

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
    m_answered = false;
    endSeries();
}

void SeriesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool asking = !m_ended && m_pages->currentIndex() == 0;
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        if (asking)
            answer(key - Qt::Key_1);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (asking && m_answered)
            next();
        return;
    case Qt::Key_Escape:
        if (asking)
            endSeries();
        else
            close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SeriesWindow::closeEvent(QCloseEvent* event) {
    // Closed in the middle: the answers are written already (or one waits
    // to be, and the series ends after it); the series is recorded as far
    // as it went.
    if (m_waiting) {
        m_endWhenWritten = true;
        event->accept();
        return;
    }
    if (!m_ended && m_outcome.asked > 0)
        endSeries();
    m_ended = true;
    event->accept();
}

} // namespace learnflag
