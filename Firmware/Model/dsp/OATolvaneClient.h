#ifndef OV2TOLVANE_OATOLVANECLIENT_H
#define OV2TOLVANE_OATOLVANECLIENT_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "browser/IModuleBrowser.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstractionFactory.h"

namespace OV2Tolvane {

class DATolvane;

// Every framework error of the DSP client, with its own prefix.
class OATolvaneException : public OV2::OV2Exception {
public:
    explicit OATolvaneException(const std::string& text) : OV2Exception("OpenArchitectureException:" + text) {}
};

// The model's DSP client: the device's DA factory, which makes a DSP block of
// every DA whose class id names one and lists it; it connects the listed
// blocks to the DSP module browser, mutes the DSP and drives the blocks'
// sensor polls. The list holds plain pointers: the objects own the blocks,
// and a block must leave the list (clearDAs) before its object destroys it.
class OATolvaneClient : public OV2::DeviceAbstractionFactory {
public:
    explicit OATolvaneClient(IModuleBrowser* browser);
    ~OATolvaneClient() override;

    // A DSP block for the block class ids, listed; a plain DA otherwise.
    OV2::DeviceAbstraction* CreateDeviceAbstraction(uint32_t classId, uint32_t daId, OV2::PyxString name,
                                                    OV2::DeviceAbstractionDefinition* definition) override;
    using OV2::DeviceAbstractionFactory::CreateDeviceAbstraction;

    // Blocks already connected keep their browser until the next connect.
    virtual void reset(IModuleBrowser* browser);
    virtual void clearDAs();
    // Connects every listed block and pushes its values; the first failure
    // ends it as an OATolvaneException.
    virtual void connect();
    virtual void disconnect();
    // Sets the DSP's top-level "Mute"; nothing when the DSP has none.
    virtual void mute(bool on);
    virtual void setEnabled(bool enabled);

    // Ticks the listed blocks one by one, each under the model lock, which is
    // free between two blocks; the list is read again under the lock each time.
    void timerTick(std::mutex& modelLock, unsigned int elapsedMilliseconds);

    // The DA's name and "%08X" of (VD id << 24) | object id.
    static std::string getDALabel(const OV2::DeviceAbstraction& da);

    const std::vector<DATolvane*>& getBlockDAs() const { return m_blockDAs; }
    bool isEnabled() const { return m_enabled; }

private:
    IModuleBrowser* m_browser;
    std::vector<DATolvane*> m_blockDAs;
    bool m_enabled = true;
};

} // namespace OV2Tolvane

#endif
