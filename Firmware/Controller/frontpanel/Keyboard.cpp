/*
 * Turns successive key images into press, held, repeat and release events, with one record per
 * key. A tick either applies a new image or moves the hold and repeat timers on, and both paths
 * write their events through recordEvent; takeEvent later hands them out on the delivering thread.
 * The two threads meet only in the records' atomics: eventNumber grows by two per event and
 * delivered holds the number last taken, so an event waits for as long as the two differ.
 */
#include "frontpanel/Keyboard.h"

#include <cstdio>

#include "frontpanel/FrontPanel.h"
#include "frontpanel/TickCount.h"

namespace {

// Record state to KEY_STATE: up reads release, down press, held, repeating.
constexpr KEY_STATE _returnState[4] = {KEY_RELEASE, KEY_PRESS, KEY_HELD, KEY_REPEAT};

struct SingleKey {
    KEY_ID key;
    unsigned bit;
};

// The keys in the order the machine visits them, with their key-image bits.
constexpr SingleKey _singleKeys[kNumberOfKeys] = {
    {KEY_UTILITY, 0},     {KEY_STORE, 1},       {KEY_WIZARD, 2},       {KEY_BACK, 3},        {KEY_COMPRESSOR, 4},
    {KEY_XOVER, 5},       {KEY_FENRIX, 6},      {KEY_GEQ, 7},          {KEY_RTA, 8},         {KEY_LIMITER, 9},
    {KEY_DELAY, 10},      {KEY_PEQ, 11},        {KEY_MUTE_MID_R, 12},  {KEY_MUTE_MID_L, 13}, {KEY_MUTE_LOW_R, 14},
    {KEY_MUTE_LOW_L, 15}, {KEY_SELECT, 17},     {KEY_MUTE_HIGH_R, 18}, {KEY_MUTE_HIGH_L, 19}, {KEY_RECALL, 20},
    {KEY_SUBHARMONIC, 21},
};

} // namespace

Keyboard& Keyboard::getKeyboardInstance()
{
    // mapTickTimer runs once, when the instance is first built; if the mapping fails, the machine
    // still works but its time stamps are 0.
    static Keyboard instance(FrontPanel::getFrontPanelInstance(), mapTickTimer());
    return instance;
}

Keyboard::Keyboard(FrontPanel& parser, Platform::DeviceRegisters* timer) : m_parser(parser), m_timer(timer) {}

uint32_t Keyboard::GetCurrentTimestamp() const { return readTickCount(m_timer); }

