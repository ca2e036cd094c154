#pragma once

#include "aboutwindow.h"
#include "documentoutput.h"
#include "flagpictures.h"
#include "materials.h"
#include "materialsoutput.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPagedPaintDevice;
class QScrollArea;

namespace learnflag {

class Chart;
class PracticeLauncher;
class SeriesWindow;

// Unlike the trainers' forms, drawn in fonts of their own, learnflag's
// window takes the desktop's font: after vexilo::initPlatform(), this makes
// it the application's font again.
void useDesktopFont();

// The window title.
inline constexpr char16_t WindowTitle[] = u"Vexilo – tablica flag";

// The main window: the chart in a scroll area, the menus, and a status
// line when pictures could not be read; the trainers started from it. Its
// documents go out through DocumentOutput, its practice through
// PracticeLauncher. Closing it ends the program.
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
    const TestChoice& testChoice() const { return m_materials.testChoice(); }
    // Starts findflag or nameflag, the program file of that name beside
    // this program, as a program of its own. A failure shows an error box
    // saying which program and why. True on success.
    bool startTrainer(const QString& program);
    // Where startTrainer looks for the trainers: the folder of this
    // program by default.
    void setTrainerFolder(const QString& folder) { m_trainerFolder = folder; }

    // The practice's series window, null until practice first opens.
    SeriesWindow* seriesWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void updateZoomActions();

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
    // Every document leaves through it: the chart, the cards and the test
    // (m_materials), and the class report.
    DocumentOutput m_output;
    MaterialsOutput m_materials;
    // What the class report's dialog proposes: the learners' folder.
    QString m_reportFolder;
    PracticeLauncher* m_practice = nullptr;
};

} // namespace learnflag
