#ifndef CONTROLLER_MENUS_SYSTEMINFOMENU_H
#define CONTROLLER_MENUS_SYSTEMINFOMENU_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "menus/framework/Editor.h"
#include "window/window.h"

// The information page of the utility menu: the controller's software
// version, the front panel's firmware version, the unit's IP address and its
// MAC address. While the page is on top a timer thread rebuilds the IP line
// once a period, so plugging or unplugging the network shows at once; the
// thread takes neither the display nor the state mutex (closing the page
// joins it while the key thread holds both): it hands the line over under a
// leaf lock of its own and only marks the main mode's display dirty.
class SystemInfoMenu : public Editor {
public:
    SystemInfoMenu(IEditorHost* host, std::string title);
    ~SystemInfoMenu() override;

    eEditorRc BackKeyPressed() override { return eEditorRcClose; }
    eEditorRc SelectKeyPressed() override { return eEditorRcClose; }
    eEditorRc MenuKeyPressed() override { return eEditorRcClose; }
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    // The host ignores an encoder result: turning changes nothing.
    int MainEncoder(int, unsigned long) override { return 1; }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;
    void ActivateEditor() override;
    void DeactivateEditor() override;

    // The refresh loop and the thread's entry.
    void TimerFunction();
    static void TimerCallback(SystemInfoMenu* page);

    // The time between two refreshes of the IP line (one second on the unit).
    static void SetRefreshPeriod(std::chrono::milliseconds period);
    static std::chrono::milliseconds RefreshPeriod();

    window& Window() { return m_window; }

private:
    // "IP: " and the address, or "IP: Disconnected".
    static std::string BuildIpLine();

    std::shared_ptr<std::thread> m_timer;
    std::string m_title;
    window m_window;
    std::string m_versionLine;
    std::string m_frontPanelLine;
    std::string m_ipLine;
    std::string m_macLine;

    // Leaf lock of the IP line's hand-over.
    std::mutex m_lineMutex;
    // The timer's stop request and its wake-up.
    std::mutex m_timerMutex;
    std::condition_variable m_timerWake;
    bool m_stopTimer = false;
};

#endif
