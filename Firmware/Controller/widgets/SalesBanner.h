#ifndef CONTROLLER_SALESBANNER_H
#define CONTROLLER_SALESBANNER_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "widgets/BannerClock.h"
#include "widgets/BannerScene.h"

class DisplayUI;
class window;

// The idle attract show: after a minute without use it takes the screen and
// cycles through its scenes, one every 10 seconds, each with a key LED
// blinking and a sweep of the level meters, until Interrupt ends it.
//
// Threads: the banner's own thread waits, calls the callback (which only asks
// the owner's display thread for a redraw), drives the LEDs and meters
// through the DisplayUI and advances the scene. It takes neither the main
// mode's display mutex nor the state mutex, so the key and settings handlers
// that hold them may stop and join it. Enable and Interrupt come from those
// handlers, one at a time; Draw comes from the display thread.
class SalesBanner {
public:
    static constexpr std::chrono::seconds kIdleWait{60};
    static constexpr std::chrono::seconds kSceneTime{10};
    static constexpr std::chrono::milliseconds kSweepStep{10};
    static constexpr std::chrono::milliseconds kSweepTop{50};

    // Without a clock the banner uses the steady clock.
    SalesBanner(window* w, std::function<void()> callback, DisplayUI* display,
                std::shared_ptr<BannerClock> clock = nullptr);
    SalesBanner(SalesBanner const&) = delete;
    SalesBanner& operator=(SalesBanner const&) = delete;
    // Stops and joins the thread; the scenes go with the banner.
    ~SalesBanner();

    // Takes ownership of a scene made with new; the first scene is current.
    void AddScene(BannerScene* scene);
    // Starts (the idle wait skipped once with startNow) or stops the thread;
    // nothing when already in the state asked for. Called from the banner
    // thread itself it fails as a thread joining itself does.
    void Enable(bool enable, bool startNow = false);
    // While enabled: ends the show or the idle wait and starts the idle wait
    // again, from the first scene when asked.
    void Interrupt(bool restartFromFirst);
    bool Running() const { return m_enabled.load() && m_showing.load(); }
    // While showing: draws the current scene.
    void Draw();
    // One sweep of the eight level meters up and down.
    void FlashMeters();

    window* GetWindow() const { return m_window; }
    DisplayUI* GetDisplay() const { return m_display; }
    std::size_t CurrentScene();
    std::size_t SceneCount() const { return m_scenes.size(); }

    static void TimerCallback(SalesBanner* self);
    void TimerFunction();

private:
    // Thrown by a wait when the thread is asked to end.
    struct Interrupted {};

    // Waits until the time; throws Interrupted when asked to end first.
    void SleepUntil(BannerClock::TimePoint deadline);
    void SleepFor(std::chrono::milliseconds duration) { SleepUntil(m_clock->Now() + duration); }
    void RunShow();
    void EndShow();
    void CallCallback();

    std::vector<std::shared_ptr<BannerScene>> m_scenes;
    std::size_t m_currentScene = 0;
    std::function<void()> m_callback;
    std::mutex m_bannerMutex; // the current scene
    window* m_window;
    DisplayUI* m_display;
    std::shared_ptr<BannerClock> m_clock;
    std::atomic<bool> m_showing{false};
    std::atomic<bool> m_enabled{false};
    bool m_startNow = false;
    std::vector<bool> m_savedLeds;

    std::mutex m_wakeMutex; // the stop request
    std::condition_variable m_wake;
    bool m_stopRequested = false;
    std::thread m_thread;
};

#endif
