#include "materialsoutput.h"

#include "documentoutput.h"
#include "documents.h"
#include "events.h"
#include "flagpictures.h"
#include "messages.h"
#include "testdialog.h"

#include <QDir>

namespace learnflag {

namespace {

// What the File menu and its dialogs call each document.
struct MaterialTexts {
    const char16_t* saveTitle; // the file dialog's title
    const char16_t* fileName;  // the name it proposes (the test's: testFileName())
    const char16_t* what;      // in "Nie udało się wydrukować ..."
};

const MaterialTexts& textsOf(Material material) {
    static constexpr MaterialTexts texts[] = {
        {u"Zapisz tablicę jako PDF", u"tablica-flag.pdf", u"tablicy flag"},
        {u"Zapisz fiszki jako PDF", u"fiszki-flag.pdf", u"fiszek"},
        {u"Zapisz sprawdzian jako PDF", nullptr, u"sprawdzianu"},
    };
    return texts[int(material)];
}

} // namespace

MaterialsOutput::MaterialsOutput(const FlagPictures& pictures, DocumentOutput& output,
                                 QWidget* window)
    : m_pictures(pictures)
    , m_output(output)
    , m_window(window) {}

bool MaterialsOutput::prepare(Material material, DrawnTest& test) {
    if (material == Material::Test) {
        TestDialog dialog(m_testChoice, m_lastVariant, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        m_testChoice = dialog.choice();
        TestChoice drawn = m_testChoice;
        if (drawn.variant == 0)
            drawn.variant = newVariant();
        test = drawTest(drawn);
        m_lastVariant = test.variant;
        qCDebug(lcEvents, "test variant=%d count=%d", test.variant, int(test.places.size()));
    }
    if (material == Material::Chart)
        return true; // an empty frame where a picture is missing, as on screen
    const QList<int> missing = missingPictures(material, m_pictures, test);
    if (missing.isEmpty())
        return true;
    const QString what = QString::fromUtf16(textsOf(material).what);
    vexilo::showErrorTitledProgram(
        missing.size() == 1
            ? QStringLiteral("Nie można przygotować %1: nie da się odczytać obrazka %2.")
                  .arg(what, QDir::toNativeSeparators(m_pictures.at(missing.first()).file))
            : QStringLiteral("Nie można przygotować %1: nie da się odczytać %2 obrazków flag z "
                             "folderu %3.")
                  .arg(what)
                  .arg(missing.size())
                  .arg(QDir::toNativeSeparators(m_pictures.folder())));
    return false;
}

void MaterialsOutput::print(Material material) {
    DrawnTest test;
    if (!prepare(material, test))
        return;
    const Document document = makeDocument(material, m_pictures, test);
    // The chart is one page; of the others, a class may want some pages
    // more often than others (the test) or again (the cards): the dialog
    // offers the document's pages, and no others.
    m_output.print({document, QString::fromUtf16(textsOf(material).what),
                    [this, material, &test](PageRange pages) {
                        return makeDocument(material, m_pictures, test, pages);
                    },
                    material != Material::Chart});
}

void MaterialsOutput::savePdfAs(Material material) {
    DrawnTest test;
    if (!prepare(material, test))
        return;
    const MaterialTexts& texts = textsOf(material);
    // The variant names the test's file, as the command line under its key
    // has it.
    const QString name = material == Material::Test ? testFileName(test.variant)
                                                    : QString::fromUtf16(texts.fileName);
    const QString file = m_output.choosePdfFile(QString::fromUtf16(texts.saveTitle), name);
    if (!file.isEmpty())
        savePdf(file, material, test);
}

bool MaterialsOutput::savePdf(const QString& file, Material material, const DrawnTest& test) {
    return m_output.save(makeDocument(material, m_pictures, test), file);
}

bool MaterialsOutput::printOn(QPagedPaintDevice& device, Material material, const DrawnTest& test) {
    return m_output.printOn(device, makeDocument(material, m_pictures, test, chosenPages(device)),
                            QString::fromUtf16(textsOf(material).what));
}

} // namespace learnflag
