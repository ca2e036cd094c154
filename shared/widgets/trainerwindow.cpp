/*
 * Builds the controls that the trainers' main windows share and fills them from the score() of the
 * derived window. The constructor makes none of them: addScoreLabels() must run before showScore()
 * or showVerdict(), since both go through the m_values pointers, which are null until then. The
 * exit button and closing() lead to the same showVerdict(), so they share one m_verdict.
 */
#include "trainerwindow.h"

#include "aboutwindow.h"
#include "controls.h"
#include "fonts.h"
#include "messages.h"
#include "oneanswer.h"
#include "platform.h"
#include "score.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLocale>
#include <QPixmap>

namespace vexilo {

TrainerWindow::TrainerWindow(const QString& caption, QSize outerSize, const VerdictRules& rules,
                             const QString& iconResource, const AboutTexts& aboutTexts)
    : FixedWindow(caption, clientSizeFor(outerSize).width(), clientSizeFor(outerSize).height())
    , m_about(aboutTexts)
    , m_verdict(rules) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(programIcon(iconResource))));
}

void TrainerWindow::addScoreLabels(const ScoreLayout& layout) {
    // Indexed by the enum Asked to Percent, as are the captions and both layout arrays, so their
    // orders must agree: i = 1 (Right) makes "rightCaption" and "rightValue".
    static const char* const names[] = {"asked", "right", "wrong", "percent"};
    const QString captions[] = {QStringLiteral("Zadano :"), QStringLiteral("Dobre :"),
                                QString::fromUtf8("Złe :"), QStringLiteral("Procent :")};
    const QFont font = pixelFont(QString::fromUtf16(SansSerif), PixelsFor12pt);
    const auto add = [this, &font](QPoint at, const QString& caption, const QString& name) {
        auto* label = new TextLine(this, at.x(), at.y(), caption, font);
        label->setObjectName(name);
        return label;
    };
    for (int i = Asked; i <= Percent; ++i)
        add(layout.captions[i], captions[i], QLatin1String(names[i]) + QLatin1String("Caption"));
    // A second loop, so that the captions are all created before the first value; only the values
    // are kept for later updates.
    for (int i = Asked; i <= Percent; ++i)
        m_values[i] = add(layout.values[i], QStringLiteral("0"),
                          QLatin1String(names[i]) + QLatin1String("Value"));
}

void TrainerWindow::addButtons(const QString& exitCaption, QPoint exitAt, QPoint aboutAt) {
    m_exitButton =
        new StockIconButton(this, StockIcon::Cancel, exitCaption, exitAt.x(), exitAt.y());
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    connectGuarded(m_exitButton, &QPushButton::clicked, this, [this] { showVerdict(); });

    m_aboutButton = new StockIconButton(this, StockIcon::Help, QStringLiteral("&O mnie"),
                                        aboutAt.x(), aboutAt.y());
    m_aboutButton->setObjectName(QStringLiteral("aboutButton"));
    // Opening the about window answers nothing: never held back.
    OneAnswerPerGesture::instance().addFreeControl(m_aboutButton);
    connectGuarded(m_aboutButton, &QPushButton::clicked, this, [this] { m_about.show(); });
}

void TrainerWindow::showScore() {
    const Score& current = score();
    m_values[Asked]->setCaption(formatCount(current.askedCount));
    m_values[Right]->setCaption(formatCount(current.rightCount));
    m_values[Wrong]->setCaption(formatCount(current.wrongCount));
    m_values[Percent]->setCaption(formatPercent(current.percent, QLocale().decimalPoint()));
}

void TrainerWindow::showVerdict() {
    // The text is read back from the label, the number comes from score(): they agree only if
    // showScore() has run since the score last changed.
    m_verdict.show(m_values[Percent]->caption(), score().percent);
}

void TrainerWindow::closing(QCloseEvent& event) {
    // Accepted first, so the event is already accepted if showVerdict() throws.
    event.accept();
    showVerdict();
}

} // namespace vexilo
