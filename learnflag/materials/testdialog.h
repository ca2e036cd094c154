#pragma once

#include "materials.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QDialogButtonBox;
class QSpinBox;

namespace learnflag {

// Asks what a written test is made of: how many flags (1 to what the
// chosen groups hold), from which of the chart's groups, and optionally
// the variant, to make a test again. OK is off while no group is chosen.
class TestDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from choice; lastVariant (0: none yet) is the variant the
    // variant box offers while no variant is given.
    explicit TestDialog(const TestChoice& choice, int lastVariant = 0, QWidget* parent = nullptr);

    // What was chosen; the variant 0 unless one was given.
    TestChoice choice() const;

    QSpinBox* countBox() const { return m_count; }
    QCheckBox* groupBox(std::size_t g) const { return m_groups.at(g); }
    QCheckBox* variantGiven() const { return m_variantGiven; }
    QSpinBox* variantBox() const { return m_variant; }
    QDialogButtonBox* buttons() const { return m_buttons; }

private:
    FlagGroups chosenGroups() const;
    void groupsChanged();

    QSpinBox* m_count = nullptr;
    std::array<QCheckBox*, 3> m_groups{};
    QCheckBox* m_variantGiven = nullptr;
    QSpinBox* m_variant = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // The count as the user set it, which fewer groups cut down for a
    // while.
    int m_wantedCount = DefaultTestCount;
    bool m_limiting = false;
};

} // namespace learnflag
