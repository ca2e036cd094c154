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
};

// Writes the document as a PDF file. The file is written aside and put in
// place whole only once every page is written: on any failure an existing
// file stays as it was and nothing is left beside it. Returns an empty
// string on success, else the reason, in Polish.
QString writePdf(const Document& document, const QString& file);

} // namespace learnflag
