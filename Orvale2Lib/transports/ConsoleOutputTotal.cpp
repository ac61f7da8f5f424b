#include "transports/ConsoleOutputTotal.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace OV2 {
namespace {

std::atomic<size_t> totalBytes{0};
// Guards the list; taken before a holder's own lock, never under it.
std::mutex holdersMutex;
std::vector<ConsoleOutputTotal::Holder*> holders;

} // namespace

void ConsoleOutputTotal::enter(Holder& holder)
{
    std::lock_guard<std::mutex> lock(holdersMutex);
    holders.push_back(&holder);
}

void ConsoleOutputTotal::leave(Holder& holder)
{
    std::lock_guard<std::mutex> lock(holdersMutex);
    holders.erase(std::remove(holders.begin(), holders.end(), &holder), holders.end());
}

void ConsoleOutputTotal::account(Holder& holder, size_t held)
{
    // One step each (modulo the type's range), so no console sees a total
    // that is neither the old nor the new one.
    const size_t before = holder.sharedBytes.exchange(held);
    totalBytes += held - before;
}

size_t ConsoleOutputTotal::total() { return totalBytes.load(); }

void ConsoleOutputTotal::makeRoom(Holder& holder, size_t more, size_t bound, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(holdersMutex);
    std::vector<std::pair<size_t, Holder*>> largest;
    for (Holder* candidate : holders) {
        const size_t held = candidate->sharedBytes.load();
        if (held > 0)
            largest.emplace_back(held, candidate);
    }
    std::sort(largest.begin(), largest.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t total = totalBytes.load();
    for (const auto& [held, candidate] : largest) {
        if (total <= bound && more <= bound - total)
            break;
        candidate->giveUpOutput(reason);
        total -= std::min(total, held);
        if (candidate == &holder)
            break; // its new bytes are not held either
    }
}

} // namespace OV2
