#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace learnflag {

class Chart;
class FlagPictures;

// What the window scrolls: the chart and the headings of its three groups.
// The headings are labels of their own, so that assistive technology reads
// them as it reads any label, beside the chart's list of flags and not in
// it. Each lies where the chart's layout leaves room for it, under the
// chart, which leaves its background to the view. The chart covers the
// whole view: as wide as the view, and the view as high as the chart needs
// at that width.
class ChartView : public QWidget {
    Q_OBJECT
public:
    // The pictures must outlive the view.
    explicit ChartView(const FlagPictures& pictures, QWidget* parent = nullptr);

    Chart* chart() const { return m_chart; }
    // The heading of group g (0..2).
    QLabel* heading(int g) const { return m_headings.at(g); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeadings();

    std::array<QLabel*, 3> m_headings{};
    Chart* m_chart = nullptr;
};

} // namespace learnflag
