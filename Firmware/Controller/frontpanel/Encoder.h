#ifndef CONTROLLER_ENCODER_H
#define CONTROLLER_ENCODER_H

#include <cstdint>
#include <mutex>

#include "frontpanel/FrontPanelIds.h"

class FrontPanel;
namespace Platform {
class DeviceRegisters;
}

// The encoder machine: one step per tick on the scan thread adds the count
// the panel reported to the encoder's steps and time-stamps it, so that an
// event carries the summed steps and the ticks between its last count and the
// last count of the previous event.
class Encoder {
public:
    static Encoder& getEncoderInstance();

    Encoder(FrontPanel& parser, Platform::DeviceRegisters* timer);
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // One tick.
    void process();

    int ready() const;
    void setReady();
    void clearReady();
    int changed(ENCODER_ID encoder) const;
    // The steps since the last read; resets them and starts the next delta
    // time at the latest count. Read the delta time first.
    int readEncoder(ENCODER_ID encoder);
    // Ticks between the latest count and the count behind the previous read
    // (unsigned, so right across the wrap of the tick count).
    unsigned long readEncoderDeltaTime(ENCODER_ID encoder);
    // Both of the above in one step, so a count landing between them cannot
    // split the event; false when the encoder has nothing waiting.
    bool takeEvent(ENCODER_ID encoder, int& steps, unsigned long& deltaTime);

    uint32_t GetCurrentTimestamp() const;

private:
    static bool validEncoder(ENCODER_ID encoder)
    {
        return static_cast<int>(encoder) >= 0 && static_cast<int>(encoder) < kNumberOfEncoders;
    }

    uint32_t m_changed = 0;
    uint32_t m_ready = 0;
    int32_t m_steps = 0;
    uint32_t m_previousTimeStamp = 0;
    uint32_t m_timeStamp = 0;
    mutable std::mutex m_lock;
    FrontPanel& m_parser;
    Platform::DeviceRegisters* m_timer;
};

#endif
