/*
 * Gives front panel tests both ends of the code under test. The senders push complete, checksummed
 * replies byte by byte into FrontPanel::parse on the calling thread, and the fake timer supplies
 * whatever tick count the test has stored. The listener gathers the resulting events under a
 * mutex, so a test may wait on one thread while events arrive on another.
 */
#ifndef CONTROLLER_TESTS_PANELTESTSUPPORT_H
#define CONTROLLER_TESTS_PANELTESTSUPPORT_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "frontpanel/FrontPanel.h"
#include "frontpanel/IFrontPanelDriver.h"
#include "pio/DeviceRegisters.h"

// A timer block whose tick count the test sets: channel 1 and 2 give its low
// and high halves.
class FakeTickTimer : public Platform::DeviceRegisters {
public:
    uint32_t read(uint32_t offset) override
    {
        // A count of 0x00012345 reads as 0x2345 at offset 0x50 and as 0x0001 at 0x90; other
        // offsets read 0.
        if (offset == 0x50)
            return count.load() & 0xFFFF;
        if (offset == 0x90)
            return count.load() >> 16;
        return 0;
    }
    void write(uint32_t, uint32_t) override {}
    std::atomic<uint32_t> count{0};
};

// Feeds the replies the panel would send.
inline void sendKeyImage(FrontPanel& parser, uint32_t image)
{
    // The image goes out low byte first, and its bits 24 to 31 are dropped.
    const unsigned char b1 = static_cast<unsigned char>(image);
    const unsigned char b2 = static_cast<unsigned char>(image >> 8);
    const unsigned char b3 = static_cast<unsigned char>(image >> 16);
    // The last byte is the XOR of the four before it: image 0x000005 goes out as C1 05 00 00 C4.
    for (unsigned char b : {static_cast<unsigned char>(0xC1), b1, b2, b3, static_cast<unsigned char>(0xC1 ^ b1 ^ b2 ^ b3)})
        parser.parse(b);
}

inline void sendCount(FrontPanel& parser, int count)
{
    // Only the low 8 bits survive, so -1 is sent as 0xFF with the check byte 0xC2 ^ 0xFF = 0x3D.
    // The zero byte does not change the XOR and is left out of it.
    const unsigned char value = static_cast<unsigned char>(count);
    for (unsigned char b : {static_cast<unsigned char>(0xC2), static_cast<unsigned char>(0), value,
                            static_cast<unsigned char>(0xC2 ^ value)})
        parser.parse(b);
}

struct KeyEventRecord {
    KEY_ID key;
    KEY_STATE state;
    unsigned long timeStamp;
    // Exact comparison of all three fields, which lets a test compare whole event vectors at once.
    bool operator==(const KeyEventRecord& o) const
    {
        return key == o.key && state == o.state && timeStamp == o.timeStamp;
    }
};

struct EncoderEventRecord {
    ENCODER_ID encoder;
    int steps;
    unsigned long deltaTime;
    bool operator==(const EncoderEventRecord& o) const
    {
        return encoder == o.encoder && steps == o.steps && deltaTime == o.deltaTime;
    }
};

// Records every event; waits for a number of them.
class RecordingPanelListener : public IFrontPanelDriver::IFrontPanelListener {
public:
    virtual ~RecordingPanelListener() = default;
    void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) override
    {
        std::lock_guard<std::mutex> guard(lock);
        keys.push_back({key, state, timeStamp});
        changed.notify_all();
    }
    void FrontPanelOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long deltaTime) override
    {
        std::lock_guard<std::mutex> guard(lock);
        encoders.push_back({encoder, steps, deltaTime});
        changed.notify_all();
    }
    // Returns a copy made under the lock, so the caller can look through it while further events
    // arrive.
    std::vector<KeyEventRecord> keyEvents()
    {
        std::lock_guard<std::mutex> guard(lock);
        return keys;
    }
    std::vector<EncoderEventRecord> encoderEvents()
    {
        std::lock_guard<std::mutex> guard(lock);
        return encoders;
    }
    // The count is a total since construction, as nothing empties the vectors. Returns at once if
    // it is already reached, and false if it is not reached within 5 seconds.
    bool waitForKeys(std::size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return keys.size() >= count; });
    }
    bool waitForEncoders(std::size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return encoders.size() >= count; });
    }

private:
    std::mutex lock;
    // Shared by both event kinds: an encoder event also wakes a key waiter, whose predicate then
    // sends it back to waiting.
    std::condition_variable changed;
    std::vector<KeyEventRecord> keys;
    std::vector<EncoderEventRecord> encoders;
};

#endif
