#include "documentfile.h"

#include "systemerror.h"
#include "systemfile.h"
#include "wholefile.h"

#include <QBuffer>
#include <QPdfWriter>

#include <cerrno>

#include <unistd.h>

namespace learnflag {

namespace {

// The reason a file operation failed: the system's, in Polish, while errno
// still holds it.
QString fileFailure(int error) {
    return error != 0 ? vexilo::systemErrorText(error) : QStringLiteral("błąd zapisu");
}

// Makes the whole document in memory; false when a page could not be
// painted.
bool makePdf(const Document& document, QByteArray& pdf) {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("learnflag"));
    writer.setResolution(300);
    document.setUp(writer);
    return document.paint(writer);
}

const QString PaintFailure = QStringLiteral("nie udało się narysować strony");

} // namespace

QString writePdf(const Document& document, const QString& file) {
    // The whole document is made in memory first, so that a page that
    // cannot be painted touches no file.
    QByteArray pdf;
    if (!makePdf(document, pdf))
        return PaintFailure;

    // Windows would hand the bytes to a device (or wait on one): NUL.pdf,
    // CON.pdf.
    if (vexilo::isDeviceName(file))
        return vexilo::deviceNameText();
    // Written aside and put in place whole; a link the user chose as the
    // file is written through, as a PDF's reader expects.
    return vexilo::writeWholeFile(file, pdf, vexilo::Links::Follow);
}

QString writePdf(const Document& document, int descriptor) {
    QByteArray pdf;
    if (!makePdf(document, pdf))
        return PaintFailure;
    // A reader that went away (a closed pipe) would otherwise end the
    // program with SIGPIPE before it could say so.
    vexilo::prepareBinaryOutput(descriptor);
    const char* data = pdf.constData();
    qsizetype left = pdf.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fileFailure(errno);
        }
        data += written;
        left -= written;
    }
    return {};
}

} // namespace learnflag
