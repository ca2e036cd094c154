/*
 * Builds a dialog with a table of confused pairs above an enlarged view of the selected pair.
 * Selecting a row calls showPair(), which looks the row up in m_pairs and fills the two pictures
 * and names. The rows therefore have to stay in the order of m_pairs. The constructor selects the
 * first row itself, so the pair area is filled from the start when there are pairs.
 */
#include "confusionsview.h"

#include "flagimages.h"
#include "flagpictures.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace learnflag {

namespace {

// The side of a flag of the chosen pair.
constexpr QSize PairPictureArea(220, 154);

} // namespace

ConfusionsView::ConfusionsView(const QString& learner, const QList<Confusion>& pairs,
                               const FlagPictures& pictures, QWidget* parent)
    : QDialog(parent)
    , m_flagPictures(pictures)
    , m_pairs(pairs) {
    setObjectName(QStringLiteral("confusionsView"));
    setWindowTitle(QStringLiteral("Twoje pomyłki – %1").arg(learner));

    auto* intro = new QLabel(
        m_pairs.isEmpty()
            ? QStringLiteral("%1 nie pomylił(a) jeszcze żadnej flagi.").arg(learner)
            : QStringLiteral("Flagi, które %1 myli, najczęstsze pomyłki najpierw. Wybierz parę, "
                             "aby zobaczyć obie flagi obok siebie.")
                  .arg(learner));
    intro->setWordWrap(true);

    m_table = new QTreeWidget;
    m_table->setObjectName(QStringLiteral("confusionsTable"));
    m_table->setAccessibleName(QStringLiteral("Pomyłki"));
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setAllColumnsShowFocus(true);
    m_table->setHeaderLabels({QStringLiteral("Flaga pokazana"), QStringLiteral("Wzięta za"),
                              QStringLiteral("Ile razy")});
    // One row for each pair, in list order; the table has no sorting turned on, so a row's index
    // is also the pair's index in m_pairs.
    for (const Confusion& pair : std::as_const(m_pairs)) {
        auto* item =
            new QTreeWidgetItem(m_table, {pair.shown, pair.taken, QString::number(pair.count)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Otherwise the last column would take the spare width; here the two name columns share it and
    // the count stays as narrow as its contents.
    m_table->header()->setStretchLastSection(false);
    m_table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_table->setVisible(!m_pairs.isEmpty());

    auto* pair = new QGridLayout;
    const QString captions[2] = {QStringLiteral("Pokazana:"), QStringLiteral("Wzięta za:")};
    // Side 0 is the flag shown and side 1 the flag taken for it, as the accessors in the header
    // expect.
    for (int side = 0; side < 2; ++side) {
        auto* caption = new QLabel(captions[side]);
        m_pictures[side] = new QLabel;
        m_pictures[side]->setObjectName(side == 0 ? QStringLiteral("shownPicture")
                                                  : QStringLiteral("takenPicture"));
        // Room for the largest fitted picture is reserved, so the layout holds still when flags of
        // other proportions are chosen.
        m_pictures[side]->setMinimumSize(PairPictureArea);
        m_pictures[side]->setAlignment(Qt::AlignCenter);
        m_names[side] = new QLabel;
        m_names[side]->setObjectName(side == 0 ? QStringLiteral("shownName")
                                               : QStringLiteral("takenName"));
        m_names[side]->setAlignment(Qt::AlignCenter);
        QFont bold = m_names[side]->font();
        bold.setBold(true);
        m_names[side]->setFont(bold);
        pair->addWidget(caption, 0, side, Qt::AlignCenter);
        pair->addWidget(m_pictures[side], 1, side);
        pair->addWidget(m_names[side], 2, side);
    }
    auto* pairBox = new QWidget;
    pairBox->setLayout(pair);
    pairBox->setVisible(!m_pairs.isEmpty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it emits rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The layout makes the widgets added to it children of the dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table, 1);
    layout->addWidget(pairBox);
    layout->addWidget(buttons);

    // Connected before the first row is selected below, as that selection is what fills the pair
    // area. When there is no current item the index is -1, which showPair() ignores.
    connect(m_table, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showPair(m_table->indexOfTopLevelItem(item)); });
    if (!m_pairs.isEmpty()) {
        m_table->setCurrentItem(m_table->topLevelItem(0));
        m_table->setFocus();
    }
    // At least 560 wide, with the height left to the size hint.
    resize(sizeHint().expandedTo(QSize(560, 0)));
}

void ConfusionsView::showPair(int row) {
    if (row < 0 || row >= m_pairs.size())
        return;
    const Confusion& pair = m_pairs.at(row);
    const QString names[2] = {pair.shown, pair.taken};
    for (int side = 0; side < 2; ++side) {
        // The pairs hold names, while the pictures are found by chart place.
        const int k = placeOfFlag(names[side]);
        const QPixmap pixmap = flagPixmap(m_flagPictures, k, PairPictureArea, devicePixelRatioF());
        // A label holds either a pixmap or a text, and setting one drops the other. So the note
        // for a missing picture replaces the previous flag, and the next readable picture removes
        // the note.
        m_pictures[side]->setPixmap(pixmap);
        if (pixmap.isNull())
            m_pictures[side]->setText(QStringLiteral("(brak obrazka)"));
        // A pixmap has no text of its own for a screen reader, so the label carries the flag's
        // name.
        m_pictures[side]->setAccessibleName(names[side]);
        m_names[side]->setText(names[side]);
    }
}

} // namespace learnflag
