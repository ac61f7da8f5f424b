#ifndef USBBRIDGE_TESTS_FAKEDRIVER_H
#define USBBRIDGE_TESTS_FAKEDRIVER_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "usb/LoopraDriver.h"

// A byte channel that keeps every frame written to it. A closed gate holds
// writers until it opens, as a host that does not read would.
class FakeDriver : public LoopraDriver {
public:
    int Start() override { return 0; }
    void Stop() override {}
    int Write(const unsigned char* data, unsigned long length) override;

    // Waits until count frames were written; false on time-out.
    bool waitForFrames(std::size_t count, int timeoutMs = 5000);
    std::vector<std::vector<unsigned char>> frames();
    void closeGate();
    void openGate();
    // Waits until a writer is held at the closed gate.
    bool waitForHeldWriter(int timeoutMs = 5000);
    void setResult(int result);
    // The next write raises this text instead of writing.
    void throwOnNextWrite(const std::string& text);
    ICDCDriverListener* listener() const { return currentListener(); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::vector<unsigned char>> m_frames;
    bool m_gateClosed = false;
    int m_held = 0;
    int m_result = 0;
    std::string m_throw;
};

#endif
