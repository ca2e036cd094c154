#pragma once

#include <random>

namespace vexilo {

// Where the trainers take their random numbers from. Every draw is a uniform
// integer below a bound; the programs reseed from the clock whenever their
// main window is activated. Tests put in a source that plays a known
// sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer in 0..n-1; n is at least 1.
    virtual int below(int n) = 0;
    // Seeds the generator afresh from the time of day in milliseconds.
    virtual void reseed() = 0;
};

class StdRandomSource final : public RandomSource {
public:
    StdRandomSource();
    int below(int n) override;
    void reseed() override;

private:
    std::mt19937 m_engine;
};

// A source seeded once, for a draw that a simulation or a property test
// repeats; reseed() keeps its sequence.
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(unsigned seed)
        : m_engine(seed) {}
    int below(int n) override { return int(m_engine() % unsigned(n)); }
    void reseed() override {}

private:
    std::mt19937 m_engine;
};

} // namespace vexilo
