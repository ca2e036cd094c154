#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTreeWidget;

namespace learnflag {

class FlagPictures;

// One pair a learner confuses: the flag shown, the flag taken for it, and
// how often.
struct ConfusionPair {
    QString shown;
    QString taken;
    int count = 0;
};

// The pairs most frequent first, then in the chart's order of the flag
// shown and of the flag taken.
QList<ConfusionPair> sortedPairs(QList<ConfusionPair> pairs, const FlagPictures& pictures);

// "Twoje pomyłki": the pairs a learner confuses, the most frequent first,
// in a table (the flag shown, the flag taken for it, how often); the pair
// chosen shows its two flags side by side with their names.
class ConfusionsView : public QDialog {
    Q_OBJECT
public:
    // The pictures must outlive the view.
    ConfusionsView(const QString& learner, const QList<ConfusionPair>& pairs,
                   const FlagPictures& pictures, QWidget* parent = nullptr);

    // The pairs as listed.
    const QList<ConfusionPair>& pairs() const { return m_pairs; }
    QTreeWidget* table() const { return m_table; }
    // The two flags of the chosen pair: the flag shown, the flag taken.
    QLabel* shownPicture() const { return m_pictures[0]; }
    QLabel* takenPicture() const { return m_pictures[1]; }
    QLabel* shownName() const { return m_names[0]; }
    QLabel* takenName() const { return m_names[1]; }

private:
    void showPair(int row);

    const FlagPictures& m_flagPictures;
    QList<ConfusionPair> m_pairs;
    QTreeWidget* m_table = nullptr;
    QLabel* m_pictures[2] = {};
    QLabel* m_names[2] = {};
};

} // namespace learnflag
