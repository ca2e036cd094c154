#include "chartview.h"

#include "chart.h"
#include "flagpictures.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace learnflag {

ChartView::ChartView(const FlagPictures& pictures, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("chartView"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // The headings first: they are read before the list, and lie under the
    // chart, which takes the mouse everywhere as before.
    for (std::size_t g = 0; g < ChartGroups.size(); ++g) {
        auto* heading = new QLabel(QString::fromUtf16(ChartGroups[g].heading), this);
        heading->setObjectName(QStringLiteral("heading%1").arg(g + 1));
        heading->setTextFormat(Qt::PlainText);
        // In the colour of the chart's text.
        heading->setForegroundRole(QPalette::Text);
        m_headings[g] = heading;
    }
    m_chart = new Chart(pictures, this);
    // The view fills the background, so that the headings show through.
    m_chart->setAutoFillBackground(false);
    connect(m_chart, &Chart::layoutChanged, this, &ChartView::placeHeadings);
    placeHeadings();
}

void ChartView::placeHeadings() {
    const QFont font = m_chart->headingFont();
    for (std::size_t g = 0; g < m_headings.size(); ++g) {
        QLabel* heading = m_headings[g];
        heading->setFont(font);
        QRect place = m_chart->headingRect(int(g)).translated(m_chart->pos());
        // Wider than a narrow chart's one column, it is not cut off.
        place.setWidth(std::max(place.width(), heading->sizeHint().width()));
        heading->setGeometry(place);
    }
}

int ChartView::heightForWidth(int width) const {
    return m_chart->heightForWidth(width);
}

QSize ChartView::sizeHint() const {
    return m_chart->sizeHint();
}

QSize ChartView::minimumSizeHint() const {
    return m_chart->minimumSizeHint();
}

bool ChartView::event(QEvent* event) {
    // The chart's size hints changed (zoom, fonts): the view's with them.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_chart->setGeometry(rect());
}

} // namespace learnflag
