#pragma once

#include "randomsource.h"

#include <stdexcept>
#include <vector>

// A random source that plays a known sequence. The script holds the numbers
// as the programs think of them, drawn from 1..n; each below(n) hands out the
// next one less one and remembers n.
class ScriptedRandom final : public vexilo::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> script = {})
        : m_script(std::move(script)) {}

    void append(std::initializer_list<int> more) { m_script.insert(m_script.end(), more); }

    int below(int n) override {
        if (m_next >= m_script.size())
            throw std::logic_error("the scripted random source has run out");
        const int value = m_script[m_next++];
        if (value < 1 || value > n)
            throw std::logic_error("a scripted draw is out of range");
        bounds.push_back(n);
        return value - 1;
    }

    void reseed() override { ++reseeds; }

    std::size_t drawsLeft() const { return m_script.size() - m_next; }

    std::vector<int> bounds; // the bound of every draw so far
    int reseeds = 0;

private:
    std::vector<int> m_script;
    std::size_t m_next = 0;
};
