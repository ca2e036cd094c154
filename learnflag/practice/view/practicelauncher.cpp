#include "practicelauncher.h"

#include "confusionsview.h"
#include "events.h"
#include "flagcatalogue.h"
#include "learnerdialog.h"
#include "learnerstore.h"
#include "likeness.h"
#include "messages.h"
#include "programtitle.h"
#include "randomsource.h"
#include "serieswindow.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>

#include <algorithm>

namespace learnflag {

PracticeLauncher::PracticeLauncher(const FlagPictures& pictures, QMainWindow* window)
    : QObject(window)
    , m_pictures(pictures)
    , m_window(window) {}

PracticeLauncher::~PracticeLauncher() = default;

void PracticeLauncher::close() {
    if (m_seriesWindow)
        m_seriesWindow->close();
}

void PracticeLauncher::addActions(QMenu* menu) {
    // Before the trainers: the practice that remembers comes first.
    QAction* before = menu->actions().value(0);
    auto* practice = new QAction(QStringLiteral("&Powtórki"), m_window);
    practice->setObjectName(QStringLiteral("practiceAction"));
    practice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    practice->setToolTip(QStringLiteral("Ćwicz flagi, które trzeba powtórzyć"));
    // Each opens its dialog after the press has returned: a press through
    // the accessibility bus gets its answer at once, not when the dialog
    // closes.
    const auto later = [this](void (PracticeLauncher::*what)()) {
        QMetaObject::invokeMethod(
            this, [this, what] { vexilo::guarded([&] { (this->*what)(); }); },
            Qt::QueuedConnection);
    };
    connect(practice, &QAction::triggered, this,
            [later] { later(&PracticeLauncher::startPractice); });
    auto* confusions = new QAction(QStringLiteral("&Twoje pomyłki"), m_window);
    confusions->setObjectName(QStringLiteral("confusionsAction"));
    confusions->setToolTip(QStringLiteral("Flagi, które mylisz"));
    connect(confusions, &QAction::triggered, this,
            [later] { later(&PracticeLauncher::showConfusions); });
    menu->insertAction(before, practice);
    menu->insertAction(before, confusions);
    menu->insertSeparator(before);

    // The way in that a first-time user sees.
    QToolBar* bar = m_window->addToolBar(QStringLiteral("Ćwiczenia"));
    bar->setObjectName(QStringLiteral("practiceBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(practice);
    bar->addAction(confusions);
}

namespace {

// Where the series length is kept for next time.
constexpr char SeriesLengthKey[] = "practice/seriesLength";

// learnflag's settings: $XDG_CONFIG_HOME/vexilo/learnflag.ini.
int keptSeriesLength() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vexilo"),
                             QStringLiteral("learnflag"));
    return std::clamp(settings.value(QLatin1String(SeriesLengthKey), DefaultSeriesLength).toInt(),
                      MinSeriesLength, MaxSeriesLength);
}

void keepSeriesLength(int length) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vexilo"),
                       QStringLiteral("learnflag"));
    settings.setValue(QLatin1String(SeriesLengthKey), length);
}

// How long "Zacznij od nowa" waits for another window holding the
// learner's file (milliseconds).
constexpr int SetAsideLockWait = 500;

} // namespace

