#include "documentoutput.h"

#include "counted.h"
#include "documents.h"
#include "events.h"
#include "messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>

namespace learnflag {

namespace {

// How long a message of the status bar shows.
constexpr int StatusMessageMs = 5000;

// "1 stronę", "2 strony", "5 stron", "22 strony", as in "dokument ma tylko ...".
QString pageCountText(int n) {
    return vexilo::counted(n, "stronę", "strony", "stron");
}

} // namespace

PageRange chosenPages(const QPagedPaintDevice& device) {
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!printer || printer->printRange() != QPrinter::PageRange || printer->fromPage() < 1)
        return {};
    return {printer->fromPage(), printer->toPage()};
}

DocumentOutput::DocumentOutput(QMainWindow* window)
    : m_window(window)
    , m_pdfFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
    if (!QFileInfo(m_pdfFolder).isDir())
        m_pdfFolder = QDir::homePath();
}

QString DocumentOutput::choosePdfFile(const QString& title, const QString& proposed) {
    QFileDialog dialog(m_window, title, m_pdfFolder, QStringLiteral("Dokumenty PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    m_pdfFolder = QFileInfo(chosen).absolutePath();
    // The dialog adds ".pdf" only to a name without any ending, and asks
    // before replacing the file it names. A name with another ending
    // ("flagi.v2") gets ".pdf" here, so the question about replacing that
    // file is asked here.
    QString file = chosen;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        file += QLatin1String(".pdf");
        if (QFileInfo::exists(file) &&
            !vexilo::askYesNo(QStringLiteral("Plik %1 już istnieje.\nCzy zastąpić go nowym?")
                                  .arg(QDir::toNativeSeparators(file))))
            return {};
    }
    return file;
}

bool DocumentOutput::save(const Document& document, const QString& file) {
    const QString reason = writePdf(document, file);
    if (reason.isEmpty()) {
        qCDebug(lcEvents, "pdf saved %s", qUtf8Printable(file));
        m_window->statusBar()->showMessage(
            QStringLiteral("Zapisano w pliku %1").arg(QDir::toNativeSeparators(file)),
            StatusMessageMs);
        return true;
    }
    qCDebug(lcEvents, "pdf failed %s", qUtf8Printable(file));
    vexilo::showErrorTitledProgram(QStringLiteral("Nie udało się zapisać pliku %1: %2.")
                                       .arg(QDir::toNativeSeparators(file), reason));
    return false;
}

void DocumentOutput::print(const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    job.document.setUp(printer);
    printer.setDocName(job.document.title);
    QPrintDialog dialog(&printer, m_window);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, job.offerPages);
    if (job.pages)
        dialog.setMinMax(1, job.document.pageCount(printer));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing to a file goes the way of Save as PDF, written aside and put
    // in place whole; the dialog has asked before replacing a file.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (!job.pages)
            save(job.document, printer.outputFileName());
        else if (rangeFits(printer, job.document, job.what))
            save(job.pages(chosenPages(printer)), printer.outputFileName());
        return;
    }
    if (!job.pages)
        printDocument(printer, job.document, job.what);
    else
        printOn(printer, job.pages(chosenPages(printer)), job.what);
}

bool DocumentOutput::printOn(QPagedPaintDevice& device, const Document& document,
                             const QString& what) {
    return rangeFits(device, document, what) && printDocument(device, document, what);
}

bool DocumentOutput::rangeFits(const QPagedPaintDevice& device, const Document& document,
                               const QString& what) {
    // The dialog's spin boxes keep to the document's pages; a list of
    // pages typed ("4" or "3-5") may not.
    const PageRange range = chosenPages(device);
    const int pages = document.pageCount(device);
    if (range.first <= pages)
        return true;
    vexilo::showErrorTitledProgram(
        QStringLiteral("Nie można wydrukować %1 od strony %2: dokument ma tylko %3.")
            .arg(what)
            .arg(range.first)
            .arg(pageCountText(pages)));
    return false;
}

bool DocumentOutput::printDocument(QPagedPaintDevice& device, const Document& document,
                                   const QString& what) {
    // A printer that took the pages but failed to pass them on says so in
    // its state; one that could not be opened takes no page at all.
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!document.paint(device) || (printer && printer->printerState() == QPrinter::Error)) {
        vexilo::showErrorTitledProgram(
            printer && !printer->printerName().isEmpty()
                ? QStringLiteral("Nie udało się wydrukować %1: drukarka %2 nie przyjęła "
                                 "dokumentu.")
                      .arg(what, printer->printerName())
                : QStringLiteral("Nie udało się wydrukować %1: drukarka nie przyjęła dokumentu.")
                      .arg(what));
        return false;
    }
    qCDebug(lcEvents, "printed");
    if (printer && !printer->printerName().isEmpty())
        m_window->statusBar()->showMessage(
            QStringLiteral("Wysłano do drukarki %1").arg(printer->printerName()), StatusMessageMs);
    return true;
}

} // namespace learnflag
