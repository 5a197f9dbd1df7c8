#pragma once

// The states before the last executed lines, newest last, so that a paused run can take its
// lines back one at a time. Bounded: the oldest state goes once the limit is reached.

#include "model/timing.h"
#include "sim/machine.h"
#include "sim/simtrace.h"

#include <cstddef>
#include <deque>

namespace qeb {

// How many lines a run can go back.
inline constexpr std::size_t kStepBackLimit = 10000;

struct RunSnapshot
{
    SimMachine machine;
    Millis simulated = 0;
    SimTrace::Mark trace;
};

class StepHistory
{
public:
    explicit StepHistory(std::size_t limit = kStepBackLimit) : m_limit(limit) {}

    void push(RunSnapshot snapshot)
    {
        if (m_limit == 0)
            return;
        if (m_states.size() == m_limit)
            m_states.pop_front();
        m_states.push_back(std::move(snapshot));
    }
    // Not empty().
    RunSnapshot pop()
    {
        RunSnapshot last = std::move(m_states.back());
        m_states.pop_back();
        return last;
    }
    void clear() { m_states.clear(); }
    bool empty() const { return m_states.empty(); }
    std::size_t size() const { return m_states.size(); }

private:
    std::deque<RunSnapshot> m_states;
    std::size_t m_limit;
};

} // namespace qeb