// Works as a sequence lock: a number going 4, 5, 6 tells a reader that sees 5 to try again. The
// release fence keeps the new fields from being seen under the old number, and the last store
// publishes them. The plain load and store of the number rely on there being one writer. The
// changed flag comes last, so whoever finds it set can read the finished event.
void Keyboard::recordEvent(Record& record, uint32_t state, uint32_t timeStamp, uint32_t repeats)
{
    const uint32_t number = record.eventNumber.load(std::memory_order_relaxed);
    record.eventNumber.store(number + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    record.state.store(state, std::memory_order_relaxed);
    record.timeStamp.store(timeStamp, std::memory_order_relaxed);
    record.repeats.store(repeats, std::memory_order_relaxed);
    record.eventNumber.store(number + 2, std::memory_order_release);
    record.changed.store(1);
}

void Keyboard::process()
{
    if (m_parser.key_data_available() != 0)
        takeImage();
    else
        advanceTimers();
}

void Keyboard::takeImage()
{
    const uint32_t now = GetCurrentTimestamp();
    m_keyImage = m_parser.get_key_data();
    // An unchanged image records nothing, and as process then skips advanceTimers, no timer moves
    // on in this tick.
    if (m_keyImage == m_previousImage)
        return;
    m_previousImage = m_keyImage;
    for (const SingleKey& single : _singleKeys) {
        Record& record = m_keys[single.key];
        // The shift binds tighter than the mask: image 0x20000 shifted by 17 gives 1, so
        // KEY_SELECT is down. Bit 16 has no entry in the table and is ignored.
        const bool down = (m_keyImage >> single.bit & 1u) != 0;
        const uint32_t state = record.state.load(std::memory_order_relaxed);
        if (down) {
            // Still down: the tick is counted here because advanceTimers does not run in a tick
            // that takes an image. This count has no upper limit, which is why the timers compare
            // with >= and not ==.
            if (state != kUp) {
                ++record.ticks;
            } else {
                record.ticks = 0;
                recordEvent(record, kDown, now, record.repeats.load(std::memory_order_relaxed));
            }
        } else if (state != kUp) {
            // A release is recorded even if the press before it was not taken, and it sets the
            // repeat count back to 0 for the next press.
            recordEvent(record, kUp, now, 0);
            record.ticks = 0;
        }
    }
    m_ready.store(1);
}

// Called on the scan thread, the one that writes eventNumber, so the number is even and cannot
// move during the comparison.
bool Keyboard::taken(const Record& record)
{
    return record.eventNumber.load(std::memory_order_acquire) == record.delivered.load(std::memory_order_acquire);
}

void Keyboard::advanceTimers()
{
    for (Record& record : m_keys) {
        const uint32_t state = record.state.load(std::memory_order_relaxed);
        switch (state) {
        case kUp: break;
        case kDown: {
            // A press not taken yet stays a press: the held event would take
            // its place, and a delivery late by the hold time (a busy
            // handler before it) would lose the press. The time runs on, and
            // the held event comes at the first tick after the take.
            const uint32_t hold = record.holdTime.load(std::memory_order_relaxed);
            // With the default of 500 the count goes from 499 to 500 and the held event follows in
            // the same tick, 500 timer ticks or 1 s after the press. If the press is still
            // waiting, the count stays at 500 and the test below is tried again each tick.
            if (hold != 0 && record.ticks < hold)
                ++record.ticks;
            if (hold != 0 && record.ticks >= hold && taken(record)) {
                record.ticks = 0;
                recordEvent(record, kHeld, 0, record.repeats.load(std::memory_order_relaxed));
                m_ready.store(1);
            } else if (hold == 0) {
                // A hold time of 0 gives no held event, but the count runs on, so a hold time set
                // while the key is down is measured from the press.
                ++record.ticks;
            }
            break;
        }
        case kHeld:
        case kRepeating: {
            // Likewise a held or repeat event not taken yet.
            const uint32_t repeat = record.repeatTime.load(std::memory_order_relaxed);
            // The count restarts at each event: a repeat time of 50 gives a repeat every 50 ticks,
            // or 100 ms, with the repeat count going 1, 2, 3. A repeat time of 0, the default,
            // leaves the key in the held state.
            if (repeat != 0 && record.ticks < repeat)
                ++record.ticks;
            if (repeat != 0 && record.ticks >= repeat && taken(record)) {
                record.ticks = 0;
                recordEvent(record, kRepeating, 0, record.repeats.load(std::memory_order_relaxed) + 1);
                m_ready.store(1);
            } else if (repeat == 0) {
                ++record.ticks;
            }
            break;
        }
        default: std::printf("Keyboard::process error"); break;
        }
    }
}

bool Keyboard::takeEvent(KEY_ID key, Event& event, bool onlyRelease)
{
    if (!validKey(key))
        return false;
    Record& record = m_keys[key];
    if (record.changed.exchange(0) == 0)
        return false;
    uint32_t number = 0;
    uint32_t state = 0;
    uint32_t timeStamp = 0;
    // Reads again while the number is odd or has changed between the two loads; otherwise the
    // state of one event could be paired with the time stamp of another. The acquire fence keeps
    // the field reads ahead of the second load.
    for (;;) {
        number = record.eventNumber.load(std::memory_order_acquire);
        state = record.state.load(std::memory_order_relaxed);
        timeStamp = record.timeStamp.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((number & 1u) == 0 && record.eventNumber.load(std::memory_order_relaxed) == number)
            break;
    }
    if (number == record.delivered.load(std::memory_order_relaxed))
        return false; // already handed out when it landed during the last take
    // The flag is set again and delivered is left alone, so the event still counts as waiting and
    // the timers keep holding back the next one.
    if (onlyRelease && state != kUp) {
        record.changed.store(1);
        return false;
    }
    // From here taken() is true for this event, and the scan thread may record the next held or
    // repeat event.
    record.delivered.store(number, std::memory_order_release);
    event.state = _returnState[state & 3u];
    event.timeStamp = timeStamp;
    return true;
}

// Compares the numbers and not the changed flags: a flag can still be set for an event already
// taken, and it is briefly 0 while a take is under way. An event being written counts as waiting.
bool Keyboard::eventsWaiting() const
{
    for (const Record& record : m_keys) {
        if (record.eventNumber.load(std::memory_order_acquire) != record.delivered.load(std::memory_order_acquire))
            return true;
    }
    return false;
}

int Keyboard::changed(KEY_ID key) const { return validKey(key) ? static_cast<int>(m_keys[key].changed.load()) : 0; }

void Keyboard::clearChanged(KEY_ID key)
{
    if (!validKey(key))
        return;
    // The event is dropped: it counts as taken.
    Record& record = m_keys[key];
    record.changed.store(0);
    record.delivered.store(record.eventNumber.load(std::memory_order_acquire), std::memory_order_release);
}

bool Keyboard::allKeysUp() const
{
    for (const Record& record : m_keys) {
        if (record.state.load() != kUp)
            return false;
    }
    return true;
}

// The state as the scan thread last wrote it, which can be ahead of the last event taken. A key
// out of range reads as released.
KEY_STATE Keyboard::getKeyState(KEY_ID key) const
{
    return validKey(key) ? _returnState[m_keys[key].state.load() & 3u] : KEY_RELEASE;
}

unsigned Keyboard::getHoldTime(KEY_ID key) const { return validKey(key) ? m_keys[key].holdTime.load() : 0; }

// The timers load this value each tick, so a change also applies to a key that is already down.
void Keyboard::setHoldTime(KEY_ID key, unsigned ticks)
{
    if (validKey(key))
        m_keys[key].holdTime.store(ticks);
}

unsigned Keyboard::getRepeatTime(KEY_ID key) const { return validKey(key) ? m_keys[key].repeatTime.load() : 0; }

void Keyboard::setRepeatTime(KEY_ID key, unsigned ticks)
{
    if (validKey(key))
        m_keys[key].repeatTime.store(ticks);
}

unsigned Keyboard::getNumberOfRepeats(KEY_ID key) const { return validKey(key) ? m_keys[key].repeats.load() : 0; }

unsigned long Keyboard::getTimeStamp(KEY_ID key) const { return validKey(key) ? m_keys[key].timeStamp.load() : 0; }
