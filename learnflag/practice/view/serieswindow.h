#pragma once

#include "learnerstore.h"
#include "likeness.h"
#include "progress.h"
#include "series.h"

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QResizeEvent;
class QStackedWidget;
class QTimer;

namespace vexilo {
class RandomSource;
}

namespace learnflag {

class FlagPictures;

// The series window: one learner's series (PracticeSeries, series.h) on
// show, each question a picture and four names or a name and four
// pictures, each new flag first shown with its name ("Nowa flaga"). Keys 1 to 4 (main row or
// keypad) or a click answer; the answer is written to the learner's file at once. The right choice
// is then marked, and after a wrong answer the flag chosen stands beside the right one with both
// names. Enter, Space or "Dalej" go on; Escape ends the series early, every answer given kept. At
// the end: right and wrong, the flags that moved up or down, the pairs confused, when the next
// flags are due, and extra practice of the weakest flags. The window may be resized; the pictures
// follow its size.
//
// The pictures of the next question are made while the learner reads the
// answer to this one, so that the next question appears at once.
//
// While another window writes the learner's file, an answer is kept and
// written as soon as the file is free; the window goes on working
// meanwhile, and after a moment says that it waits.
//
// For assistive technology the window is a dialog; the asked picture is
// "Flaga", the picture choices "1. Obraz 1" to "4. Obraz 4", the name
// choices their keys and names ("1. EMERGENCY"): nothing gives the answer
// away before it is given. The question is named by its number and prompt,
// and the verdict is announced as it is shown.
class SeriesWindow : public QDialog {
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

    // Starts a series of at most length due flags for a learner whose
    // progress was just read; or of extra practice.
    void start(const Progress& progress, int length,
               PracticeSeries::Mode mode = PracticeSeries::Mode::Levels);

    const QString& learner() const { return m_progress.learner; }
    // The learner's progress as last read or written.
    const Progress& progress() const { return m_progress; }
    const PracticeSeries& series() const { return *m_series; }
    // The due flags a series asks at most, as last asked for.
    int length() const { return m_length; }
    // The question on screen.
    const Question& question() const { return m_series->question(); }
    // Whether a new flag is on show, before its first question.
    bool showingNew() const;
    bool answered() const { return m_series && m_series->answered(); }
    // Whether an answer waits for another window to finish writing the
    // learner's file.
    bool waitingToWrite() const { return m_waiting.has_value(); }
    bool atEnd() const;
    const SeriesSummary& outcome() const { return m_outcome; }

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
    QPushButton* extraButton() const { return m_extra; }
    QLabel* newPicture() const { return m_newPicture; }
    QLabel* newName() const { return m_newName; }
    QLabel* summary() const { return m_summary; }

Q_SIGNALS:
    // The learner's progress changed: an answer was written.
    void progressChanged(const learnflag::Progress& progress);
    // The window was closed.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    QSize sizeHint() const override;

protected:
private:
    QWidget* makeQuestionPage();
    QWidget* makeEndPage();
    QWidget* makeNewFlagPage();
    // Shows the series' step: a new flag, a question, or the end.
    void showStep();
    void showNewFlag();
    void showQuestion();
    // The pictures on show made again at the window's present size.
    void showPictures();
    // The size of a picture of natural size at its place, as the place's
    // room allows.
    QSize area(const QWidget* place, QSize natural) const;
    // Makes the pictures a question shows, unless made already.
    void prepare(const Question& question);
    QPixmap picture(int place, QSize area);
    void markChoices();
    void showSummary();
    // Writes an answer to the learner's file, or keeps it while another
    // window writes the file; then shows it.
    void writeAnswer(const Answer& given);
    void showAnswer(const Answer& given);
    // Records the series ended, the same way.
    void writeSeries(const SeriesRecord& record);
    // Tries again what waits for the file.
    void writeWaiting();
    // Shows a failure to write the learner's file; the series ends.
    void writeFailed(const QString& message);

    const FlagPictures& m_pictures;
    const Likeness& m_likeness;
    LearnerStore m_store;
    std::unique_ptr<vexilo::RandomSource> m_random;
    std::function<QDate()> m_today;

    Progress m_progress;
    std::unique_ptr<PracticeSeries> m_series;
    int m_length = DefaultSeriesLength; // asked for: a series may come out shorter
    int m_chosen = -1;
    bool m_ended = false;
    SeriesSummary m_outcome;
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
    QPushButton* m_extra = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_newPicture = nullptr;
    QLabel* m_newName = nullptr;
    QPushButton* m_newNext = nullptr;
};

} // namespace learnflag
