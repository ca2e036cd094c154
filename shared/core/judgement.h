#pragma once

namespace vexilo {

class FlagEntry;

// What judging one answer came to, as the round logic of either trainer
// reports it to its window: whether it was right, and the flag that was
// asked for, which a window names or shows after a wrong answer. The answer
// has been counted and the percentage brought up to date.
struct Judgement {
    bool right = false;
    const FlagEntry* askedFlag = nullptr;
};

} // namespace vexilo
