#ifndef CONTROLLER_MENUS_WIZARD_WIZARDTICKSOURCE_H
#define CONTROLLER_MENUS_WIZARD_WIZARDTICKSOURCE_H

#include <condition_variable>
#include <mutex>

// The one-second ticks of the timed prompt page's thread. Wait blocks until
// the next tick (true) or until Interrupt (false, at once, also for a wait
// that starts after it); Restart clears the interrupt before a new thread
// waits. Each source takes only its own lock, never the display or state
// mutex, so a thread waiting on it can be joined by a caller holding those.
class WizardTickSource {
public:
    virtual ~WizardTickSource() = default;
    virtual bool Wait() = 0;
    virtual void Interrupt() = 0;
    virtual void Restart() = 0;
};

// Ticks one second apart on the monotonic clock: each wait ends one second
// after it began, so setting the wall clock back cannot stall the bar.
class SteadyWizardTickSource : public WizardTickSource {
public:
    bool Wait() override;
    void Interrupt() override;
    void Restart() override;

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool interrupted = false;
};

#endif
