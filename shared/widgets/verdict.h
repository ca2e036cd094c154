#pragma once

#include "score.h"

#include <QString>

#include <functional>

namespace vexilo {

// Shows the verdict, VerdictText of the percentage text on display and the
// number behind it, in the plain message box, waits until the user has
// closed it, logs `exit` and ends the program.
void showVerdict(const VerdictRules& rules, const QString& shownPercent, double percent);

// How the program ends: by default QCoreApplication::exit(0), which ends
// the message loop once the running handler returns and, unlike quit(),
// sends no close events to the windows. Tests put their own in.
void setProgramEnd(std::function<void()> end);

// Ends the program the way setProgramEnd() set (learnflag, which has no
// verdict, as its window closes).
void endProgram();

// The verdict once per run, however the program is left: a main window
// calls show() from its exit button and as it closes; a second call
// does nothing.
class VerdictOnce {
public:
    explicit VerdictOnce(const VerdictRules& rules)
        : m_rules(rules) {}
    void show(const QString& shownPercent, double percent);
    bool shown() const { return m_shown; }

private:
    const VerdictRules& m_rules;
    bool m_shown = false;
};

} // namespace vexilo
