#ifndef OV2TOLVANE_ITOLVANECLIENT_H
#define OV2TOLVANE_ITOLVANECLIENT_H

namespace OV2 {
class Node;
class VD;
} // namespace OV2

namespace OV2Tolvane {

// What the model program and the setup wizard ask of the DSP client: compile
// the design's VDs into DSP modules, connect the blocks, mute the DSP, and
// drop the block list before the chain is rebuilt.
class ITolvaneClient {
public:
    virtual ~ITolvaneClient() = default;

    virtual void clearDAs() = 0;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual void compile(OV2::Node& node) = 0;
    virtual void compile(OV2::VD& vd) = 0;
    virtual void mute(bool on) = 0;
    virtual void setEnabled(bool enabled) = 0;

protected:
    ITolvaneClient() = default;
    ITolvaneClient(const ITolvaneClient&) = default;
    ITolvaneClient& operator=(const ITolvaneClient&) = default;
};

} // namespace OV2Tolvane

#endif
