#ifndef PLATFORM_SIMMEMORYTESTPROGRAM_H
#define PLATFORM_SIMMEMORYTESTPROGRAM_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/SimDspProgram.h"

namespace Platform {

// The external memory test image ("MemoryTest"). It takes the message link
// itself: a poll is one write with flag 0x2000 of a 32-bit little-endian count
// n (1 to 32) and n bytes; the DSP raises its interrupt line (A18) while it
// works and lowers it when its answer is ready; the answer is one read with
// flag 0x1000 of n bytes: the completed cycles and the error flag as two
// 32-bit little-endian words (bytes past them read 0).
//
// Settings (decimal numbers):
//   cyclesPerPoll=  cycles completed between two polls (1);
//   errorAtCycle=   the cycle at which a memory error shows and sets the
//                   error flag (0: none);
//   answeredPolls=  polls answered before the DSP falls silent: it then keeps
//                   its line high and completes no more cycles (absent: it
//                   never does).
class SimMemoryTestProgram : public SimDspProgram {
public:
    static constexpr char kName[] = "MemoryTest";
    static constexpr uint32_t kPollFlag = 0x2000;
    static constexpr uint32_t kAnswerFlag = 0x1000;
    static constexpr uint32_t kMaxPoll = 32;
    // Polls kept for the test side: a memory test can poll for hours.
    static constexpr std::size_t kPollHistory = 4096;

    struct Settings {
        uint32_t cyclesPerPoll = 1;
        uint32_t errorAtCycle = 0;
        bool fallsSilent = false;
        uint32_t answeredPolls = 0;
    };

    // Null with the reason for a setting it does not know or cannot read.
    static std::shared_ptr<SimMemoryTestProgram> create(const std::map<std::string, std::string>& settings,
                                                        std::string& error);

    explicit SimMemoryTestProgram(const Settings& settings) : m_settings(settings) {}

    std::string name() const override { return kName; }
    bool framed() const override { return false; }
    int write(uint32_t device, const uint8_t* data, int length) override;
    int read(uint32_t device, uint8_t* buffer, int length) override;

    // While held, the line stays high after a poll (the answer is not ready);
    // letting go makes a pending answer ready and lowers the line.
    void holdAnswer(bool hold);

    Settings settings() const { return m_settings; }
    // The latest kPollHistory poll messages as written (count word and
    // bytes), oldest first.
    std::vector<std::vector<uint8_t>> polls() const;
    // Well-formed polls taken since the start.
    uint64_t pollCount() const;
    uint32_t cycles() const;
    int answersRead() const;
    // Polls that were not well formed, and reads with no answer ready.
    int protocolErrors() const;

private:
    const Settings m_settings;
    mutable std::mutex m_lock;
    std::deque<std::vector<uint8_t>> m_polls;
    uint64_t m_pollCount = 0;
    uint32_t m_cycles = 0;
    bool m_error = false;
    bool m_hold = false;
    bool m_pending = false; // an answer computed but not yet released
    bool m_ready = false;
    std::vector<uint8_t> m_answer;
    int m_answersRead = 0;
    int m_protocolErrors = 0;
};

} // namespace Platform

#endif
