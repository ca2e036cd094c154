/*
 * Shows the verdict and then ends the program through one replaceable function, which programEnd()
 * holds for showVerdict() and endProgram() alike.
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

void showVerdict(const VerdictRules& rules, const QString& shownPercent, double percent) {
    showMessage(rules.verdictText(shownPercent, percent));
    qCDebug(lcEvents, "exit");
    programEnd()();
}

void setProgramEnd(std::function<void()> end) {
    programEnd() = std::move(end);
}

void endProgram() {
    programEnd()();
}

void VerdictOnce::show(const QString& shownPercent, double percent) {
    if (m_shown)
        return;
    // Set before the message box opens, so that a close event arriving while the box waits shows
    // no second one.
    m_shown = true;
    showVerdict(m_rules, shownPercent, percent);
}

} // namespace vexilo
