#ifndef CONTROLLER_MODELMAILBOX_H
#define CONTROLLER_MODELMAILBOX_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mailbox/IModelDriver.h"
#include "net/ControllerManager.h"
#include "net/GuiSV.h"

// The controller's driver of the model program: the console client's
// controller manager on the state mutex, the handles of the model's state
// variables, and the model's chain reconfigurations for the listeners. A
// report of the wizard's "ConfigString" is the start of a reconfiguration
// (onReconfigStart); a report of "LoadedConfigString" is parsed and gives
// onReconfigDone. Both callbacks run on the console's input thread with the
// state mutex held; a loaded string the parser rejects is reported for that
// report alone (no onReconfigDone follows) and the connection stays.
//
// The console login is the controller's setting, which the console device
// takes when it is made, before it logs in.
class ModelMailBox : public IModelDriver {
public:
    // The pause between two looks at the connection in startup.
    static constexpr std::chrono::milliseconds kConnectPoll{500};

    // host: the model's node, "JunctraIPC" for the shared-memory channel,
    // else a TCP host; the transport follows the host. Port 0 means the
    // controller runs without the model: no console device is made, no
    // line is sent, and getSV hands out handles that never get a value.
    ModelMailBox(const std::string& host, uint32_t port);
    ModelMailBox(const ModelMailBox&) = delete;
    ModelMailBox& operator=(const ModelMailBox&) = delete;
    // Stops the console client first; call without the state mutex held.
    virtual ~ModelMailBox();

    // Connects to the model, waiting without limit until the connection is
    // up, then subscribes to the two configuration state variables. Main
    // thread, without the state mutex. With port 0 it does nothing.
    void startup();

    void addListener(IListener* listener) override;
    void removeListener(IListener* listener) override;
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath& path, bool polled, OV2::PyxDataType type) override;
    // The console device is connected (never without the model).
    bool LinkUp() override;

    void initSubscriptions();
    void configSVChange(Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE aspect);
    void loadedConfigSVChange(Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE aspect);

    // The console client, for its trace and timings.
    Junctra::ControllerManager& getControllerManager() { return m_manager; }

private:
    Junctra::NetPath wizardPath(const char* sv) const;
    Junctra::NetPath nodePath() const;
    std::vector<IListener*> listenersCopy();

    Junctra::ControllerManager m_manager;
    OV2::PyxString m_host;
    bool m_withoutModel;
    std::shared_ptr<Junctra::GuiSV> m_configSV;
    std::shared_ptr<Junctra::GuiSV> m_loadedConfigSV;
    Junctra::GuiSVHandler m_configCallback;
    Junctra::GuiSVHandler m_loadedConfigCallback;
    std::vector<IListener*> m_listeners;
    int32_t m_started = 0;
};

#endif
