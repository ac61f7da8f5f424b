#ifndef OV2TOLVANE_OATOLVANECLIENT_H
#define OV2TOLVANE_OATOLVANECLIENT_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "browser/IModuleBrowser.h"
#include "dsp/ITolvaneClient.h"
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
// every DA whose class id names one and lists it; it compiles each VD that
// names a DSP module into that module (one DSP object per block, the audio
// routes, a reconfigure), connects the listed blocks to the DSP module
// browser, mutes the DSP and drives the blocks' sensor polls. The list holds
// plain pointers: the objects own the blocks, and a block that is destroyed
// leaves the list itself.
class OATolvaneClient : public OV2::DeviceAbstractionFactory, public ITolvaneClient {
public:
    explicit OATolvaneClient(IModuleBrowser* browser);
    ~OATolvaneClient() override;

    // A DSP block for the block class ids, listed; a plain DA otherwise.
    OV2::DeviceAbstraction* CreateDeviceAbstraction(uint32_t classId, uint32_t daId, OV2::PyxString name,
                                                    OV2::DeviceAbstractionDefinition* definition) override;
    using OV2::DeviceAbstractionFactory::CreateDeviceAbstraction;

    // Blocks already connected keep their browser until the next connect.
    virtual void reset(IModuleBrowser* browser);
    void clearDAs() override;
    // Connects every listed block and pushes its values; the first failure
    // ends it as an OATolvaneException that names the block.
    void connect() override;
    void disconnect() override;
    // Compiles every VD of the node, in the node's order.
    void compile(OV2::Node& node) override;
    // Compiles a VD that has an "OpenArchitecturePath" into that DSP module:
    // one module look-up, each block's POSpec and properties in run order,
    // the routes in destination order, one reconfigure. A VD without the
    // property is skipped. A module the DSP lacks, a refused request, a
    // wired DA that is no DSP block or a wiring loop ends it with an
    // OATolvaneException; it can run again on the same or a new design.
    void compile(OV2::VD& vd) override;
    // Sets the DSP's top-level "Mute"; nothing when the DSP has none.
    void mute(bool on) override;
    void setEnabled(bool enabled) override;

    // Ticks the listed blocks one by one, each under the model lock, which is
    // free between two blocks; the list is read again under the lock each time.
    void timerTick(std::mutex& modelLock, unsigned int elapsedMilliseconds);

    // The DA's name and "%08X" of (VD id << 24) | object id.
    static std::string getDALabel(const OV2::DeviceAbstraction& da);

    const std::vector<DATolvane*>& getBlockDAs() const { return m_blockDAs; }
    bool isEnabled() const { return m_enabled; }

private:
    static constexpr uint32_t kAudioPortType = 1;

    void compileVD(OV2::VD& vd);
    // Without a DSP link (the driver did not start) the DSP operations only
    // report that they were skipped; the tick reports it once.
    bool hasLink(const char* operation);
    // Called by a listed block as it is destroyed.
    friend class DATolvane;
    void forgetBlock(DATolvane* block);

    IModuleBrowser* m_browser;
    std::vector<DATolvane*> m_blockDAs;
    bool m_enabled = true;
    bool m_reportedNoLink = false;
};

} // namespace OV2Tolvane

#endif
