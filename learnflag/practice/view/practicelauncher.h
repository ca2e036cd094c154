#pragma once

#include "progress.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QMainWindow;
class QMenu;

namespace learnflag {

class FlagPictures;
class Likeness;
class SeriesWindow;

// Practice from the main window: its menu items and the tool bar that
// shows them; "Kto ćwiczy?", then a series in the series window (raised
// when one is open already); "Twoje pomyłki". The chart shows the
// learner's levels from the first choice on (levelsChanged).
class PracticeLauncher : public QObject {
    Q_OBJECT
public:
    // window: the main window, whose tool bar it adds and over which the
    // practice's windows open.
    PracticeLauncher(const FlagPictures& pictures, QMainWindow* window);
    ~PracticeLauncher() override;

    // "Powtórki" and "Twoje pomyłki" before the menu's first item, and the
    // tool bar.
    void addActions(QMenu* menu);
    // Practice: "Kto ćwiczy?", then a series in the series window (raised
    // when one is open already).
    void startPractice();
    // "Twoje pomyłki" of the learner practising, asked for first if nobody
    // has practised yet in this run.
    void showConfusions();
    // The series window closes: a series under way is recorded as far as
    // it went (its answers are written already).
    void close();

    // The learner chosen in this run, or empty; the series window, null
    // until practice first opens.
    const QString& learner() const { return m_learner; }
    SeriesWindow* seriesWindow() const { return m_seriesWindow; }

Q_SIGNALS:
    // The learner's Leitner box of each flag, 1..32 in the chart's order.
    void levelsChanged(const QList<int>& levels);
    // The series window opened (true) or closed: the chart's names are
    // hidden while it is open.
    void seriesShown(bool shown);

private:
    // "Kto ćwiczy?" and the learner's progress read; empty when cancelled or
    // the progress cannot be read (said so in a box).
    // acceptText: what its button that goes on says.
    std::optional<Progress> chooseLearner(const QString& acceptText = QStringLiteral("Ćwicz"));
    void showLevels(const Progress& progress);

    const FlagPictures& m_pictures;
    QMainWindow* m_window;
    // Made as practice first opens, nothing read before.
    QString m_learner;
    std::unique_ptr<Likeness> m_likeness;
    SeriesWindow* m_seriesWindow = nullptr;
};

} // namespace learnflag
