#pragma once

#include "score.h"

#include <QString>

#include <functional>

namespace vexilo {

// Shows the verdict, VerdictText of the percentage text on display and the
// number behind it, in the plain message box, waits until the user has
// closed it, logs `exit` and ends the program.
void ShowVerdict(const TVerdictRules& rules, const QString& shownPercent, double percent);

// How the program ends: by default QCoreApplication::exit(0), which ends
// the message loop once the running handler returns and, unlike quit(),
// sends no close events to the windows. Tests put their own in.
void SetProgramEnd(std::function<void()> end);

// The verdict once per run, however the program is left: a main window
// calls Show from its exit button and from its FormClose; a second call
// does nothing.
class VerdictOnce {
public:
    explicit VerdictOnce(const TVerdictRules& rules)
        : m_rules(rules) {}
    void Show(const QString& shownPercent, double percent);
    bool Shown() const { return m_shown; }

private:
    const TVerdictRules& m_rules;
    bool m_shown = false;
};

} // namespace vexilo
