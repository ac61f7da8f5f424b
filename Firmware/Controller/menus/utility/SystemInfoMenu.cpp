#include "menus/utility/SystemInfoMenu.h"

#include <atomic>
#include <cstdio>
#include <exception>

#include "board/NetworkIdentity.h"
#include "fonts/Fonts.h"
#include "frontpanel/FrontPanel.h"
#include "lcd/LcdDisplay.h"
#include "modes/MainMode.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "threads/ThreadName.h"

namespace {

// The controller's software version as the page shows it.
constexpr const char* kControllerSoftwareVersion = "1.2.0.1";

std::atomic<long long> refreshPeriodMs{1000};

void reportTimerFailure(std::string const& what)
{
    OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "System information timer: " + what + "\n");
}

} // namespace

SystemInfoMenu::SystemInfoMenu(IEditorHost* editorHost, std::string title)
    : Editor(editorHost), m_title(std::move(title)),
      m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false)
{
    char line[40];
    std::snprintf(line, sizeof line, "Version: %s", kControllerSoftwareVersion);
    m_versionLine = line;
    std::snprintf(line, sizeof line, "Front Panel Version: %d",
                  static_cast<int>(FrontPanel::getFrontPanelInstance().firmwareVersion()));
    m_frontPanelLine = line;
    m_ipLine = BuildIpLine();
    unsigned char mac[6] = {};
    if (ethernet_macaddr(mac)) {
        std::snprintf(line, sizeof line, "MAC: %02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                      mac[4], mac[5]);
        m_macLine = line;
    }
}

SystemInfoMenu::~SystemInfoMenu()
{
    // The host deactivates a page before it deletes it; a page deleted
    // without that must not leave its thread running on a dead object.
    DeactivateEditor();
}

std::string SystemInfoMenu::BuildIpLine()
{
    char address[32] = {};
    if (!ethernet_ipaddr(address))
        return "IP: Disconnected";
    return std::string("IP: ") + address;
}

void SystemInfoMenu::SetRefreshPeriod(std::chrono::milliseconds period) { refreshPeriodMs.store(period.count()); }

std::chrono::milliseconds SystemInfoMenu::RefreshPeriod() { return std::chrono::milliseconds(refreshPeriodMs.load()); }

void SystemInfoMenu::ActivateEditor()
{
    {
        std::lock_guard<std::mutex> guard(m_timerMutex);
        m_stopTimer = false;
    }
    m_timer = std::make_shared<std::thread>(&SystemInfoMenu::TimerCallback, this);
}

void SystemInfoMenu::DeactivateEditor()
{
    if (!m_timer)
        return;
    {
        std::lock_guard<std::mutex> guard(m_timerMutex);
        m_stopTimer = true;
    }
    m_timerWake.notify_all();
    if (m_timer->joinable())
        m_timer->join();
    m_timer.reset();
}

void SystemInfoMenu::TimerCallback(SystemInfoMenu* page) { page->TimerFunction(); }

void SystemInfoMenu::TimerFunction()
{
    Platform::nameThread("system-info");
    for (;;) {
        try {
            {
                // An absolute deadline on the system clock, as the unit sleeps;
                // a stop request wakes the sleep at once.
                const auto deadline = std::chrono::system_clock::now() + RefreshPeriod();
                std::unique_lock<std::mutex> lock(m_timerMutex);
                if (m_timerWake.wait_until(lock, deadline, [this] { return m_stopTimer; }))
                    return;
            }
            std::string line = BuildIpLine();
            {
                std::lock_guard<std::mutex> guard(m_lineMutex);
                m_ipLine.swap(line);
            }
            if (MainMode* mode = getMainMode())
                mode->SetDisplayDirty();
        } catch (std::exception const& error) {
            reportTimerFailure(error.what());
        } catch (...) {
            reportTimerFailure("unknown error");
        }
    }
}

void SystemInfoMenu::Draw()
{
    std::string ipLine;
    {
        std::lock_guard<std::mutex> guard(m_lineMutex);
        ipLine = m_ipLine;
    }
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font7x13Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(0, 0, m_title.c_str(), window::JUSTIFY_LEFT);
    unsigned width = 0;
    unsigned titleHeight = 0;
    m_window.MeasureString(width, titleHeight, m_title.c_str());
    m_window.SetFont(Font5x8Font);
    m_window.PutString(0, titleHeight + 4, m_versionLine.c_str(), window::JUSTIFY_LEFT);
    unsigned lineHeight = 0;
    m_window.MeasureString(width, lineHeight, m_versionLine.c_str());
    m_window.PutString(0, titleHeight + lineHeight + 6, m_frontPanelLine.c_str(), window::JUSTIFY_LEFT);
    m_window.PutString(0, titleHeight + 2 * lineHeight + 10, ipLine.c_str(), window::JUSTIFY_LEFT);
    m_window.PutString(0, titleHeight + 3 * lineHeight + 12, m_macLine.c_str(), window::JUSTIFY_LEFT);
    m_window.Invalidate();
}
