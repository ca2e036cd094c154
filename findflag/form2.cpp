/*
 * Builds the answer window's picture, name panel and OK button once and then only shows and hides
 * them. The picture and the name are not set here, so a caller fills Image1 and Panel1 around its
 * call of ShowAnswer().
 */
#include "form2.h"

#include "activation.h"
#include "controls.h"
#include "messages.h"
#include "picturebox.h"
#include "platform.h"

#include <QCloseEvent>

namespace findflag {

using namespace vexilo;

TForm2::TForm2(QWidget* form1)
    : Form(QString::fromUtf8("Prawidłowa odpowiedź"), ClientSizeFor(QSize(385, 385)).width(),
           ClientSizeFor(QSize(385, 385)).height())
    , m_form1(form1) {
    PlaceAt(QPoint(200, 108));

    Image1 = new PictureBox(this, 16, 64, 345, 241);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Flaga"));
    Panel1 = new Panel(this, 24, 8, 329, 41);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFont(PixelFont(QString::fromUtf16(SansSerif), Pt17, true));
    BitBtn1 = new BitBtn(this, BitBtnKind::OK, QStringLiteral("OK"), 160, 320);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    BitBtn1->setFocus();
}

void TForm2::ShowAnswer() {
    if (isVisible())
        return;
    show();
    raise();
    ActivationTracker::Instance().Activate(this);
}

// Hiding is not closing: no close event is sent, so FormClose() does not run and the main window
// is left as it is.
void TForm2::BitBtn1Click() {
    hide();
}

void TForm2::FormClose(QCloseEvent& event) {
    event.accept(); // the window hides
    // Without a main window, closing just hides this one.
    if (m_form1)
        m_form1->show();
}

} // namespace findflag
