#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace learnflag {

// A document that learnflag puts on paper or into a PDF file: the chart,
// and whatever else is painted page by page.
struct Document {
    // The document's title, given to the PDF file and the print job.
    QString title;
    // Sets the device up for the document: page size, orientation, margins.
    std::function<void(QPagedPaintDevice&)> setUp;
    // Paints every page on the device, set up already. False when the
    // device could not be painted on.
    std::function<bool(QPagedPaintDevice&)> paint;
    // How many pages the whole document has on the device, set up already.
    std::function<int(const QPagedPaintDevice&)> pageCount;
};

// Writes the document as a PDF file. The file is written aside and put in
// place whole only once every page is written: on any failure an existing
// file stays as it was and nothing is left beside it. Returns an empty
// string on success, else the reason, in Polish.
QString writePdf(const Document& document, const QString& file);

// Writes the document as PDF to the open file descriptor (standard output:
// 1), all of it or, on a failure, as much as it took. Returns an empty
// string once every byte is written, else the system's reason, in Polish.
// A closed pipe is such a failure, not a signal that ends the program.
QString writePdf(const Document& document, int descriptor);

} // namespace learnflag
