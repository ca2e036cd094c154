#pragma once

#include "materials.h"

class QPagedPaintDevice;
class QWidget;

namespace learnflag {

class DocumentOutput;
class FlagPictures;

// The File menu's ways for the chart, the flash cards and the test: the
// print dialog and the file dialog, through the document output. The
// test's dialog comes first, and offers again the choices made last; the
// cards and the test are not made while a picture they show is missing
// (said so in an error box).
class MaterialsOutput {
public:
    // window: the test dialog's window.
    MaterialsOutput(const FlagPictures& pictures, DocumentOutput& output, QWidget* window);

    void print(Material material);
    void savePdfAs(Material material);
    // Writes a document to a PDF file (see DocumentOutput::save()): the
    // chart, the flash cards, or the test drawn with its key. True on
    // success.
    bool savePdf(const QString& file, Material material, const DrawnTest& test);
    // Prints a document on a device set up already (a printer after its
    // dialog: the range of pages it chose). True on success.
    bool printOn(QPagedPaintDevice& device, Material material, const DrawnTest& test);
    // What the test's dialog offers next: the choices made last, kept while
    // the program runs.
    const TestChoice& testChoice() const { return m_testChoice; }

private:
    // What a document needs before its dialog: the test's choices (its
    // dialog) and draw; for the cards and the test every picture they
    // show. False when it is not to be made: the dialog was cancelled, or
    // pictures are missing (said so in an error box).
    bool prepare(Material material, DrawnTest& test);

    const FlagPictures& m_pictures;
    DocumentOutput& m_output;
    QWidget* m_window;
    TestChoice m_testChoice;
    int m_lastVariant = 0;
};

} // namespace learnflag
