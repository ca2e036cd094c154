/*
 * Writes a document as a PDF through a QSaveFile, so the named file is replaced only once painting
 * has succeeded; returns an empty string on success, otherwise the reason.
 */
#include "documentfile.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace learnflag {

QString writePdf(const Document& document, const QString& file) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QString reason;
    {
        // The writer finishes its output as it is destroyed, so this block must end before the
        // error check and the commit.
        QPdfWriter writer(&out);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("learnflag"));
        writer.setResolution(300);
        document.setUp(writer);
        if (!document.paint(writer))
            reason = QStringLiteral("nie udało się narysować strony");
    }
    if (reason.isEmpty() && out.error() == QFileDevice::NoError && out.commit())
        return {};
    if (reason.isEmpty())
        reason = out.errorString();
    out.cancelWriting();
    return reason;
}

} // namespace learnflag
