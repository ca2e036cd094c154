#pragma once

#include "progress.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTreeWidget;

namespace learnflag {

class FlagPictures;

// "Twoje pomyłki": the pairs a learner confuses (confusionsOf(): the most
// frequent first) in a table (the flag shown, the flag taken for it, how often); the pair
// chosen shows its two flags side by side with their names.
class ConfusionsView : public QDialog {
    Q_OBJECT
public:
    // The pictures must outlive the view.
    ConfusionsView(const QString& learner, const QList<Confusion>& pairs,
                   const FlagPictures& pictures, QWidget* parent = nullptr);

    // The pairs in the order given.
    const QList<Confusion>& pairs() const { return m_pairs; }
    QTreeWidget* table() const { return m_table; }
    // The two flags of the chosen pair: the flag shown, the flag taken.
    QLabel* shownPicture() const { return m_pictures[0]; }
    QLabel* takenPicture() const { return m_pictures[1]; }
    QLabel* shownName() const { return m_names[0]; }
    QLabel* takenName() const { return m_names[1]; }

private:
    void showPair(int row);

    const FlagPictures& m_flagPictures;
    QList<Confusion> m_pairs;
    QTreeWidget* m_table = nullptr;
    QLabel* m_pictures[2] = {};
    QLabel* m_names[2] = {};
};

} // namespace learnflag
