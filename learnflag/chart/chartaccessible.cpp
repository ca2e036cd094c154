/*
 * Describes the chart to Qt's accessibility framework as a list with one object per flag.
 * installChartAccessibility() registers a factory, and when Qt asks it about a Chart it returns
 * the list object, which makes its items on first request and keeps their ids. An item holds just
 * a guarded pointer to the chart and its place, and asks the chart for names, geometry and
 * selection at each call, so nothing has to be kept in step. Places count from 1 and child indexes
 * from 0, and the list converts between them.
 */
#include "chartaccessible.h"

#include "chart.h"
#include "flagcatalogue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace learnflag {

namespace {

class ChartAccessible;

// One flag of the chart.
class ChartItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChartItemAccessible(Chart* chart, int place)
        : m_chart(chart)
        , m_place(place) {}

    // The QPointer turns null when the chart is destroyed, so an item that a client still holds
    // becomes invalid instead of pointing at freed memory. The methods below that use the chart
    // test it for the same reason.
    bool isValid() const override { return !m_chart.isNull(); }
    // An item has no QObject behind it, so Qt cannot find it through the factory;
    // ChartAccessible::child() registers it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_chart ? m_chart->window()->windowHandle() : nullptr;
    }
    // Qt keeps one interface for each object, so this leads back to the list that made the item
    // and not to a new one.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_chart.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && m_chart)
            return m_chart->accessibleItemName(m_place);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_chart)
            return QRect();
        const QRect cell = m_chart->cellRect(m_place);
        // Just the corner is mapped to the screen; the cell keeps its size.
        return QRect(m_chart->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!m_chart) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool selected = m_chart->selected() == m_place;
        state.selected = selected;
        // The keyboard focus lies with the chart as a whole, so the selected item stands for it
        // while the chart has it.
        state.focused = selected && m_chart->hasFocus();
        if (!m_chart->isVisible()) {
            // visibleRegion() leaves out what a scroll area clips, so a cell scrolled out of view
            // counts as offscreen while the chart itself is visible.
            state.invisible = true;
        } else if (!m_chart->visibleRegion().intersects(m_chart->cellRect(m_place))) {
            state.offscreen = true;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Clients reach the action methods through this cast; without it the press would not be
        // offered to them.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override {
        if (!m_chart || !m_chart->isEnabled())
            return;
        if (action == setFocusAction()) {
            m_chart->setFocus(Qt::OtherFocusReason);
            m_chart->setSelected(m_place);
        } else if (action == pressAction()) {
            m_chart->setSelected(m_place);
            m_chart->toggleName(m_place);
        }
    }

private:
    QPointer<Chart> m_chart;
    int m_place;
};

// The chart: a list of its 32 flags.
class ChartAccessible final : public QAccessibleWidget {
public:
    explicit ChartAccessible(Chart* chart)
        : QAccessibleWidget(chart, QAccessible::List) {}

    ~ChartAccessible() override {
        // The items have no QObject whose destruction would remove them from Qt's registry, so the
        // list deletes each one it registered.
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return vexilo::FlagCount; }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= vexilo::FlagCount)
            return nullptr;
        // A child asked for again must be the same object, or its id would no longer match the one
        // indexOfChild() looks for.
        if (const auto known = m_items.constFind(index); known != m_items.cend())
            return QAccessible::accessibleInterface(*known);
        auto* item = new ChartItemAccessible(chart(), index + 1);
        // From here Qt's registry owns the item; the list keeps just the id, and deletes through
        // it.
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* item) const override {
        if (!item)
            return -1;
        // Items are compared by id, so a child is found once child() has made it; anything else
        // gives -1.
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(item));
        for (auto i = m_items.cbegin(); i != m_items.cend(); ++i)
            if (i.value() == id)
                return i.key();
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const int k = chart()->placeAt(chart()->mapFromGlobal(QPoint(x, y)));
        // placeAt() gives 0 where there is no flag, which becomes no child; place 5 becomes child
        // 4.
        return k ? child(k - 1) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return chart()->hasFocus() ? child(chart()->selected() - 1) : nullptr;
    }

    // No text of its own that could name a flag.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QStringLiteral("Tablica flag");
        return QString();
    }

private:
    Chart* chart() const { return static_cast<Chart*>(widget()); }

    // Child index to id, filled by the const child(), hence mutable.
    mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* chart = qobject_cast<Chart*>(object))
        return new ChartAccessible(chart);
    // Null tells Qt that this factory does not know the object, so it goes on looking elsewhere.
    return nullptr;
}

} // namespace

void installChartAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleFor);
}

} // namespace learnflag
