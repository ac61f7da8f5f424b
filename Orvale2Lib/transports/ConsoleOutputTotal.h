#ifndef OV2_CONSOLEOUTPUTTOTAL_H
#define OV2_CONSOLEOUTPUTTOTAL_H

#include <atomic>
#include <cstddef>
#include <string>

namespace OV2 {

// What the TCP consoles hold for their peers together. Past its bound the
// consoles that hold the most give their connections up first, so a console
// whose peer reads its replies (and so holds little) is not closed because
// others do not read theirs.
class ConsoleOutputTotal {
public:
    // One console's share.
    class Holder {
    public:
        // Closes the console's connection for the reason. Called without any
        // lock of the console held, and never while the console is leaving.
        virtual void giveUpOutput(const std::string& reason) = 0;

    protected:
        virtual ~Holder() = default;

    private:
        friend class ConsoleOutputTotal;
        std::atomic<size_t> sharedBytes{0};
    };

    static void enter(Holder& holder);
    // Once the holder holds nothing any more; waits for a choice under way.
    static void leave(Holder& holder);
    // The holder now holds that many bytes; only atomic steps, so it may be
    // called under the holder's own lock.
    static void account(Holder& holder, size_t held);
    static size_t total();
    // The holder is about to hold more bytes and the total would pass the
    // bound: closes the consoles that hold the most (the holder among them,
    // by what it holds now) until the total and those bytes fit.
    static void makeRoom(Holder& holder, size_t more, size_t bound, const std::string& reason);
};

} // namespace OV2

#endif
