#include "reportpages.h"

#include "pagepainting.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace learnflag {

Document makeReportDocument(const ClassReport& report) {
    Document document;
    document.title = QStringLiteral("Raport klasy");
    document.setUp = [](QPagedPaintDevice& device) {
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    };
    document.paint = [report](QPagedPaintDevice& device) {
        return paintPages(device, 1, [&](QPainter& painter, const QRectF& page, int) {
            painter.setFont(pageFont(&device, 16, true));
            painter.drawText(page, Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Raport klasy"));
        });
    };
    return document;
}

} // namespace learnflag