std::optional<Progress> PracticeLauncher::chooseLearner(const QString& acceptText) {
    LearnerStore store = LearnerStore::forUser();
    // Setting a file aside takes its lock: another window's write is over
    // in milliseconds, and one that holds it longer is said, not waited for.
    store.setLockWait(SetAsideLockWait);
    // The last learner is proposed even when their file cannot be read
    // now: going on tells them why, and offers to start afresh.
    const QString last = m_learner.isEmpty() ? store.lastLearner() : m_learner;
    QStringList known = store.learners();
    if (!last.isEmpty() && !known.contains(last))
        known.append(last);
    LearnerDialog dialog(known, last, keptSeriesLength(), m_window);
    dialog.setAcceptText(acceptText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString learner = LearnerStore::normalisedName(dialog.learner());
    keepSeriesLength(dialog.seriesLength());
    store.setLastLearner(learner);
    qCDebug(lcEvents, "learner %s", qUtf8Printable(learner));

    LearnerStore::Result read = store.load(learner);
    if (read.status == LearnerStore::Status::NotAFile ||
        read.status == LearnerStore::Status::Unreadable) {
        // Nothing to set aside: what stands there is not learnflag's to move.
        vexilo::showErrorTitledProgram(read.message);
        return std::nullopt;
    }
    if (!read.ok()) {
        // Never written over unasked: the learner starts afresh only by
        // saying so, and the old file is set aside, not lost.
        QMessageBox box(QMessageBox::Warning, vexilo::programTitle(),
                        read.message + QStringLiteral("\n\nMożna zacząć od nowa: obecny plik "
                                                      "zostanie odłożony pod inną nazwą."),
                        QMessageBox::NoButton, m_window);
        QPushButton* afresh =
            box.addButton(QStringLiteral("Zacznij od &nowa"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        qCDebug(lcEvents, "message \"%s\" \"%s\"", qUtf8Printable(box.windowTitle()),
                qUtf8Printable(box.text()));
        box.exec();
        qCDebug(lcEvents, "message closed");
        if (box.clickedButton() != afresh)
            return std::nullopt;
        // Set aside only when it is still the file the learner was told of:
        // another window may have set it aside or started afresh meanwhile.
        const LearnerStore::Result setAside = store.startAfresh(learner, read.digest);
        if (!setAside.ok()) {
            vexilo::showErrorTitledProgram(setAside.message);
            return std::nullopt;
        }
        if (!setAside.message.isEmpty())
            vexilo::showMessage(setAside.message);
        read = store.load(learner);
        if (!read.ok()) {
            vexilo::showErrorTitledProgram(read.message);
            return std::nullopt;
        }
    }
    m_learner = learner;
    showLevels(read.progress);
    return read.progress;
}

void PracticeLauncher::showLevels(const Progress& progress) {
    QList<int> levels;
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        levels.append(progress.box(k));
    Q_EMIT levelsChanged(levels);
}

namespace {
// What a window manager's frame takes at most, beside a window's own size.
constexpr QSize FrameRoom(16, 48);
} // namespace

void PracticeLauncher::startPractice() {
    if (m_seriesWindow && m_seriesWindow->isVisible() && !m_seriesWindow->atEnd()) {
        m_seriesWindow->raise();
        m_seriesWindow->activateWindow();
        return;
    }
    const std::optional<Progress> progress = chooseLearner();
    if (!progress)
        return;
    if (!m_likeness)
        m_likeness = std::make_unique<Likeness>(Likeness::fromPictures(m_pictures));
    if (!m_seriesWindow) {
        m_seriesWindow = new SeriesWindow(m_pictures, *m_likeness, LearnerStore::forUser(),
                                          std::make_unique<vexilo::StdRandomSource>(), m_window);
        // Ctrl+Q ends the program from the series window too.
        if (auto* quit = m_window->findChild<QAction*>(QStringLiteral("quitAction")))
            m_seriesWindow->addAction(quit);
        connect(m_seriesWindow, &SeriesWindow::progressChanged, this,
                [this](const Progress& progress) {
                    if (progress.learner == m_learner)
                        showLevels(progress);
                });
        // Modal over the main window, so that the chart is out of reach.
        m_seriesWindow->setWindowModality(Qt::WindowModal);
        connect(m_seriesWindow, &SeriesWindow::closed, this, [this] { Q_EMIT seriesShown(false); });
    }
    Q_EMIT seriesShown(true);
    m_seriesWindow->start(*progress, keptSeriesLength());
    if (!m_seriesWindow->isVisible()) {
        // Over the chart, in the middle of it.
        m_seriesWindow->resize(m_seriesWindow->sizeHint());
        QRect place(QPoint(), m_seriesWindow->size());
        place.moveCenter(m_window->geometry().center());
        if (const QScreen* where = m_window->screen()) {
            const QRect room = where->availableGeometry();
            // Within the screen, with room for the window's frame.
            place.setSize(place.size().boundedTo(room.size() - FrameRoom));
            m_seriesWindow->resize(place.size());
            place.moveCenter(m_window->geometry().center());
            place.moveLeft(
                std::max(room.left(), std::min(place.left(), room.right() - place.width())));
            place.moveTop(
                std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
        }
        m_seriesWindow->move(place.topLeft());
    }
    m_seriesWindow->show();
    m_seriesWindow->raise();
    m_seriesWindow->activateWindow();
}

void PracticeLauncher::showConfusions() {
    Progress progress;
    if (m_learner.isEmpty()) {
        const std::optional<Progress> chosen = chooseLearner(QStringLiteral("Pokaż pomyłki"));
        if (!chosen)
            return;
        progress = *chosen;
    } else {
        const LearnerStore::Result read = LearnerStore::forUser().load(m_learner);
        if (!read.ok()) {
            vexilo::showErrorTitledProgram(read.message);
            return;
        }
        progress = read.progress;
        showLevels(progress);
    }
    ConfusionsView view(progress.learner, confusionsOf(progress), m_pictures, m_window);
    view.exec();
}

} // namespace learnflag
