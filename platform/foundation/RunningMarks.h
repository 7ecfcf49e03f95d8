#pragma once

// Which objects (queues) the calling thread is running a block of, innermost
// first: a chain through marks on the thread's stack. The head is a plain
// pointer with no destructor, so a block run from a static object's
// destructor at exit, after the thread's own objects went, still finds a
// sound chain. One chain per kind of owner.
template <class Owner>
class RunningMark {
public:
    explicit RunningMark(const Owner *owner) : m_owner(owner), m_outer(s_innermost) { s_innermost = this; }
    ~RunningMark() { s_innermost = m_outer; }
    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

    static bool runs(const Owner *owner)
    {
        for (const RunningMark *mark = s_innermost; owner && mark; mark = mark->m_outer) {
            if (mark->m_owner == owner)
                return true;
        }
        return false;
    }

private:
    const Owner *const m_owner;
    const RunningMark *const m_outer;
    static thread_local constinit inline const RunningMark *s_innermost = nullptr;
};
