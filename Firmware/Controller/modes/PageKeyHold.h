#ifndef CONTROLLER_MODES_PAGEKEYHOLD_H
#define CONTROLLER_MODES_PAGEKEYHOLD_H

#include <functional>

// A page's share of HeldKeys: a page whose rows are laid out from a model
// value that has not come yet has the main mode hold the keys from its
// opening until the value's report, so that keys pasted at once edit the
// rows the same keys typed slowly would. When the value has not come
// within the wait (Platform::pageKeyHoldMs) the keys act on the rows the
// page shows. Every call holds the state mutex.
class PageKeyHold {
public:
    explicit PageKeyHold(const void* holder) : page(holder) {}
    ~PageKeyHold() { End(); }
    PageKeyHold(PageKeyHold const&) = delete;
    PageKeyHold& operator=(PageKeyHold const&) = delete;

    // Holds the keys while awaiting (nothing without a main mode); giveUp
    // runs on the display thread when the wait is over, before the keys.
    void Begin(bool awaiting, std::function<void()> giveUp = nullptr);
    // The value has come, or the page closes: the held keys act.
    void End();
    bool Holding() const { return holding; }

private:
    const void* page;
    bool holding = false;
};

#endif
