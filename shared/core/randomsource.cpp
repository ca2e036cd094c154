/*
 * Draws uniform integers from a Mersenne Twister seeded, at construction and on reseed, with the
 * milliseconds since midnight.
 */
#include "randomsource.h"

#include <QTime>

namespace vexilo {

StdRandomSource::StdRandomSource() {
    reseed();
}

int StdRandomSource::below(int n) {
    // Both bounds are inclusive, hence n - 1: below(6) gives 0..5.
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

void StdRandomSource::reseed() {
    m_engine.seed(
        static_cast<std::mt19937::result_type>(QTime::currentTime().msecsSinceStartOfDay()));
}

} // namespace vexilo
