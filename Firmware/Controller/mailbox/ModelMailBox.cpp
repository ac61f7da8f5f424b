/*
 * Turns the model's configuration reports into listener calls. After startup has waited for the
 * connection, a ConfigString report leads to onReconfigStart, and a LoadedConfigString report is
 * parsed and leads to onReconfigDone. The listener list and both subscription handles are guarded
 * by the state mutex, which the manager is also built on. Port 0 in the constructor decides once
 * that there is no model, and startup and getSV branch on that.
 */
#include "mailbox/ModelMailBox.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <thread>

#include "mailbox/LoadedConfiguration.h"
#include "modes/StateMutex.h"
#include "net/UnconnectedGuiSV.h"

using Junctra::GuiSV;
using Junctra::NetPath;

namespace {

// Every value report calls the callbacks, changed or not.
constexpr unsigned kReportAlways = Junctra::GUISV_REPORT_ALWAYS;
constexpr unsigned kPolled = Junctra::GUISV_POLLED | Junctra::GUISV_READ_ON_SUBSCRIBE | Junctra::GUISV_REPORT_ALWAYS;

} // namespace

ModelMailBox::ModelMailBox(const std::string& host, uint32_t port)
    : m_manager(&getStateMutex()), m_host(host), m_withoutModel(port == 0)
{
}

ModelMailBox::~ModelMailBox()
{
    // Stopping comes before locking because the input thread's callbacks need this mutex; holding
    // it here could leave the stop and a running callback waiting for each other.
    m_manager.stop();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    m_listeners.clear();
    m_configCallback = nullptr;
    m_loadedConfigCallback = nullptr;
    m_configSV.reset();
    m_loadedConfigSV.reset();
}

NetPath ModelMailBox::wizardPath(const char* sv) const
{
    NetPath path(NetPath::NP_CONSOLE);
    path.setNode(m_host).setVD("Node").addObject("Wizard").setSV(sv);
    return path;
}

NetPath ModelMailBox::nodePath() const
{
    NetPath node(NetPath::NP_CONSOLE);
    node.setNode(m_host);
    return node;
}

void ModelMailBox::startup()
{
    if (m_withoutModel)
        return;
    const NetPath node = nodePath();
    m_manager.connectDevice(node);
    // The lock is taken only after this wait, so the state mutex stays free for the input thread
    // while startup sleeps.
    while (!m_manager.isConnected(node))
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + kConnectPoll);

    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    m_configSV = m_manager.getSV(wizardPath("ConfigString"), kReportAlways, OV2::PyxStringType);
    // The handler is filled before its address is registered. The handle is given a pointer to the
    // member, so the member must outlive the subscription.
    m_configCallback = [this](GuiSV& sv, Junctra::SV_ASPECT_TYPE aspect) { configSVChange(sv, aspect); };
    m_configSV->addCallback(&m_configCallback, Junctra::SV_ASPECT_TEXT);
    m_loadedConfigSV = m_manager.getSV(wizardPath("LoadedConfigString"), kReportAlways, OV2::PyxStringType);
    m_loadedConfigCallback = [this](GuiSV& sv, Junctra::SV_ASPECT_TYPE aspect) { loadedConfigSVChange(sv, aspect); };
    m_loadedConfigSV->addCallback(&m_loadedConfigCallback, Junctra::SV_ASPECT_TEXT);
}

void ModelMailBox::addListener(IListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Duplicates are kept: a listener added twice is called twice per report, and one
    // removeListener takes out both entries.
    m_listeners.push_back(listener);
    // The first listener starts the manager; m_started is not set back when listeners leave, so a
    // later one does not start it again from here.
    if (m_started == 0) {
        m_manager.start("127.0.0.1");
        m_started = 1;
    }
}

void ModelMailBox::removeListener(IListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

std::shared_ptr<GuiSV> ModelMailBox::getSV(const NetPath& path, bool polled, OV2::PyxDataType type)
{
    // The caller's path is copied and its node replaced by m_host, so a path naming another node
    // still leads to the model.
    NetPath onModel(path);
    onModel.setNode(m_host);
    const unsigned flags = polled ? kPolled : 0u;
    if (m_withoutModel) {
        auto sv = std::make_shared<Junctra::UnconnectedGuiSV>(onModel, flags);
        if (type != Junctra::NO_PYX_DATA_TYPE)
            sv->setRawDataType(type);
        return sv;
    }
    return m_manager.getSV(onModel, flags, type);
}

// Without the model no console device is made, and none is connected.
bool ModelMailBox::LinkUp() { return m_manager.isConnected(nodePath()); }

void ModelMailBox::initSubscriptions() { m_manager.start("127.0.0.1"); }

std::vector<IModelDriver::IListener*> ModelMailBox::listenersCopy()
{
    // A listener may add or remove listeners while it is called.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    return m_listeners;
}

void ModelMailBox::configSVChange(GuiSV& sv, Junctra::SV_ASPECT_TYPE)
{
    if (!sv.isCurrentValueValid(Junctra::SV_ASPECT_TEXT))
        return;
    for (IListener* listener : listenersCopy())
        listener->onReconfigStart();
}

void ModelMailBox::loadedConfigSVChange(GuiSV& sv, Junctra::SV_ASPECT_TYPE)
{
    if (!sv.isCurrentValueValid(Junctra::SV_ASPECT_TEXT))
        return;
    const OV2::PyxString text = sv.getCurrentValue(Junctra::SV_ASPECT_TEXT).toString();
    std::cout << "Config changed : " << text << std::endl;
    const LoadedConfiguration loaded = readLoadedConfiguration(text, std::cout);
    // The loop runs over a copy, so a listener removed by an earlier one is still called in this
    // round and must stay alive until it ends.
    for (IListener* listener : listenersCopy())
        listener->onReconfigDone(loaded.stereoMixer, loaded.stereoGeq, loaded.crossoverType, true);
}
