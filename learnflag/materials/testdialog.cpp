/*
 * Builds the form for a written test and turns its widgets back into a TestChoice. The constructor
 * fills the widgets from an earlier choice before it connects them, then calls groupsChanged()
 * once to bring the count and the OK button in line with the checked groups. Later toggles of a
 * group run the same method. The count the user sets is kept apart in m_wantedCount, so that a
 * smaller limit changes what the box shows but not what was asked for.
 */
#include "testdialog.h"

#include "flagpictures.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace learnflag {

namespace {

// The groups' check boxes, with the number of flags each holds.
constexpr std::array<const char16_t*, 3> GroupTexts = {
    u"Proporce &cyfrowe (%1)", u"Proporce &zastępcze (%1)", u"Flagi &specjalne (%1)"};

} // namespace

TestDialog::TestDialog(const TestChoice& choice, int lastVariant, QWidget* parent)
    : QDialog(parent)
    , m_wantedCount(choice.count) {
    setObjectName(QStringLiteral("testDialog"));
    setWindowTitle(QStringLiteral("Sprawdzian"));

    m_count = new QSpinBox;
    m_count->setObjectName(QStringLiteral("countBox"));
    m_count->setRange(1, flagsIn(AllGroups));

    auto* groups = new QVBoxLayout;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const ChartGroup& group = ChartGroups[g];
        m_groups[g] =
            new QCheckBox(QString::fromUtf16(GroupTexts[g]).arg(group.last - group.first + 1));
        m_groups[g]->setObjectName(QStringLiteral("groupBox%1").arg(g + 1));
        // Set before the connection below is made: groupsChanged() uses m_buttons, which is still
        // null here.
        m_groups[g]->setChecked(choice.groups.testFlag(groupAt(g)));
        groups->addWidget(m_groups[g]);
        connect(m_groups[g], &QCheckBox::toggled, this, [this] { groupsChanged(); });
    }

    m_variantGiven = new QCheckBox(QStringLiteral("&Wariant:"));
    m_variantGiven->setObjectName(QStringLiteral("variantGiven"));
    m_variant = new QSpinBox;
    m_variant->setObjectName(QStringLiteral("variantBox"));
    m_variant->setRange(MinVariant, MaxVariant);
    m_variant->setAccessibleName(QStringLiteral("Wariant"));
    const bool given = choice.variant >= MinVariant;
    m_variantGiven->setChecked(given);
    m_variant->setValue(given ? choice.variant : qMax(lastVariant, MinVariant));
    // The connection below comes after the check box got its state, so the spin box's first state
    // is set here.
    m_variant->setEnabled(given);
    connect(m_variantGiven, &QCheckBox::toggled, m_variant, &QWidget::setEnabled);
    auto* note = new QLabel(QStringLiteral(
        "Bez wariantu każdy sprawdzian jest losowany od nowa. Ten sam wariant, liczba flag i "
        "grupy dają ten sam sprawdzian i ten sam klucz."));
    note->setWordWrap(true);
    note->setMinimumWidth(note->fontMetrics().averageCharWidth() * 44);

    auto* countLabel = new QLabel(QStringLiteral("&Liczba flag:"));
    countLabel->setBuddy(m_count);
    auto* form = new QFormLayout;
    form->addRow(countLabel, m_count);
    form->addRow(QStringLiteral("Grupy:"), groups);
    form->addRow(m_variantGiven, m_variant);
    form->addRow(note);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);

    groupsChanged();
    // The count the user sets is what more groups give back.
    connect(m_count, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_limiting)
            m_wantedCount = value;
    });
    m_count->setFocus();
}

FlagGroups TestDialog::chosenGroups() const {
    FlagGroups groups;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g]->isChecked())
            groups |= groupAt(g);
    return groups;
}

void TestDialog::groupsChanged() {
    const int available = flagsIn(chosenGroups());
    // A new maximum or value can emit valueChanged; the flag keeps that handler from taking the
    // cut value for the user's. With 30 wanted and 14 available the box shows 14, and
    // m_wantedCount stays 30 for when more groups are checked.
    m_limiting = true;
    // Kept at 1 or more: QSpinBox lowers its minimum along with a maximum of 0, and would go on
    // allowing 0 once groups are checked again.
    m_count->setMaximum(qMax(available, 1));
    m_count->setValue(qMin(m_wantedCount, m_count->maximum()));
    m_limiting = false;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(available > 0);
}

TestChoice TestDialog::choice() const {
    // The variant box holds a number even while it is disabled, so the check box decides whether
    // it counts.
    return {m_count->value(), chosenGroups(), m_variantGiven->isChecked() ? m_variant->value() : 0};
}

} // namespace learnflag
