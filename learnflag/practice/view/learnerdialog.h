#pragma once

#include "learnerstore.h"
#include "series.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QDialogButtonBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace learnflag {

// "Kto ćwiczy?": who is about to practise. The learners known on this
// computer in a list, the one who practised last selected, so that Enter
// alone goes on as before; a field for a new name; and the length of the
// series. A name typed that a known learner has (blanks around it aside)
// is that learner. OK is off while no one is chosen. Letters typed while
// the list has the focus go into the field: a new learner can just type.
//
// Made on a store, it lists every learner's file in the store's folder,
// and a file that cannot be read by its name, said as such: selected, it
// tells what is wrong and offers to set it aside ("Zacznij od nowa"). A
// learner selected can be renamed and removed (set aside, after a
// question). The dialogs these open are opened, not run: a press returns
// at once, through the accessibility bus too.
class LearnerDialog : public QDialog {
    Q_OBJECT
public:
    // known: the learners known; last: the one proposed (may be empty or
    // not among the known, then nobody is selected); length: the series
    // length offered.
    LearnerDialog(const QStringList& known, const QString& last, int length,
                  QWidget* parent = nullptr);
    // The learners of a store; last is proposed as above, and listed when
    // the store does not list it.
    LearnerDialog(const LearnerStore& store, const QString& last, int length,
                  QWidget* parent = nullptr);

    // The learner chosen: the name typed, or the one selected; empty when
    // none.
    QString learner() const;
    int seriesLength() const;

    QListWidget* learnerList() const { return m_list; }
    QLineEdit* newNameField() const { return m_newName; }
    QSpinBox* lengthBox() const { return m_length; }
    QDialogButtonBox* buttons() const { return m_buttons; }
    // With a store: what the list's buttons and the note under it are.
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* afreshButton() const { return m_afresh; }
    QLabel* fileNote() const { return m_note; }
    // The text of the button that goes on ("Ćwicz" unless told).
    void setAcceptText(const QString& text);

Q_SIGNALS:
    // A learner renamed or removed in the dialog.
    void learnerRenamed(const QString& from, const QString& to);
    void learnerRemoved(const QString& learner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QString& last, int length);
    // Lists the store's files again, the learner named selected.
    void refresh(const QString& select);
    // The entry of the store selected, or null.
    const LearnerStore::Entry* selectedEntry() const;
    void updateOk();
    void askRename();
    void askRemove();
    // The known learner a name typed is (letter case and blanks aside), or
    // empty.
    QString knownAs(const QString& typed) const;

    QStringList m_known;
    std::optional<LearnerStore> m_store;
    QList<LearnerStore::Entry> m_entries; // with a store: the list's rows
    QListWidget* m_list = nullptr;
    QLabel* m_listLabel = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_afresh = nullptr;
    QLabel* m_note = nullptr;
    QLineEdit* m_newName = nullptr;
    QLabel* m_match = nullptr;
    QSpinBox* m_length = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace learnflag
