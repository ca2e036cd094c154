#pragma once

// The chart for assistive technology: one object of role List whose 32
// children, of role ListItem, are the flags in reading order. An item's
// name is its flag's name while that shows, "Flaga N" (N its place) while
// the names are hidden; no description, tool tip or other text gives the
// name away. The selected item is selected, and focused while the chart
// has the focus. An item can be pressed ("Press"): it is selected, and
// while names are hidden its name is revealed or concealed again, as a
// click does. The group headings are not in the list: they are labels of
// the ChartView, beside it.
namespace learnflag {

// Makes the chart's description known to Qt; the chart calls it.
void installChartAccessibility();

} // namespace learnflag
