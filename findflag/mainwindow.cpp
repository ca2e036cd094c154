#include "mainwindow.h"

#include "answerwindow.h"
#include "controls.h"
#include "events.h"
#include "flagcatalogue.h"
#include "fonts.h"
#include "messages.h"
#include "oneanswer.h"
#include "picturebox.h"
#include "randomsource.h"

#include <QKeyEvent>
#include <QScopeGuard>

#include <exception>

namespace findflag {

using namespace vexilo;

namespace {

// The grid of places: three columns and three rows, place k row by row.
constexpr int PlaceLefts[] = {16, 160, 304};
constexpr int PlaceTops[] = {64, 160, 256};
constexpr int PlaceWidth = 129;
constexpr int PlaceHeight = 89;

} // namespace

QString folderProblemText(const PictureFolder& folder) {
    return QStringLiteral("Problemy w folderze ") + folder.shownPictureFolder();
}

MainWindow::MainWindow(RandomSource& random, PictureFolder folder)
    : TrainerWindow(QStringLiteral("Vexilo i USNavy v.1.0"), QSize(463, 520), FindFlagVerdict,
                    QStringLiteral(":/icons/findflag.xpm"), FindFlagAbout)
    , m_random(random)
    , m_folder(std::move(folder))
    , m_rounds(random) {
    for (int k = 1; k <= PlaceCount; ++k) {
        auto* box = new PictureButton(this, PlaceLefts[(k - 1) % 3], PlaceTops[(k - 1) / 3],
                                      PlaceWidth, PlaceHeight);
        box->setObjectName(QStringLiteral("place%1").arg(k));
        box->setAccessibleName(QStringLiteral("Flaga %1").arg(k));
        connectGuarded(box, &PictureButton::clicked, this, [this, k] { placeClicked(k); });
        addAnswerControl(box);
        m_places[k - 1] = box;
    }

    m_searchLabel = new TextLine(this, 8, 22, QStringLiteral("SZUKAMY:"),
                                 pixelFont(QString::fromUtf16(SansSerif), PixelsFor14pt, true));
    m_searchLabel->setObjectName(QStringLiteral("searchLabel"));

    // The frames of the four score lines.
    for (int i = 0; i < 4; ++i)
        (new SunkenFrame(this, 16, 352 + 32 * i, 161, 33))
            ->setObjectName(QStringLiteral("scoreFrame%1").arg(i + 1));

    addScoreLabels({{QPoint(24, 360), QPoint(24, 392), QPoint(24, 424), QPoint(24, 456)},
                    {QPoint(104, 360), QPoint(104, 392), QPoint(104, 424), QPoint(104, 456)}});

    m_targetName = new CaptionFrame(this, 120, 8, 313, 41);
    m_targetName->setObjectName(QStringLiteral("targetName"));
    m_targetName->setFont(pixelFont(QString::fromUtf16(SansSerif), PixelsFor14pt, true));

    addButtons(QString::fromUtf8("&Wyjdź"), QPoint(368, 456), QPoint(288, 456));

    // The two buttons are the only tab stops; the exit button has the focus.
    setTabOrder(exitButton(), aboutButton());
    exitButton()->setFocus();

    makeRoundWindow();
}

void MainWindow::startRound() {
    m_targetName->setCaption(m_rounds.startRound().displayName());
    // The round is logged once its target and place are drawn, whether its
    // pictures load or not.
    const auto logRound = qScopeGuard([this] {
        qCDebug(lcEvents, "round target=%d place=%d", m_rounds.targetIndex(),
                m_rounds.targetPlace());
    });
    for (int k = 1; k <= PlaceCount; ++k) {
        try {
            place(k)->loadFromFile(m_folder.fileFor(m_rounds.pictureFor(k)));
        } catch (...) {
            // The places this round did not fill show nothing rather than
            // the last round's flags, which the name on show is not.
            for (int j = k; j <= PlaceCount; ++j)
                place(j)->clear();
            throw;
        }
    }
}

void MainWindow::placeClicked(int k) {
    OneAnswerPerGesture::instance().answerGiven();
    const Judgement judgement = m_rounds.judgeClick(k);
    qCDebug(lcEvents, "click %d %s", k, judgement.right ? "right" : "wrong");
    if (!judgement.right && !m_answerWindow && m_makeAnswerWindow)
        m_answerWindow = m_makeAnswerWindow();
    if (!judgement.right && m_answerWindow && judgement.askedFlag) {
        try {
            m_answerWindow->showAnswer(*judgement.askedFlag);
        } catch (...) {
            // The answer has been counted: the score on display follows
            // before the failure is reported, so that a verdict given next
            // judges what the counts say. The click starts no new round.
            showScore();
            throw;
        }
    }
    showScore();
    startRound(); // a failure here goes to the default error report
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The digits 1 to 9, on the main row or the keypad (with Shift where the
    // keyboard needs it for a digit), press places 1 to 9 as a click would.
    // A held key presses once.
    const int k = event->key() - Qt::Key_0;
    const Qt::KeyboardModifiers others =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (k >= 1 && k <= PlaceCount && others == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            place(k)->click();
        return;
    }
    TrainerWindow::keyPressEvent(event);
}

void MainWindow::roundWindowActivated() {
    m_random.reseed();
    showScore();
    try {
        startRound();
    } catch (const std::exception&) {
        showMessage(folderProblemText(m_folder));
    }
}

} // namespace findflag
