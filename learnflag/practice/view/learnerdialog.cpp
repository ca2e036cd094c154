#include "learnerdialog.h"

#include <QAction>
#include <QCollator>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace learnflag {

namespace {

// The learner's name an item of the list stands for: empty for a file
// that cannot be read.
constexpr int LearnerRole = Qt::UserRole;
// The entry of the store an item is, or -1.
constexpr int EntryRole = Qt::UserRole + 1;

QString whyUnreadable(LearnerStore::Status status) {
    switch (status) {
    case LearnerStore::Status::Damaged:
        return QStringLiteral("uszkodzony");
    case LearnerStore::Status::Foreign:
        return QStringLiteral("nie jest plikiem postępów");
    case LearnerStore::Status::Newer:
        return QStringLiteral("z nowszej wersji learnflag");
    default:
        return QStringLiteral("nie można go odczytać");
    }
}

void sortPolish(QStringList& names) {
    // In the order of the user's language: "Łukasz" after "Lena".
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

} // namespace

LearnerDialog::LearnerDialog(const QStringList& known, const QString& last, int length,
                             QWidget* parent)
    : QDialog(parent)
    , m_known(known) {
    sortPolish(m_known);
    build(last, length);
}

LearnerDialog::LearnerDialog(const LearnerStore& store, const QString& last, int length,
                             QWidget* parent)
    : QDialog(parent)
    , m_store(store) {
    build(last, length);
}

void LearnerDialog::build(const QString& last, int length) {
    setObjectName(QStringLiteral("learnerDialog"));
    setWindowTitle(QStringLiteral("Kto ćwiczy?"));

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("learnerList"));
    m_list->setAccessibleName(QStringLiteral("Uczniowie"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listLabel = new QLabel;
    m_listLabel->setBuddy(m_list);
    m_listLabel->setWordWrap(true);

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
    m_length->setValue(std::clamp(length, MinSeriesLength, MaxSeriesLength));
    auto* lengthLabel = new QLabel(QStringLiteral("&Pytań w serii:"));
    lengthLabel->setBuddy(m_length);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setAcceptText(QStringLiteral("Ćwicz"));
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
    layout->addWidget(m_listLabel);
    layout->addWidget(m_list, 1);
    if (m_store) {
        m_note = new QLabel;
        m_note->setObjectName(QStringLiteral("fileNote"));
        m_note->setWordWrap(true);
        m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_note->hide();
        m_rename = new QPushButton(QStringLiteral("Zmień &imię…"));
        m_rename->setObjectName(QStringLiteral("renameButton"));
        m_remove = new QPushButton(QStringLiteral("&Usuń z listy…"));
        m_remove->setObjectName(QStringLiteral("removeButton"));
        m_afresh = new QPushButton(QStringLiteral("&Zacznij od nowa…"));
        m_afresh->setObjectName(QStringLiteral("afreshButton"));
        for (QPushButton* button : {m_rename, m_remove, m_afresh})
            button->setAutoDefault(false);
        auto* row = new QHBoxLayout;
        row->addWidget(m_rename);
        row->addWidget(m_remove);
        row->addWidget(m_afresh);
        row->addStretch(1);
        layout->addWidget(m_note);
        layout->addLayout(row);
        connect(m_rename, &QPushButton::clicked, this, &LearnerDialog::askRename);
        connect(m_remove, &QPushButton::clicked, this, &LearnerDialog::askRemove);
        connect(m_afresh, &QPushButton::clicked, this, &LearnerDialog::askRemove);
    }
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);

    // A name typed leaves the list; a learner selected clears the field.
    connect(m_newName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            m_list->clearSelection();
    });
    connect(m_newName, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_list->selectedItems().isEmpty())
            m_newName->clear();
        if (m_note)
            m_note->hide();
        updateOk();
    });

    m_list->installEventFilter(this);

    refresh(last);
    if (!m_list->selectedItems().isEmpty()) {
        m_list->setFocus();
    } else {
        m_list->setCurrentRow(-1);
        m_newName->setFocus();
    }
    // The last learner, whose file may not be listed (one that cannot be
    // read), is proposed all the same: going on tells why.
    updateOk();
}

void LearnerDialog::refresh(const QString& select) {
    m_list->clear();
    if (m_store) {
        m_entries = m_store->entries();
        m_known.clear();
        for (const LearnerStore::Entry& entry : m_entries) {
            if (entry.status == LearnerStore::Status::Read)
                m_known.append(entry.learner);
        }
        if (!select.isEmpty() && !m_known.contains(select))
            m_known.append(select);
    }
    for (const QString& name : m_known) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setData(LearnerRole, name);
        int index = -1;
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).status == LearnerStore::Status::Read &&
                m_entries.at(i).learner == name)
                index = i;
        }
        item->setData(EntryRole, index);
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const LearnerStore::Entry& entry = m_entries.at(i);
        if (entry.status == LearnerStore::Status::Read)
            continue;
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 – %2").arg(QFileInfo(entry.file).fileName(),
                                                              whyUnreadable(entry.status)),
                                m_list);
        item->setData(LearnerRole, QString());
        item->setData(EntryRole, i);
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(entry.message);
    }
    m_listLabel->setText(m_list->count() == 0
                             ? QStringLiteral("Nikt jeszcze nie ćwiczył na tym komputerze.")
                             : QStringLiteral("&Uczniowie:"));
    m_list->setVisible(m_list->count() > 0);
    // The rows whole, a file's name and what is wrong with it too, within
    // the screen.
    const int lineHeight = m_list->fontMetrics().height();
    m_list->setIconSize(QSize(lineHeight, lineHeight));
    int wanted = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
                 m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + lineHeight;
    if (const QScreen* where = screen())
        wanted = std::min(wanted, where->availableGeometry().width() * 3 / 4);
    m_list->setMinimumWidth(std::max(m_list->minimumWidth(), wanted));
    const int proposed = m_known.indexOf(select);
    if (proposed >= 0)
        m_list->setCurrentRow(proposed);
    updateOk();
}

