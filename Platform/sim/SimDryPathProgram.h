#ifndef PLATFORM_SIMDRYPATHPROGRAM_H
#define PLATFORM_SIMDRYPATHPROGRAM_H

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/SimBrisantServer.h"
#include "sim/SimDspProgram.h"

namespace Platform {

// The factory audio test images: the dry path ("DryPath") and the analyser
// input routed to every output ("RtaToOuts"). Both serve over Brisant a root
// with the params "Idle" and "Mute" (0 to 1, booting at 1: idle and muted) and
// "Pelko Root Dummy/Output Gain/Gain" (1 x 6, -120 to 40 dB, booting at
// -120), and record every set request of those three params in order.
//
// Settings (comma-separated lists of "Gain", "Idle", "Mute"):
//   omit=   the params the image leaves out (their paths do not resolve);
//   refuse= the params whose sets the image refuses.
class SimDryPathProgram : public SimDspProgram {
public:
    static constexpr char kDryPath[] = "DryPath";
    static constexpr char kRtaToOuts[] = "RtaToOuts";
    static constexpr char kGainPath[] = "Pelko Root Dummy/Output Gain/Gain";
    // Set requests kept for the test side.
    static constexpr std::size_t kSetHistory = 4096;

    struct SetRequest {
        std::string path;
        int32_t row = 0;
        int32_t column = 0;
        float value = 0;
        bool taken = false;
    };

    // Null with the reason for a setting it does not know.
    static std::shared_ptr<SimDryPathProgram>
    create(const std::string& name, const std::map<std::string, std::string>& settings, std::string& error);

    SimDryPathProgram(const std::string& name, const std::set<std::string>& omitted,
                      const std::set<std::string>& refused);

    std::string name() const override { return m_name; }
    bool framed() const override { return true; }
    std::vector<uint8_t> answer(const std::vector<uint8_t>& frame) override;

    // The latest kSetHistory set requests, oldest first.
    std::vector<SetRequest> sets() const;
    SimBrisantServer& server() { return m_server; }

private:
    void record(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& reply);

    const std::string m_name;
    SimBrisantServer m_server{SimBrisantServer::EmptyRoot()};
    std::map<uint32_t, std::string> m_paths; // handle to path of the recorded params
    mutable std::mutex m_lock;
    std::deque<SetRequest> m_sets;
};

} // namespace Platform

#endif
