#include "modes/HeldKeys.h"

#include <cstdio>
#include <utility>

namespace {

void printLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// "Held keys: 3 events dropped, " and the reason: a key's press and its
// release are two events, a turn one or more.
std::string dropped(std::size_t count, const std::string& why)
{
    return "Held keys: " + std::to_string(count) + (count == 1 ? " event" : " events") + " dropped, " + why + "\n";
}

} // namespace

HeldKeys::HeldKeys(Log logLine) : log(logLine ? std::move(logLine) : Log(printLine)) {}

void HeldKeys::Hold(const void* page, Clock::time_point untilTime, std::function<bool()> stillComing,
                    std::function<void()> giveUpCall)
{
    const bool another = holder != nullptr && holder != page;
    if (another)
        GiveUp();
    // Keys held for another page do not act on this one, but those a
    // replay has not reached yet were typed after the key that opened it.
    if (owner != page && !replaying)
        Drop(another ? "another page holds the keys" : "their page closed");
    holder = page;
    owner = page;
    until = untilTime;
    coming = std::move(stillComing);
    giveUp = std::move(giveUpCall);
    Update();
}

void HeldKeys::Release(const void* page)
{
    if (page == nullptr || holder != page)
        return;
    EndHold();
    Update();
}

void HeldKeys::Leave(const void* page)
{
    if (page == nullptr)
        return;
    if (holder == page)
        EndHold();
    if (owner == page) {
        if (!replaying)
            Drop("their page closed");
        owner = nullptr;
    }
    Update();
}

void HeldKeys::DropAll()
{
    EndHold();
    Drop("the main mode ended");
    owner = nullptr;
    Update();
}

bool HeldKeys::Defer(Step step)
{
    if (holder == nullptr && steps.empty())
        return false;
    if (steps.size() >= kMaxSteps) {
        ++overflow;
        return true;
    }
    steps.push_back(std::move(step));
    Update();
    return true;
}

void HeldKeys::Replay(Clock::time_point now)
{
    struct Replaying {
        bool& flag;
        explicit Replaying(bool& f) : flag(f) { flag = true; }
        ~Replaying() { flag = false; }
    };
    {
        const Replaying running(replaying);
        for (;;) {
            if (holder != nullptr) {
                if (now < until && (!coming || coming()))
                    break;
                GiveUp();
                continue;
            }
            if (steps.empty())
                break;
            Step step = std::move(steps.front());
            steps.pop_front();
            step();
        }
    }
    if (holder == nullptr && steps.empty()) {
        owner = nullptr;
        TellOverflow();
    }
    Update();
}

void HeldKeys::GiveUp()
{
    std::function<void()> call = std::move(giveUp);
    EndHold();
    if (call)
        call();
}

void HeldKeys::EndHold()
{
    holder = nullptr;
    coming = nullptr;
    giveUp = nullptr;
}

void HeldKeys::Drop(const char* why)
{
    const std::size_t count = steps.size();
    steps.clear();
    if (count != 0)
        log(dropped(count, why));
    TellOverflow();
}

void HeldKeys::TellOverflow()
{
    if (overflow == 0)
        return;
    log(dropped(overflow, "more than " + std::to_string(kMaxSteps) + " held"));
    overflow = 0;
}
