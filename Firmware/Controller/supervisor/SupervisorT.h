#ifndef CONTROLLER_SUPERVISORT_H
#define CONTROLLER_SUPERVISORT_H

#include <atomic>
#include <memory>
#include <mutex>

#include "frontpanel/IFrontPanelDriver.h"
#include "mailbox/IModelDriver.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "supervisor/ModeRouting.h"
#include "viewserver/IViewMailBox.h"

// The numbers of the operating modes.
enum UIModeId : int {
    UI_MODE_IDLE = 0,        // no mode yet: every event is dropped
    UI_MODE_TECH = 1,        // factory test
    UI_MODE_TECH_WIZARD = 2, // factory test chosen with WIZARD held; as 1
    UI_MODE_MAIN = 3,
    UI_MODE_LOCKOUT = 4,     // power-up lock-out
};

// The single entry point through which front-panel and remote-view keys and
// encoder turns, the model's reconfiguration notices and the home time-out
// reach the current operating mode, unchanged. It owns the modes by value,
// takes no lock but the state mutex for a loaded configuration, catches
// nothing: the modes take their own locks and the
// delivering threads report what a mode throws. The current mode is one
// atomic pointer, so an event during a mode change reaches the old mode or
// the new one (possibly before the new mode's Initialize has finished); a
// loaded configuration is the one event a new mode also gets when it came
// before (see changeMode).
//
// The mode classes are parameters so that the routing can be checked with
// recording modes; the program's Supervisor uses the real ones.
template <class Tech, class Main, class LockOut>
class SupervisorT : public IViewMailBox, public IModelDriver::IListener, public IFrontPanelDriver::IFrontPanelListener {
public:
    using UIModeId = ::UIModeId;

    // Builds the idle handler and the three modes in this order, then
    // registers with the model driver (which must exist, like the
    // front-panel driver, the view outbox and the home timer). The program
    // registers it with the front-panel driver.
    SupervisorT() : m_modelDriver(getModelDriver())
    {
        m_current.store(&m_idle);
        if (m_modelDriver)
            m_modelDriver->addListener(this);
    }
    SupervisorT(const SupervisorT&) = delete;
    SupervisorT& operator=(const SupervisorT&) = delete;
    // Unregisters, then the modes go in reverse order.
    ~SupervisorT() override
    {
        if (m_modelDriver)
            m_modelDriver->removeListener(this);
    }

    // Ends the current mode and starts the new one; the current handler is
    // switched before the new mode's Initialize runs. Called by the program's
    // main thread only.
    // The model reports its loaded configuration once when the controller
    // subscribes (and again only when another loads), which may be before
    // the mode that needs it is current: the last report that reached
    // another handler (the idle one, the lock-out mode) goes to the new mode
    // as the switch is made, so a main mode is never left without its chain.
    void changeMode(UIModeId id)
    {
        if (IModeEventHandler* ending = modeOf(m_modeId.load()))
            ending->CleanUp();
        IModeEventHandler* starting = modeOf(id);
        {
            // Reports come with the state mutex held: one that comes now
            // reaches the new mode, after the one passed on here.
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            m_current.store(starting != nullptr ? starting : &m_idle);
            if (starting != nullptr && m_loaded.reported && m_loaded.reachedBy != starting) {
                m_loaded.reachedBy = starting;
                starting->OnConfigurationChangeDone(m_loaded.stereoMixer, m_loaded.stereoGeq, m_loaded.crossoverType,
                                                    m_loaded.loaded);
            }
        }
        if (starting != nullptr)
            starting->Initialize();
        m_modeId.store(id);
    }

    void onHomeTimer() { m_current.load()->OnHomeTimer(); }

    void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long time) override
    {
        routeKeyToMode(*m_current.load(), key, state, time);
    }
    void FrontPanelOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long time) override
    {
        routeEncoderToMode(*m_current.load(), encoder, steps, time);
    }
    // A remote view's key carries time 0.
    void ViewOnKeyChange(KEY_ID key, KEY_STATE state) override { routeKeyToMode(*m_current.load(), key, state, 0); }
    void ViewOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long time) override
    {
        routeEncoderToMode(*m_current.load(), encoder, steps, time);
    }
    void onReconfigStart() override { m_current.load()->OnConfigurationChangeStart(); }
    void onReconfigDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        IModeEventHandler* const current = m_current.load();
        m_loaded = {true, stereoMixer, stereoGeq, crossoverType, loaded, current};
        current->OnConfigurationChangeDone(stereoMixer, stereoGeq, crossoverType, loaded);
    }

    UIModeId getModeId() const { return m_modeId.load(); }
    Tech& getTechModeInstance() { return m_tech; }
    Main& getMainModeInstance() { return m_main; }
    LockOut& getLockOutModeInstance() { return m_lockOut; }

private:
    // The mode of an id; null for the idle mode and any unknown id.
    IModeEventHandler* modeOf(UIModeId id)
    {
        switch (id) {
        case UI_MODE_TECH:
        case UI_MODE_TECH_WIZARD:
            return &m_tech;
        case UI_MODE_MAIN:
            return &m_main;
        case UI_MODE_LOCKOUT:
            return &m_lockOut;
        default:
            return nullptr;
        }
    }

    std::shared_ptr<IModelDriver> m_modelDriver;
    std::atomic<UIModeId> m_modeId{UI_MODE_IDLE};
    CModeEventHandler m_idle;
    Tech m_tech;
    Main m_main;
    LockOut m_lockOut;
    std::atomic<IModeEventHandler*> m_current{nullptr};
    // The model's last loaded configuration and the handler it reached
    // (guarded by the state mutex).
    struct LoadedReport {
        bool reported = false;
        bool stereoMixer = false;
        bool stereoGeq = false;
        int crossoverType = 0;
        bool loaded = false;
        IModeEventHandler* reachedBy = nullptr;
    };
    LoadedReport m_loaded;
};

#endif
