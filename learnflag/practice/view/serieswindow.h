#pragma once

#include "learnerstore.h"
#include "likeness.h"
#include "progress.h"
#include "series.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace vexilo {
class RandomSource;
}

namespace learnflag {

class FlagPictures;

// What a series came to: the answers, the new flags it brought in, the
// flags that moved up or down a box, and the pairs confused in it.
struct SeriesOutcome {
    int asked = 0;
    int right = 0;
    // Places with their box before the series and after it.
    struct Move {
        int place = 0;
        int from = 0;
        int to = 0;
    };
    QList<Move> brought; // new flags, into their first box
    QList<Move> up;
    QList<Move> down;
    // The pairs confused in this series, the most frequent first.
    QList<Confusion> confusions;
};

// The series window: one learner's series of questions, each a picture and
// four names or a name and four pictures. Keys 1 to 4 (main row or keypad)
// or a click answer; the answer is written to the learner's file at once.
// The right choice is then marked, and after a wrong answer the flag chosen
// stands beside the right one with both names. Enter, Space or "Dalej" go
// on; Escape ends the series early, every answer given kept. At the end:
// right and wrong, the flags that moved up or down, the pairs confused.
//
// The pictures of the next question are made while the learner reads the
// answer to this one, so that the next question appears at once.
//
// While another window writes the learner's file, an answer is kept and
// written as soon as the file is free; the window goes on working
// meanwhile, and after a moment says that it waits.
//
// For assistive technology the asked picture is "Flaga", the picture
// choices "Obraz 1" to "Obraz 4", the name choices their names: nothing
// gives the answer away before it is given.
class SeriesWindow : public QWidget {
    Q_OBJECT
public:
    // The pictures and the likeness must outlive the window. The random
    // source draws the questions; today tells the day answers are given.
    SeriesWindow(const FlagPictures& pictures, const Likeness& likeness, LearnerStore store,
                 std::unique_ptr<vexilo::RandomSource> random, QWidget* parent = nullptr);
    ~SeriesWindow() override;

    // Where the day of an answer comes from: QDate::currentDate() unless
    // told otherwise.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // Starts a series of length questions for a learner whose progress was
    // just read.
    void start(const Progress& progress, int length);

    const QString& learner() const { return m_progress.learner; }
    // The learner's progress as last read or written.
    const Progress& progress() const { return m_progress; }
    const QList<Question>& questions() const { return m_questions; }
    // The question on screen (0-based); the number of questions.
    int current() const { return m_current; }
    bool answered() const { return m_answered; }
    // Whether an answer waits for another window to finish writing the
    // learner's file.
    bool waitingToWrite() const { return m_waiting.has_value(); }
    bool atEnd() const;
    const SeriesOutcome& outcome() const { return m_outcome; }

    // Answers the question on screen with choice index (0..3), as key
    // index + 1 or a click does; nothing once it is answered.
    void answer(int index);
    // Goes on to the next question, or to the end.
    void next();
    // Ends the series where it is (Escape).
    void endSeries();

    QLabel* askedPicture() const { return m_askedPicture; }
    QLabel* askedName() const { return m_askedName; }
    // Choice index (0..3) of the question on screen.
    QPushButton* choice(int index) const;
    QLabel* verdict() const { return m_verdict; }
    // After a wrong answer: the flag chosen and the right one, side by side.
    QLabel* chosenPicture() const { return m_pairPictures[0]; }
    QLabel* rightPicture() const { return m_pairPictures[1]; }
    QLabel* chosenCaption() const { return m_pairCaptions[0]; }
    QLabel* rightCaption() const { return m_pairCaptions[1]; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* againButton() const { return m_again; }
    QLabel* summary() const { return m_summary; }

Q_SIGNALS:
    // The learner's progress changed: an answer was written.
    void progressChanged(const learnflag::Progress& progress);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeQuestionPage();
    QWidget* makeEndPage();
    void showQuestion();
    // Makes the pictures a question shows, unless made already.
    void prepare(const Question& question);
    QPixmap picture(int place, QSize area);
    void markChoices();
    void showSummary();
    // Shows a failure to write the learner's file; the series ends.
    void writeFailed(const QString& message);
    // Writes an answer, or keeps it for later while another window holds
    // the learner's file; shows it once written.
    void writeAnswer(const Answer& given);
    void showAnswer(const Answer& given);
    // Writes the series ended, or keeps it for later the same way.
    void writeSeries(const SeriesRecord& record);
    // Tries again what waits to be written.
    void writeWaiting();

    const FlagPictures& m_pictures;
    const Likeness& m_likeness;
    LearnerStore m_store;
    std::unique_ptr<vexilo::RandomSource> m_random;
    std::function<QDate()> m_today;

    Progress m_progress;
    Progress m_before; // as the series started
    QList<Question> m_questions;
    int m_length = DefaultSeriesLength; // asked for: a series may come out shorter
    int m_current = 0;
    int m_chosen = -1;
    bool m_answered = false;
    bool m_ended = false;
    SeriesOutcome m_outcome;
    QMap<QPair<int, int>, int> m_confused;
    // What waits for the learner's file, and since when.
    std::optional<Answer> m_waiting;
    std::optional<SeriesRecord> m_seriesWaiting;
    bool m_endWhenWritten = false;
    QElapsedTimer m_waitingFor;
    QTimer* m_retry = nullptr;
    // The pictures as shown, by place and area.
    QHash<quint64, QPixmap> m_shown;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_askedPicture = nullptr;
    QLabel* m_askedName = nullptr;
    QStackedWidget* m_askedArea = nullptr;
    QStackedWidget* m_choicePages = nullptr;
    // The name choices, and the picture choices.
    std::array<std::array<QPushButton*, 4>, 2> m_choiceButtons{};
    QLabel* m_verdict = nullptr;
    QWidget* m_pair = nullptr;
    std::array<QLabel*, 2> m_pairPictures{};
    std::array<QLabel*, 2> m_pairCaptions{};
    QPushButton* m_next = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_endTitle = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace learnflag
