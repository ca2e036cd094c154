#pragma once

#include "aboutwindow.h"
#include "flagpictures.h"
#include "materials.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QScrollArea;

namespace learnflag {

class Chart;
class Likeness;
class SeriesWindow;
struct Document;
struct Progress;

// Unlike the trainers' forms, drawn in fonts of their own, learnflag's
// window takes the desktop's font: after vexilo::initPlatform(), this makes
// it the application's font again.
void useDesktopFont();

// The window title.
inline constexpr char16_t WindowTitle[] = u"Vexilo – tablica flag";

// The main window: the chart in a scroll area, the menus, and a status
// line when pictures could not be read. Closing it ends the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // folder: where the pictures are.
    explicit MainWindow(const vexilo::PictureFolder& folder);
    ~MainWindow() override;

    // The about window that "O programie" shows, instead of the one made
    // as it is first chosen.
    void setAboutWindow(vexilo::AboutWindow* aboutWindow) { m_about.use(aboutWindow); }

    Chart* chart() const { return m_chart; }
    // The scroll area; its widget is the ChartView that holds the chart and
    // its headings.
    QScrollArea* scrollArea() const { return m_scrollArea; }
    const FlagPictures& pictures() const { return m_pictures; }
    // The status line about unreadable pictures; null when all were read.
    QLabel* pictureProblem() const { return m_pictureProblem; }

    // Writes a document to a PDF file, through a temporary file that
    // replaces the file only once the whole document is written: the
    // chart, the flash cards, or the test drawn with its key. A failure
    // shows an error box naming the file and the reason. True on success.
    bool savePdf(const QString& file, Material material = Material::Chart,
                 const DrawnTest& test = {});
    // Prints a document on a device set up already (a printer after its
    // dialog: the range of pages it chose). A failure shows an error box.
    // True on success.
    bool printOn(QPagedPaintDevice& device, Material material = Material::Chart,
                 const DrawnTest& test = {});
    // What the test's dialog offers next: the choices made last, kept while
    // the program runs.
    const TestChoice& testChoice() const { return m_testChoice; }
    // File → Raport klasy…: asks for the learners' files and folders
    // (ReportDialog), then prints the class report or saves it as PDF, as
    // the other documents are.
    void createClassReport();
    // Starts findflag or nameflag, the program file of that name beside
    // this program, as a program of its own. A failure shows an error box
    // saying which program and why. True on success.
    bool startTrainer(const QString& program);
    // Where startTrainer looks for the trainers: the folder of this
    // program by default.
    void setTrainerFolder(const QString& folder) { m_trainerFolder = folder; }

    // Practice: "Kto ćwiczy?", then a series in the series window (raised
    // when one is open already). The chart shows the learner's levels
    // from then on.
    void startPractice();
    // "Twoje pomyłki" of the learner practising, asked for first if nobody
    // has practised yet in this run.
    void showConfusions();
    // The learner chosen in this run, or empty; the series window, null
    // until practice first opens.
    const QString& learner() const { return m_learner; }
    SeriesWindow* seriesWindow() const { return m_seriesWindow; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    // The File menu's ways for each document: the print dialog, the file
    // dialog.
    void print(Material material);
    void savePdfAs(Material material);
    // What a document needs before its dialog: the test's choices (its
    // dialog) and draw; for the cards and the test every picture they
    // show. False when it is not to be made: the dialog was cancelled, or
    // pictures are missing (said so in an error box).
    bool prepare(Material material, DrawnTest& test);
    // The file dialog of Save as PDF, with its title and the name it
    // proposes: the file chosen, or empty.
    QString choosePdfFile(const QString& title, const QString& proposed);
    bool saveDocument(const Document& document, const QString& file);
    // what: the document in "Nie udało się wydrukować ...".
    bool printDocument(QPagedPaintDevice& device, const Document& document, const QString& what);
    // The range of pages the device's dialog chose starts within the
    // document; else says so in an error box.
    bool rangeFits(const QPagedPaintDevice& device, const Document& document, Material material);
    void updateZoomActions();
    // The practice's menu items and the tool bar that shows them.
    void createPracticeActions(QMenu* menu);
    // "Kto ćwiczy?" and the learner's progress read; empty when cancelled or
    // the progress cannot be read (said so in a box).
    std::optional<Progress> chooseLearner();
    void showLevels(const Progress& progress);

    FlagPictures m_pictures;
    QScrollArea* m_scrollArea = nullptr;
    Chart* m_chart = nullptr;
    QLabel* m_pictureProblem = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomReset = nullptr;
    QAction* m_hideNames = nullptr;
    vexilo::AboutWindowOnDemand m_about{vexilo::LearnFlagAbout};
    QString m_trainerFolder;
    QString m_pdfFolder;
    // What the class report's dialog proposes: the learners' folder.
    QString m_reportFolder;
    TestChoice m_testChoice;
    int m_lastVariant = 0;
    // Practice: made as it first opens, nothing read before.
    QString m_learner;
    std::unique_ptr<Likeness> m_likeness;
    SeriesWindow* m_seriesWindow = nullptr;
};

} // namespace learnflag
