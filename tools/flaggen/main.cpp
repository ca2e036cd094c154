// flaggen draws the 32 flag pictures the trainers show.
//
//   flaggen <folder>              writes the 32 bitmaps into <folder>
//   flaggen --sheet <file.png>    writes one sheet of all 32 for review,
//                                 each with the names both trainers give it

#include "bmpfile.h"
#include "flagcatalogue.h"
#include "flagdesigns.h"
#include "pictureloader.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <exception>

namespace {

void complain(const QString& message) {
    std::fprintf(stderr, "flaggen: %s\n", qPrintable(message));
}

// Returns 2, where a run that failed returns 1, so a script can tell a wrong command line from a
// failure.
int usage() {
    std::fprintf(stderr, "usage: flaggen <folder>\n"
                         "       flaggen --sheet <file.png>\n");
    return 2;
}

// The pointer leads into the list flagDesigns() refers to, so the caller must not delete it. It is
// null when no design has that file name.
const flaggen::FlagDesign* findDesign(const QString& file) {
    for (const flaggen::FlagDesign& design : flaggen::flagDesigns())
        if (design.file == file)
            return &design;
    return nullptr;
}

// Stops at the first flag that fails; the pictures written before it stay in the folder. An
// existing file of the same name is overwritten.
int writePictures(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        complain(QStringLiteral("cannot create the folder \"%1\"").arg(folder));
        return 1;
    }
    const QDir dir(folder);
    for (const flaggen::FlagDesign& design : flaggen::flagDesigns()) {
        const QString path = dir.filePath(design.file);
        QFile file(path);
        const QByteArray data = flaggen::encodeBmp8(flaggen::renderFlag(design));
        if (data.isEmpty()) {
            complain(QStringLiteral("\"%1\" has more than 256 colours").arg(design.file));
            return 1;
        }
        // The tests run from left to right, so nothing is written to a file that did not open.
        // QFile buffers its output, so a full disk may not show until the flush.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
            complain(QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString()));
            return 1;
        }
    }
    return 0;
}

// The flags in findflag's order, eight to a row. Each picture goes through
// the bitmap encoder and the trainers' own loader, so the sheet shows what
// the trainers will show.
int writeSheet(const QString& path) {
    constexpr int Columns = 8;
    constexpr int Gap = 12;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.lineSpacing();
    const int cellWidth = flaggen::CanvasWidth + Gap;
    const int cellHeight = flaggen::CanvasHeight + 3 * lineHeight + Gap;
    // Rounds up: 32 flags give 39 / 8 = 4 rows, and a 33rd would start a fifth.
    const int rows = (vexilo::FlagCount + Columns - 1) / Columns;

    QImage sheet(Columns * cellWidth + Gap, rows * cellHeight + Gap, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(Qt::black);

    int index = 0;
    for (const vexilo::FlagEntry& entry : vexilo::FlagCatalogue) {
        // The catalogue separates folders with backslashes on every platform, so the name is cut
        // off at the last one by hand rather than by QFileInfo, which expects forward slashes
        // outside Windows.
        const QString file = entry.picturePath().section(QLatin1Char('\\'), -1);
        const flaggen::FlagDesign* design = findDesign(file);
        if (!design) {
            complain(QStringLiteral("no design for the catalogue's picture \"%1\"").arg(file));
            return 1;
        }
        QImage picture;
        try {
            picture = vexilo::decodeBitmap(flaggen::encodeBmp8(flaggen::renderFlag(*design)), file);
        } catch (const vexilo::PictureError& e) {
            complain(e.message());
            return 1;
        }

        // Index 9 is column 1 of row 1 (both counted from 0), so its x is 12 + 1 * 357 = 369.
        const int x = Gap + index % Columns * cellWidth;
        const int y = Gap + index / Columns * cellHeight;
        painter.drawImage(x, y, picture);
        const QString lines[] = {
            QStringLiteral("findflag: ") + entry.displayName(),
            QStringLiteral("nameflag: ") + entry.buttonCaption(),
            file,
        };
        // drawText() takes the baseline, not the top of the text, so the ascent is added to start
        // the first line two pixels under the picture.
        int baseline = y + flaggen::CanvasHeight + metrics.ascent() + 2;
        for (const QString& line : lines) {
            painter.drawText(x, baseline, line);
            baseline += lineHeight;
        }
        ++index;
    }
    // Ends the painting so that the sheet is complete when it is saved.
    painter.end();

    if (!sheet.save(path, "PNG")) {
        complain(QStringLiteral("cannot write \"%1\"").arg(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // A lone argument that starts with a dash is not taken for a folder, so --sheet without a
        // file name falls through to the usage text.
        if (argc == 2 && argv[1][0] != '-')
            return writePictures(QString::fromLocal8Bit(argv[1]));
        if (argc == 3 && qstrcmp(argv[1], "--sheet") == 0) {
            // Text needs the font system; nothing is ever shown on a screen.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The constructor picks the platform plugin, so the variable has to be set before it
            // runs.
            QGuiApplication app(argc, argv);
            return writeSheet(QString::fromLocal8Bit(argv[2]));
        }
    } catch (const std::exception& e) {
        complain(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return usage();
}
