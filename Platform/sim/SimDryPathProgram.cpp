/*
 * Runs a small test image on a Brisant server and keeps a history of the sets sent to it. create
 * turns the settings into sets of names, and the constructor builds the param tree from them and
 * notes the handle of each param it adds. Each frame is answered by the server first and recorded
 * afterwards, because the record includes whether the reply accepted the value.
 */
#include "sim/SimDryPathProgram.h"

#include <sstream>

#include "sim/SimBrisantWire.h"

namespace Platform {
namespace {

constexpr uint8_t kSetParamValue = 0x92;
constexpr uint8_t kSetParamValueResponse = 0xA3;
const char* const kParamNames[] = {"Gain", "Idle", "Mute"};

// A comma-separated list of the three param names.
bool readNames(const std::string& text, std::set<std::string>& names, std::string& error)
{
    std::istringstream in(text);
    std::string name;
    // Empty text names nothing and is accepted. An empty name between two commas is an error, but
    // a comma at the end is not.
    while (std::getline(in, name, ',')) {
        bool known = false;
        for (const char* k : kParamNames) {
            known = known || name == k;
        }
        if (!known) {
            error = "test program knows no param \"" + name + "\"";
            return false;
        }
        names.insert(name);
    }
    return true;
}

} // namespace

std::shared_ptr<SimDryPathProgram> SimDryPathProgram::create(const std::string& name,
                                                             const std::map<std::string, std::string>& settings,
                                                             std::string& error)
{
    std::set<std::string> omitted;
    std::set<std::string> refused;
    for (const auto& setting : settings) {
        if (setting.first == "omit") {
            if (!readNames(setting.second, omitted, error)) {
                return nullptr;
            }
        } else if (setting.first == "refuse") {
            if (!readNames(setting.second, refused, error)) {
                return nullptr;
            }
        } else {
            error = name + " has no setting " + setting.first;
            return nullptr;
        }
    }
    return std::make_shared<SimDryPathProgram>(name, omitted, refused);
}

SimDryPathProgram::SimDryPathProgram(const std::string& name, const std::set<std::string>& omitted,
                                     const std::set<std::string>& refused)
    : m_name(name)
{
    // A refused param is noted in m_paths like the others, so its sets are still recorded.
    auto keep = [&](const std::string& param, uint32_t handle, const std::string& path) {
        m_paths[handle] = path;
        if (refused.count(param) != 0) {
            m_server.refuseSets(handle);
        }
    };
    for (const char* root : {"Idle", "Mute"}) {
        if (omitted.count(root) == 0) {
            const uint32_t handle = m_server.addParam(SimBrisantServer::kRoot, root, 0, 1);
            m_server.setValue(handle, 0, 0, 1.0f);
            keep(root, handle, root);
        }
    }
    // Both modules are added even when Gain is omitted; then just the last step of its path is
    // missing.
    const uint32_t dummy = m_server.addModule(SimBrisantServer::kRoot, "Pelko Root Dummy");
    const uint32_t outputGain = m_server.addModule(dummy, "Output Gain");
    if (omitted.count("Gain") == 0) {
        keep("Gain", m_server.addParam(outputGain, "Gain", -120, 40, 1, 6, "dB"), kGainPath);
    }
}

std::vector<uint8_t> SimDryPathProgram::answer(const std::vector<uint8_t>& frame)
{
    const std::vector<uint8_t> reply = m_server.answer(frame);
    record(frame, reply);
    return reply;
}

void SimDryPathProgram::record(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& reply)
{
    SimBrisantMessage message;
    std::string error;
    uint32_t handle = 0;
    // The order matters: the type and address are valid only after decoding, and the handle only
    // after its conversion.
    if (!decodeSimBrisant(frame, message, error) || message.type != kSetParamValue ||
        !simHandleFromAddress(message.address, handle) || m_paths.count(handle) == 0) {
        return;
    }
    SimPayloadReader in(message.payload);
    SetRequest set;
    set.path = m_paths.at(handle);
    // The value comes before the row and column, 12 bytes in all; a shorter payload is not
    // recorded.
    set.value = in.f32();
    set.row = in.int32();
    set.column = in.int32();
    if (in.failed()) {
        return;
    }
    SimBrisantMessage response;
    // Accepted means a well-formed response of the right type whose first payload byte is not 0. A
    // reply that does not decode counts as not taken.
    set.taken = decodeSimBrisant(reply, response, error) && response.type == kSetParamValueResponse &&
                !response.payload.empty() && response.payload[0] != 0;
    // The lock covers just the history; m_paths is filled in the constructor and only read here.
    std::lock_guard<std::mutex> guard(m_lock);
    m_sets.push_back(set);
    // With 4096 kept, the 4097th set pushes out the first.
    if (m_sets.size() > kSetHistory) {
        m_sets.pop_front();
    }
}

std::vector<SimDryPathProgram::SetRequest> SimDryPathProgram::sets() const
{
    // Returns a copy made under the lock, so the caller can walk through it while further frames
    // are recorded.
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_sets.begin(), m_sets.end()};
}

} // namespace Platform
