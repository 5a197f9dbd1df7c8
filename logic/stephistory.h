#pragma once

// The states before the last executed lines, newest last, so that a paused or ended run can
// take its lines back one at a time. A ring of fixed places filled once: a line costs a copy
// into a place already there, no allocation. The oldest state goes once the limit is reached.

#include "logic/timing.h"
#include "logic/machine.h"

#include <cstddef>
#include <vector>

namespace qeb {

// How many lines a run can go back.
inline constexpr std::size_t kStepBackLimit = 10000;

struct RunSnapshot
{
    SimMachine machine;
    Millis simulated = 0;
    int shownLine = -1; // the line highlighted then; -1 for none
};

class StepHistory
{
public:
    explicit StepHistory(std::size_t limit = kStepBackLimit) : m_limit(limit > 0 ? limit : 1) {}

    // The place the next state goes into, to be filled before commit(); its old contents
    // keep their storage, so filling it allocates nothing.
    RunSnapshot &next()
    {
        if (m_ring.size() < m_limit && m_count == m_ring.size())
            m_ring.emplace_back();
        return m_ring[(m_first + m_count) % m_ring.size()];
    }
    void commit()
    {
        if (m_ring.empty())
            return;
        if (m_count == m_ring.size())
            m_first = (m_first + 1) % m_ring.size();
        else
            ++m_count;
    }
    // Not empty(): the newest state, taken off.
    const RunSnapshot &pop()
    {
        --m_count;
        return m_ring[(m_first + m_count) % m_ring.size()];
    }
    void clear()
    {
        m_first = 0;
        m_count = 0;
    }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

private:
    std::vector<RunSnapshot> m_ring;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    std::size_t m_limit;
};

} // namespace qeb
