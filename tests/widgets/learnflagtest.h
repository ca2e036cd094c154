#pragma once

// What the widget tests of learnflag share: the program as main() puts it
// together, the dialogs it opens answered, and its PDF files read.

#include "aboutwindow.h"
#include "chart.h"
#include "chartpictures.h"
#include "flagcatalogue.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "verdict.h"
#include "widgettest.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace learnflagtest {

using namespace vexilo;

// The platform as main() sets it up, a program end that ends nothing, and
// every picture in the data folder.
inline bool setUp(const QTemporaryDir& data) {
    widgettest::initPlatform();
    learnflag::useDesktopFont();
    setProgramEnd([] {});
    return data.isValid() && widgettest::writePictures(data.path());
}

// The folder of a data folder's pictures.
inline QString natoFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("nato!"));
}

// Runs a program to its end; its standard output, or nothing when it could
// not be run or failed.
inline std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// learnflag as its main() puts it together, with a picture folder of the
// test's own.
struct Program {
    explicit Program(const QString& dataFolder)
        : mainWindow(PictureFolder(dataFolder))
        , aboutWindow(LearnFlagAbout) {
        mainWindow.setAboutWindow(&aboutWindow);
    }
    bool start(QSize size = QSize(1000, 800)) {
        mainWindow.resize(size);
        mainWindow.show();
        mainWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mainWindow);
    }
    learnflag::Chart* chart() const { return mainWindow.chart(); }
    QAction* action(const char* name) const {
        return mainWindow.findChild<QAction*>(QLatin1String(name));
    }
    // A click in the middle of place k's picture.
    void click(int k) const {
        QTest::mouseClick(chart(), Qt::LeftButton, {}, chart()->pictureRect(k).center());
    }
    QStringList shownNames() const {
        QStringList names;
        for (int k = 1; k <= FlagCount; ++k)
            names.append(chart()->shownName(k));
        return names;
    }

    learnflag::MainWindow mainWindow;
    AboutWindow aboutWindow;
};

// The names of all places in reading order, as findflag shows them.
inline QStringList allNames() {
    QStringList names;
    for (int k = 1; k <= FlagCount; ++k)
        names.append(entryByNameIndex(k).displayName());
    return names;
}

// A file dialog answered as a user does: its folder opened, the file's
// name typed into its name field, then accepted as its Save button does.
// (selectFile() leaves the field alone once the field has the focus.)
inline void typeFileName(QFileDialog* dialog, const QString& file) {
    dialog->setDirectory(QFileInfo(file).absolutePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(file).fileName());
    static_cast<QDialog*>(dialog)->accept();
}

// The print dialog answered: its file printer chosen, the file's name
// typed, then accepted as its Print button does. False when the dialog
// lacks either field (then it is cancelled).
inline bool printToFile(QPrintDialog* dialog, const QString& file) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !name) {
        dialog->reject();
        return false;
    }
    printers->setCurrentIndex(printers->count() - 1); // the file printer
    name->setText(file);
    dialog->accept();
    return true;
}

// Prints through the print dialog into a file (printToFile()). False when
// the dialog did not show.
inline bool printToFileThroughDialog(QAction* printAction, const QString& file) {
    bool asked = false;
    const widgettest::WhenShown<QPrintDialog> answer([&](QPrintDialog* dialog) {
        if (!asked)
            asked = printToFile(dialog, file);
    });
    printAction->trigger();
    return asked;
}

// Answers the dialogs (but message boxes) that open while it lives, one
// answer each, in turn; a dialog beyond the answers is cancelled. An answer
// must close its dialog. seen has the titles of all that opened.
class DialogAnswers {
public:
    using Answer = std::function<void(QDialog*)>;
    explicit DialogAnswers(QList<Answer> answers)
        : m_answers(std::move(answers)) {}

    QStringList seen;

private:
    void answer(QDialog* dialog) {
        if (qobject_cast<QMessageBox*>(dialog) || dialog == m_last)
            return;
        m_last = dialog;
        seen.append(dialog->windowTitle());
        if (m_answers.isEmpty())
            dialog->reject();
        else
            m_answers.takeFirst()(dialog);
    }

    QList<Answer> m_answers;
    QPointer<QDialog> m_last;
    widgettest::WhenShown<QDialog> m_shown{[this](QDialog* dialog) { answer(dialog); }};
};

// A file dialog's answer: file chosen (typeFileName()).
inline DialogAnswers::Answer saveAs(const QString& file) {
    return [file](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            typeFileName(files, file);
        else
            dialog->accept();
    };
}

// The text of a PDF file's pages first..last.
inline QString pdfText(const QString& file, int first = 1, int last = 0) {
    QStringList arguments{QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments + QStringList{file, QStringLiteral("-")})
        .value_or(QString());
}

inline int pdfPages(const QString& file) {
    const QString info = run(QStringLiteral("pdfinfo"), {file}).value_or(QString());
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The files that the program holds open inside the folder, deleted ones too.
inline QStringList filesOpenIn(const QString& folder) {
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder + QLatin1Char('/')))
            open.append(target);
    }
    return open;
}

} // namespace learnflagtest
