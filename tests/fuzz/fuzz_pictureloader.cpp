// Feeds any bytes to the picture loader's in-memory entry point. A picture
// either loads into a sound image, which is then stretched into a picture
// box's size the way the programs show it, or is refused with a
// PictureError in the usual words. Anything else is a finding: a crash, a
// sanitizer report, another exception, a huge allocation, a hang.

#include "pictureloader.h"
#include "picturestretch.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString FileName = QStringLiteral("fuzz.bmp");
const QString MessageStart = QString::fromUtf8("Nie można wczytać obrazu „fuzz.bmp”: ");

// The largest picture box: findflag's answer window.
const QSize BoxSize(209, 121);

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void finding(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "finding: %s %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad colour indices make Qt warn on every pixel; the output stays readable without.
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied: the sanitizer then catches a read one byte past the input.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image;
    try {
        image = vexilo::decodeBitmap(bytes, FileName);
    } catch (const vexilo::PictureError& e) {
        const QString message = e.message();
        if (!message.startsWith(MessageStart) || !message.endsWith(QLatin1Char('.')) ||
            message.size() == MessageStart.size() + 1)
            finding("a refusal in other words:", message);
        return 0;
    }
    if (image.isNull())
        finding("an empty picture without an error");
    if (image.width() > 16384 || image.height() > 16384)
        finding("a picture larger than the limits:",
                QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));

    // Stretched as a picture box shows it (stretchPicture()) and as Qt may
    // draw it fast, and every resulting pixel read.
    std::uint32_t sum = 0;
    for (const QImage& stretched :
         {vexilo::stretchPicture(image, BoxSize),
          image.scaled(BoxSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)}) {
        const QImage shown = stretched.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (shown.size() != BoxSize)
            finding("a picture that does not stretch to the box");
        for (int y = 0; y < shown.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                sum += line[x];
        }
    }
    // Kept, so that the reads above are not optimised away.
    static volatile std::uint32_t sink;
    sink = sum;
    static_cast<void>(sink);
    return 0;
}
