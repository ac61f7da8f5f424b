#ifndef CONTROLLER_MODES_PAGEKEYHOLD_H
#define CONTROLLER_MODES_PAGEKEYHOLD_H

#include <functional>

// A page's share of HeldKeys: a page whose rows are laid out from a model
// value that has not come yet has the main mode hold the keys from its
// opening until the value's report, so that keys pasted at once edit the
// rows the same keys typed slowly would. The page holds only while its
// value can still come, that is while the model's link is up: without it,
// and when the value has not come within the wait (Platform::pageKeyHoldMs)
// or the link goes down meanwhile, the page gives up and the keys act on
// the rows it shows. The held keys never outlive the page: when it closes
// by anything but one of them, they are dropped. Every call holds the state
// mutex.
class PageKeyHold {
public:
    explicit PageKeyHold(const void* holder) : page(holder) {}
    ~PageKeyHold() { Leave(); }
    PageKeyHold(PageKeyHold const&) = delete;
    PageKeyHold& operator=(PageKeyHold const&) = delete;

    // Holds the keys while awaiting (nothing without a main mode); giveUp
    // runs on the display thread when the wait is over, before the keys, or
    // here at once when the value cannot come.
    void Begin(bool awaiting, std::function<void()> giveUp = nullptr);
    // The value has come: the held keys act.
    void End();
    // The page closes (or another covers it): the keys still held for it
    // are dropped.
    void Leave();
    bool Holding() const { return holding; }

    // Whether a value asked of the model can still come: its link is up.
    static bool ValueCanCome();

private:
    const void* page;
    bool holding = false;
    // Keys may be held for the page: from its hold to its Leave.
    bool held = false;
};

#endif
