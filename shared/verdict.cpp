/*
 * Ends a run by showing its verdict and then calling a replaceable end function, exit code 0 by
 * default.
 */
#include "verdict.h"

#include "events.h"
#include "messages.h"

#include <QCoreApplication>

namespace vexilo {

namespace {

std::function<void()>& programEnd() {
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

} // namespace

void ShowVerdict(const TVerdictRules& rules, const QString& shownPercent, double percent) {
    ShowMessage(rules.VerdictText(shownPercent, percent));
    qCDebug(lcEvents, "exit");
    programEnd()();
}

void SetProgramEnd(std::function<void()> end) {
    programEnd() = std::move(end);
}

void VerdictOnce::Show(const QString& shownPercent, double percent) {
    if (m_shown)
        return;
    // Set before the box opens, so a close arriving while it waits finds the verdict already
    // shown.
    m_shown = true;
    ShowVerdict(m_rules, shownPercent, percent);
}

} // namespace vexilo
