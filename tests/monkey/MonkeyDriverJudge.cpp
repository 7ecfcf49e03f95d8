// The judgements at the moments the run draws: a size check or a question
// to the gateway at once, a stale-screen comparison as steps of their own
// (no finger moves while the fresh screen settles).

#include "MonkeyDriverSupport.h"
#include "MonkeyJudge.h"

bool MonkeyDriver::planJudgement()
{
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    switch (m_judge->due(m_played + 1, top)) {
    case MonkeyJudge::None:
        return false;
    case MonkeyJudge::Sizes:
        m_judge->judgeSizes(top);
        return false;
    case MonkeyJudge::MadeTwice:
        m_judge->askMadeTwice();
        return false;
    case MonkeyJudge::Stale:
        if (!top || !m_judge->beginStale(top))
            return false;
        m_planning = SpendJudge;
        m_steps.push_back(judgeStep());
        return true;
    }
    return false;
}

MonkeyDriver::Step MonkeyDriver::judgeStep()
{
    return Step{0, [this] {
        const int wait = m_judge->stepStale();
        if (wait < 0)
            return;
        m_steps.push_front(judgeStep());
        m_steps.push_front(Step{wait, [] {}, SpendJudge});
    }, SpendJudge};
}
