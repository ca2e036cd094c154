/*
 * Lets the user pick a learner from a list or type a name, and set the length of the series. The
 * list and the name field exclude each other: typing clears the selection, and selecting clears
 * the field. Both report to updateOk(), which asks learner() for the current choice and sets the
 * OK button and the hint accordingly. learner() is the one place that decides who is chosen, so
 * the button, the check on accepting and the caller agree.
 */
#include "learnerdialog.h"

#include <QAction>
#include <QCollator>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace learnflag {

LearnerDialog::LearnerDialog(const QStringList& known, const QString& last, int length,
                             QWidget* parent)
    : QDialog(parent)
    , m_known(known) {
    setObjectName(QStringLiteral("learnerDialog"));
    setWindowTitle(QStringLiteral("Kto ćwiczy?"));

    // In the order of the user's language: "Łukasz" after "Lena".
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorted before the list is filled, so that an index in m_known is also a row of the list; the
    // preselection below depends on it.
    std::sort(m_known.begin(), m_known.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("learnerList"));
    m_list->setAccessibleName(QStringLiteral("Uczniowie"));
    m_list->addItems(m_known);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listLabel =
        new QLabel(m_known.isEmpty() ? QStringLiteral("Nikt jeszcze nie ćwiczył na tym komputerze.")
                                     : QStringLiteral("&Uczniowie:"));
    listLabel->setBuddy(m_list);

    m_newName = new QLineEdit;
    m_newName->setObjectName(QStringLiteral("newNameField"));
    m_newName->setPlaceholderText(QStringLiteral("imię i nazwisko"));
    m_newName->setClearButtonEnabled(true);
    // The clear button, named for assistive technology and the tool tip.
    for (QAction* action : m_newName->findChildren<QAction*>()) {
        action->setText(QStringLiteral("Wyczyść pole"));
        action->setToolTip(QStringLiteral("Wyczyść pole"));
    }
    for (QToolButton* button : m_newName->findChildren<QToolButton*>())
        button->setAccessibleName(QStringLiteral("Wyczyść pole"));
    m_match = new QLabel;
    m_match->setObjectName(QStringLiteral("matchHint"));
    m_match->setWordWrap(true);
    m_match->hide();
    auto* newLabel = new QLabel(QStringLiteral("&Nowy uczeń:"));
    newLabel->setBuddy(m_newName);

    m_length = new QSpinBox;
    m_length->setObjectName(QStringLiteral("lengthBox"));
    m_length->setRange(MinSeriesLength, MaxSeriesLength);
    // A length out of range is brought to the nearest limit before it is offered.
    m_length->setValue(std::clamp(length, MinSeriesLength, MaxSeriesLength));
    auto* lengthLabel = new QLabel(QStringLiteral("&Pytań w serii:"));
    lengthLabel->setBuddy(m_length);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setAcceptText(QStringLiteral("Ćwicz"));
    // Checked here as well as by the disabled button, so the dialog is never accepted through
    // these buttons without a learner.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!learner().isEmpty())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(newLabel, m_newName);
    form->addRow(QString(), m_match);
    form->addRow(lengthLabel, m_length);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    m_list->setVisible(!m_known.isEmpty());
    listLabel->setWordWrap(true);
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);

    // A name typed leaves the list; a learner selected clears the field.
    connect(m_newName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            m_list->clearSelection();
    });
    connect(m_newName, &QLineEdit::textChanged, this, [this] { updateOk(); });
    // This also runs when typing clears the selection; the test keeps it from wiping the name
    // being typed.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_list->selectedItems().isEmpty())
            m_newName->clear();
        updateOk();
    });

    m_list->installEventFilter(this);

    // An exact match, letter case included; a name not found gives -1 and the focus goes to the
    // new name field.
    const int proposed = m_known.indexOf(last);
    if (proposed >= 0) {
        m_list->setCurrentRow(proposed);
        m_list->setFocus();
    } else {
        if (!m_known.isEmpty())
            m_list->setCurrentRow(-1);
        m_newName->setFocus();
    }
    // With an empty list no signal has come yet, so the button's first state is set here.
    updateOk();
}

bool LearnerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A letter or digit would otherwise start the list's own keyboard search. Arrows, Enter
        // and shortcuts with Ctrl, Alt or Meta still reach the list.
        if (!text.isEmpty() && text.at(0).isLetterOrNumber() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            m_newName->setFocus(Qt::OtherFocusReason);
            // What the field held is selected, so the typed character replaces it.
            m_newName->selectAll();
            // The key press was meant for the list, so a copy is sent to the field; returning true
            // then keeps the list from handling it too.
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
            QCoreApplication::sendEvent(m_newName, &typed);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString LearnerDialog::knownAs(const QString& typed) const {
    // The same learner whatever the letter case and the blanks.
    const QString key = typed.simplified().toCaseFolded();
    for (const QString& name : m_known) {
        if (name.simplified().toCaseFolded() == key)
            return name;
    }
    return {};
}

QString LearnerDialog::learner() const {
    const QString typed = m_newName->text().trimmed();
    if (!typed.isEmpty()) {
        // A known learner is returned as spelled in the list, so that typing "lena" doesn't make a
        // second learner beside "Lena".
        const QString known = knownAs(typed);
        return known.isEmpty() ? typed : known;
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

int LearnerDialog::seriesLength() const {
    return m_length->value();
}

void LearnerDialog::updateOk() {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!learner().isEmpty());
    const QString typed = m_newName->text().trimmed();
    const QString known = typed.isEmpty() ? QString() : knownAs(typed);
    m_match->setText(QStringLiteral("To uczeń z listy: %1.").arg(known));
    // The hint appears only when the spelling differs: "lena" shows that "Lena" is meant, while
    // "Lena" typed in full needs no hint.
    m_match->setVisible(!known.isEmpty() && known != typed);
}

void LearnerDialog::setAcceptText(const QString& text) {
    m_buttons->button(QDialogButtonBox::Ok)->setText(text);
}

} // namespace learnflag
