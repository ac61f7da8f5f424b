#include "modes/HeldKeys.h"

#include <utility>

void HeldKeys::Hold(const void* page, Clock::time_point untilTime, std::function<void()> giveUpCall)
{
    holder = page;
    until = untilTime;
    giveUp = std::move(giveUpCall);
    Update();
}

void HeldKeys::Release(const void* page)
{
    if (page == nullptr || holder != page)
        return;
    holder = nullptr;
    giveUp = nullptr;
    Update();
}

bool HeldKeys::Defer(Step step)
{
    if (holder == nullptr && steps.empty())
        return false;
    steps.push_back(std::move(step));
    Update();
    return true;
}

void HeldKeys::Replay(Clock::time_point now)
{
    for (;;) {
        if (holder != nullptr) {
            if (now < until)
                break;
            std::function<void()> call = std::move(giveUp);
            holder = nullptr;
            giveUp = nullptr;
            if (call)
                call();
            continue;
        }
        if (steps.empty())
            break;
        Step step = std::move(steps.front());
        steps.pop_front();
        step();
    }
    Update();
}
