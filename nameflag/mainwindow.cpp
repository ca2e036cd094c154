/*
 * Builds the flag-naming window and runs its rounds: a draw puts a picture on screen, a press on
 * an answer button is judged, and the next draw follows. The constructor turns a layout table into
 * buttons and ties each to a name index k, which caption, slot and judgement share. The target
 * sits in m_rounds and each draw replaces it, so an answer has to be judged before the next round
 * starts.
 */
#include "mainwindow.h"

#include "controls.h"
#include "events.h"
#include "messages.h"
#include "oneanswer.h"
#include "picturebox.h"
#include "platform.h"
#include "randomsource.h"

#include <array>
#include <exception>

namespace nameflag {

using namespace vexilo;

namespace {

// Where the answer buttons stand: each row's group of flags, top, width
// and the lefts of its buttons, which take the group's next flags in
// nameflag's order. The neighbours of the numeral and special-flag rows
// overlap a little, as designed.
struct ButtonRow {
    FlagKind group;
    int top;
    int width;
    // Refers to the braced numbers without owning them; they last because AnswerRows has static
    // storage. A row built inside a function and returned would dangle.
    std::initializer_list<int> lefts;
};

// Rows of one group fill up in the order written here. The lefts come to 10 numerals, 4
// substitutes and 18 specials, 32 in all; a slot without a button would stay null and reach
// setTabOrder().
const ButtonRow AnswerRows[] = {
    {FlagKind::Numeral, 160, 75, {8, 80, 152, 224, 296}},
    {FlagKind::Numeral, 184, 75, {8, 80, 152, 224, 296}},
    {FlagKind::Substitute, 216, 80, {8, 98, 192, 288}},
    {FlagKind::Special, 248, 89, {8, 96, 184, 272, 360}},
    {FlagKind::Special, 272, 89, {8, 96, 184, 272, 360}},
    {FlagKind::Special, 296, 89, {8, 96, 184, 272, 360}},
    {FlagKind::Special, 320, 89, {8, 96, 184}},
};

} // namespace

QString folderErrorText(const PictureFolder& folder) {
    return QString::fromUtf8(" Błąd w folderze ") + folder.shownPictureFolder() + QLatin1Char(' ');
}

MainWindow::MainWindow(RandomSource& random, PictureFolder folder)
    : TrainerWindow(QStringLiteral("Vexilo v.2.0"), QSize(466, 429), NameFlagVerdict,
                    QStringLiteral(":/icons/nameflag.xpm"), NameFlagAbout)
    , m_random(random)
    , m_folder(std::move(folder))
    , m_rounds(random) {
    m_picture = new PictureBox(this, 40, 16, 209, 121);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAccessibleName(QStringLiteral("Flaga"));
    addScoreLabels({{QPoint(264, 25), QPoint(264, 48), QPoint(264, 72), QPoint(264, 96)},
                    {QPoint(344, 24), QPoint(344, 48), QPoint(344, 72), QPoint(344, 96)}});

    std::array<int, NameOrder.size()> placed{}; // of each group
    for (const ButtonRow& row : AnswerRows)
        for (int left : row.lefts) {
            // Counting goes on across the rows of a group: the second numeral row finds 5 placed,
            // so its first button gets firstNameIndex(Numeral) + 5.
            const int k = firstNameIndex(row.group) + placed[std::size_t(row.group)]++;
            Q_ASSERT(k <= lastNameIndex(row.group));
            auto* button = new vexilo::PlacedButton(this, entryByNameIndex(k).buttonCaption(), left,
                                                    row.top, row.width, 25);
            button->setObjectName(QStringLiteral("answer%1").arg(k));
            // k is captured by value, as the loop's own k is gone by the time of a click.
            connectGuarded(button, &QPushButton::clicked, this, [this, k] { answerGiven(k); });
            addAnswerControl(button);
            m_answerButtons[k - 1] = button;
        }

    addButtons(QStringLiteral("&Koniec"), QPoint(376, 368), QPoint(296, 368));
    exitButton()->setCursor(Qt::PointingHandCursor);
    setHint(exitButton(), QString::fromUtf8("Wyjście z programu"));
    setHint(aboutButton(), QStringLiteral("Informacje o programie"));

    // Tab order: the answer buttons, then the exit and the about button.
    QWidget* previous = m_answerButtons.front();
    for (QWidget* next : m_answerButtons)
        if (next != previous) {
            setTabOrder(previous, next);
            previous = next;
        }
    setTabOrder(previous, exitButton());
    setTabOrder(exitButton(), aboutButton());
    m_answerButtons.front()->setFocus();

    makeRoundWindow();
}

void MainWindow::startRound() {
    const FlagEntry& flag = m_rounds.drawFlag();
    qCDebug(lcEvents, "round target=%d", m_rounds.targetIndex());
    try {
        // The target is already drawn, so a failed load leaves a round that can still be answered.
        m_picture->loadFromFile(m_folder.fileFor(flag.picturePath()));
    } catch (const std::exception&) {
        showErrorTitledError(folderErrorText(m_folder)); // the box is empty now
    }
}

void MainWindow::answerGiven(int k) {
    OneAnswerPerGesture::instance().answerGiven();
    const Judgement judgement = m_rounds.judgeAnswer(k);
    qCDebug(lcEvents, "answer %d %s", k, judgement.right ? "right" : "wrong");
    showScore();
    // askedFlag may be null, and then a wrong answer brings no message.
    if (!judgement.right && judgement.askedFlag)
        showErrorTitledError(QString::fromUtf16(WrongAnswerPrefix) +
                             judgement.askedFlag->buttonCaption());
    startRound();
}

void MainWindow::roundWindowActivated() {
    // m_rounds draws from this same source, so reseeding first affects the coming draw. The round
    // left on screen is dropped without being judged.
    m_random.reseed();
    startRound();
}

} // namespace nameflag
