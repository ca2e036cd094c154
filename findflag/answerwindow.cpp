/*
 * Shows the right flag's picture and name in a single window that is filled anew for each answer.
 * The constructor lays out the controls once; showAnswer() brings the window up if it is hidden,
 * then replaces the name and picture. OK and closing both put it away, but only closing also shows
 * the main window.
 */
#include "answerwindow.h"

#include "activation.h"
#include "controls.h"
#include "flagcatalogue.h"
#include "fonts.h"
#include "messages.h"
#include "picturebox.h"

#include <QCloseEvent>

namespace findflag {

using namespace vexilo;

AnswerWindow::AnswerWindow(QWidget* mainWindow, PictureFolder folder)
    : FixedWindow(QString::fromUtf8("Prawidłowa odpowiedź"), clientSizeFor(QSize(385, 385)).width(),
                  clientSizeFor(QSize(385, 385)).height())
    , m_mainWindow(mainWindow)
    , m_folder(std::move(folder)) {
    placeAt(QPoint(200, 108));

    // The rows don't overlap: the name ends at y = 8 + 41 = 49, the picture spans 64 to 305, and
    // the button starts at 320.
    m_picture = new PictureBox(this, 16, 64, 345, 241);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAccessibleName(QStringLiteral("Flaga"));
    m_flagName = new CaptionFrame(this, 24, 8, 329, 41);
    m_flagName->setObjectName(QStringLiteral("flagName"));
    m_flagName->setFont(pixelFont(QString::fromUtf16(SansSerif), PixelsFor17pt, true));
    m_okButton = new StockIconButton(this, StockIcon::OK, QStringLiteral("OK"), 160, 320);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // hide() sends no close event, so closing() doesn't run from here.
    connectGuarded(m_okButton, &QPushButton::clicked, this, [this] { hide(); });
    m_okButton->setFocus();
}

void AnswerWindow::showAnswer(const FlagEntry& flag) {
    // A window already on screen is neither raised nor activated again; just its contents change.
    if (!isVisible()) {
        show();
        raise();
        ActivationTracker::instance().activate(this);
    }
    m_flagName->setCaption(flag.displayName());
    m_picture->loadFromFile(m_folder.fileFor(flag.picturePath()));
}

// The main window may be null, and then nothing else is shown.
void AnswerWindow::closing(QCloseEvent& event) {
    event.accept(); // the window hides
    if (m_mainWindow)
        m_mainWindow->show();
}

} // namespace findflag