const LearnerStore::Entry* LearnerDialog::selectedEntry() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int index = selected.constFirst()->data(EntryRole).toInt();
    return index >= 0 && index < m_entries.size() ? &m_entries.at(index) : nullptr;
}

void LearnerDialog::askRename() {
    const LearnerStore::Entry* entry = selectedEntry();
    if (!m_store || !entry || entry->status != LearnerStore::Status::Read)
        return;
    auto* input = new QInputDialog(this);
    input->setObjectName(QStringLiteral("renameDialog"));
    input->setAttribute(Qt::WA_DeleteOnClose);
    input->setWindowTitle(QStringLiteral("Zmień imię"));
    input->setLabelText(QStringLiteral("Nowe imię ucznia %1:").arg(entry->learner));
    input->setTextValue(entry->learner);
    input->setOkButtonText(QStringLiteral("Zmień imię"));
    input->setCancelButtonText(QStringLiteral("Anuluj"));
    connect(input, &QInputDialog::textValueSelected, this,
            [this, learner = entry->learner, digest = entry->digest](const QString& text) {
                const LearnerStore::Result renamed = m_store->rename(learner, text, digest);
                if (renamed.ok())
                    Q_EMIT learnerRenamed(learner, renamed.progress.learner);
                refresh(renamed.ok() ? renamed.progress.learner : learner);
                m_note->setText(renamed.ok() ? QStringLiteral("Zmieniono imię: %1 to teraz %2.")
                                                   .arg(learner, renamed.progress.learner)
                                             : renamed.message);
                m_note->show();
            });
    // Opened, not run: the press returns at once.
    input->open();
}

void LearnerDialog::askRemove() {
    const LearnerStore::Entry* entry = selectedEntry();
    if (!m_store || !entry)
        return;
    const bool learner = entry->status == LearnerStore::Status::Read;
    const QString file = QDir::toNativeSeparators(entry->file);
    auto* box = new QMessageBox(
        QMessageBox::Question,
        learner ? QStringLiteral("Usuń z listy") : QStringLiteral("Zacznij od nowa"),
        learner ? QStringLiteral("Usunąć ucznia %1 z listy? Jego plik postępów %2 nie zostanie "
                                 "skasowany, tylko odłożony pod inną nazwą.")
                      .arg(entry->learner, file)
                : QStringLiteral("Odłożyć plik %1 pod inną nazwą? Nie zostanie skasowany; "
                                 "uczeń, którego postępy w nim były, zacznie od nowa.")
                      .arg(file),
        QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* yes =
        box->addButton(learner ? QStringLiteral("Usuń z listy") : QStringLiteral("Odłóż plik"),
                       QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this,
            [this, box, yes, path = entry->file, digest = entry->digest, name = entry->learner] {
                if (box->clickedButton() != yes)
                    return;
                const LearnerStore::Result aside = m_store->setAside(path, digest);
                if (aside.status == LearnerStore::Status::New && !name.isEmpty())
                    Q_EMIT learnerRemoved(name);
                refresh(QString());
                m_note->setText(aside.message);
                m_note->show();
            });
    box->open();
}

bool LearnerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isLetterOrNumber() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            m_newName->setFocus(Qt::OtherFocusReason);
            m_newName->selectAll();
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
        const QString known = knownAs(typed);
        return known.isEmpty() ? typed : known;
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->data(LearnerRole).toString();
}

int LearnerDialog::seriesLength() const {
    return m_length->value();
}

void LearnerDialog::updateOk() {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!learner().isEmpty());
    if (m_store) {
        const LearnerStore::Entry* entry = selectedEntry();
        const bool readable = entry && entry->status == LearnerStore::Status::Read;
        m_rename->setEnabled(readable);
        m_remove->setEnabled(readable);
        // Nothing to rename or remove while nobody is listed; for a file
        // that cannot be read, only what helps.
        const bool unreadable = entry && !readable;
        const bool anyone = m_list->count() > 0;
        m_afresh->setVisible(unreadable);
        m_remove->setVisible(anyone && !unreadable);
        m_rename->setVisible(anyone && !unreadable);
        if (entry && !readable) {
            // What is wrong with the file, and what can be done.
            m_note->setText(entry->message);
            m_note->show();
        }
    }
    const QString typed = m_newName->text().trimmed();
    const QString known = typed.isEmpty() ? QString() : knownAs(typed);
    m_match->setText(QStringLiteral("To uczeń z listy: %1.").arg(known));
    m_match->setVisible(!known.isEmpty() && known != typed);
}

void LearnerDialog::setAcceptText(const QString& text) {
    m_buttons->button(QDialogButtonBox::Ok)->setText(text);
}

} // namespace learnflag
