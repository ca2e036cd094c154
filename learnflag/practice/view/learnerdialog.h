#pragma once

#include "series.h"

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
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
class LearnerDialog : public QDialog {
    Q_OBJECT
public:
    // known: the learners known; last: the one proposed (may be empty or
    // not among the known, then nobody is selected); length: the series
    // length offered.
    LearnerDialog(const QStringList& known, const QString& last, int length,
                  QWidget* parent = nullptr);

    // The learner chosen: the name typed, or the one selected; empty when
    // none.
    QString learner() const;
    int seriesLength() const;

    QListWidget* learnerList() const { return m_list; }
    QLineEdit* newNameField() const { return m_newName; }
    QSpinBox* lengthBox() const { return m_length; }
    QDialogButtonBox* buttons() const { return m_buttons; }
    // The text of the button that goes on ("Ćwicz" unless told).
    void setAcceptText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOk();
    // The known learner a name typed is (letter case and blanks aside), or
    // empty.
    QString knownAs(const QString& typed) const;

    QStringList m_known;
    QListWidget* m_list = nullptr;
    QLineEdit* m_newName = nullptr;
    QLabel* m_match = nullptr;
    QSpinBox* m_length = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace learnflag
