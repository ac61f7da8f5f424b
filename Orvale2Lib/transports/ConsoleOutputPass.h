#ifndef OV2_CONSOLEOUTPUTPASS_H
#define OV2_CONSOLEOUTPUTPASS_H

#include <condition_variable>
#include <cstddef>

namespace OV2 {

// One pass of periodic work on the calling thread (the model's tick over its
// DSP blocks) whose asynchronous console lines leave together: while the
// pass lasts, a console that queues a line from this thread does not wake
// its output thread; when the pass ends, every such console is woken once
// and writes all the pass's lines in one go. Lines of other threads are not
// held. Passes do not nest.
class ConsoleOutputPass {
public:
    ConsoleOutputPass();
    ConsoleOutputPass(const ConsoleOutputPass&) = delete;
    ConsoleOutputPass& operator=(const ConsoleOutputPass&) = delete;
    ~ConsoleOutputPass();

    // For a console that has just queued a line: true when a pass runs on
    // this thread, which then wakes the condition at its end (the console
    // calls forget() before the condition goes); false when the caller
    // wakes it now.
    static bool defer(std::condition_variable& wake);
    // The condition is going: a pass must not wake it any more.
    static void forget(std::condition_variable& wake);
    // How many conditions passes will wake at their end.
    static std::size_t waiting();
};

} // namespace OV2

#endif
