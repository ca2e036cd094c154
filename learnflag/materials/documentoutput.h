#pragma once

#include "documentfile.h"
#include "pagepainting.h"

#include <QString>

#include <functional>

class QMainWindow;
class QPagedPaintDevice;

namespace learnflag {

struct Document;

// The range of pages a printer's dialog chose on the device; the whole
// document on any other device.
PageRange chosenPages(const QPagedPaintDevice& device);

// A document for the print dialog.
struct PrintJob {
    const Document& document; // the whole document
    QString what;             // in "Nie udało się wydrukować ..."
    // The document of the pages the dialog chose. Null: the dialog is told
    // no pages, and the whole document is printed.
    std::function<Document(PageRange)> pages;
    // The dialog lets the pages be chosen.
    bool offerPages = false;
};

// How every document of learnflag leaves the program, the chart, the
// cards, the test and the class report alike: to a printer through its
// dialog, or to a PDF file chosen in the file dialog and written whole.
// Its dialogs belong to the main window, whose status bar says where a
// document went; a failure shows an error box naming the file or the
// printer and the reason.
class DocumentOutput {
public:
    explicit DocumentOutput(QMainWindow* window);

    // The file dialog of Save as PDF, with its title and the name it
    // proposes: the file chosen, or empty. It starts in the folder of the
    // last file chosen.
    QString choosePdfFile(const QString& title, const QString& proposed);
    // Writes the document to a PDF file, through a temporary file that
    // replaces the file only once the whole document is written. True on
    // success.
    bool save(const Document& document, const QString& file);
    // The print dialog, then the document on the printer or, where the
    // dialog chose a file, written as save() writes it.
    void print(const PrintJob& job);
    // Prints a document on a device set up already (a printer after its
    // dialog: the range of pages it chose). what: the document in "Nie
    // udało się wydrukować ...". True on success.
    bool printOn(QPagedPaintDevice& device, const Document& document, const QString& what);

private:
    // The range of pages the device's dialog chose starts within the
    // document; else says so in an error box.
    bool rangeFits(const QPagedPaintDevice& device, const Document& document, const QString& what);
    bool printDocument(QPagedPaintDevice& device, const Document& document, const QString& what);

    QMainWindow* m_window;
    QString m_pdfFolder;
};

} // namespace learnflag
