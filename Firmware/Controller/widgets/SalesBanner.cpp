/*
 * Runs a timed show on a thread of its own: an idle wait, then a loop of callback, meter sweep and
 * scene change until a stop is asked for. Enable starts the thread and joins it. The stop request
 * travels through m_stopRequested under m_wakeMutex; the thread's waits go through SleepUntil,
 * which throws Interrupted to unwind the show. EndShow then hands back the screen and the LEDs.
 */
#include "widgets/SalesBanner.h"

#include <exception>
#include <string>
#include <system_error>

#include "objects/ObjectOutput.h"
#include "ui/DisplayUI.h"
#include "threads/ThreadName.h"

namespace {

void ReportBannerError(char const* what)
{
    OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, std::string("Sales banner: ") + what);
}

// The banner whose show runs on this thread, if any: it cannot join itself.
// Known from the thread's first step, unlike the std::thread object, which
// the starting thread may still be writing.
thread_local SalesBanner const* t_bannerOfThisThread = nullptr;

} // namespace

// Before C++17 these members need a definition outside the class, because the chrono operators
// take them by reference.
constexpr std::chrono::seconds SalesBanner::kIdleWait;
constexpr std::chrono::seconds SalesBanner::kSceneTime;
constexpr std::chrono::milliseconds SalesBanner::kSweepStep;
constexpr std::chrono::milliseconds SalesBanner::kSweepTop;

SalesBanner::SalesBanner(window* w, std::function<void()> callback, DisplayUI* display,
                         std::shared_ptr<BannerClock> clock)
    : m_callback(std::move(callback)), m_window(w), m_display(display), m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = std::make_shared<BannerClock>();
    }
}

SalesBanner::~SalesBanner()
{
    try {
        Enable(false);
    } catch (std::exception const& error) {
        ReportBannerError(error.what());
    }
}

void SalesBanner::AddScene(BannerScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_bannerMutex);
    // A new shared_ptr takes over the raw pointer, so the same scene must not be added twice: two
    // separate owners would both delete it.
    m_scenes.emplace_back(scene);
    m_currentScene = 0;
}

std::size_t SalesBanner::CurrentScene()
{
    std::lock_guard<std::mutex> guard(m_bannerMutex);
    return m_currentScene;
}

void SalesBanner::Enable(bool enable, bool startNow)
{
    if (m_enabled.load() == enable) {
        return;
    }
    if (enable) {
        m_startNow = startNow;
        {
            std::lock_guard<std::mutex> guard(m_wakeMutex);
            // A request left from the last stop would make the new thread's first wait throw at
            // once. This and m_startNow are set before the thread exists, so it starts with both
            // in place.
            m_stopRequested = false;
        }
        // Enabled before the thread starts, so a show that at once asks to
        // stop finds the banner running.
        m_enabled.store(true);
        try {
            m_thread = std::thread(&SalesBanner::TimerCallback, this);
        } catch (...) {
            // Rolled back so that a later Enable(true) is not taken for a repeat and ignored.
            m_enabled.store(false);
            throw;
        }
        return;
    }
    // Tested before the stop is requested, so a refused call leaves the show running.
    if (t_bannerOfThisThread == this) {
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "the sales banner's thread cannot stop itself");
    }
    {
        std::lock_guard<std::mutex> guard(m_wakeMutex);
        // Set under the mutex so the waiting thread cannot miss the wake-up between testing the
        // flag and going to sleep.
        m_stopRequested = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        // Returns only after EndShow has finished. The caller must not hold m_bannerMutex here,
        // since the show takes it to change scenes.
        m_thread.join();
    }
    m_enabled.store(false);
}

void SalesBanner::Interrupt(bool restartFromFirst)
{
    if (!m_enabled.load()) {
        return;
    }
    // m_enabled stays true when a show ends on an error, so this also joins such a finished thread
    // and lets a new one start.
    Enable(false);
    if (restartFromFirst) {
        std::lock_guard<std::mutex> guard(m_bannerMutex);
        m_currentScene = 0;
    }
    Enable(true, false);
}

void SalesBanner::Draw()
{
    if (!m_showing.load()) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_bannerMutex);
    if (m_currentScene < m_scenes.size()) {
        // Runs under m_bannerMutex, which is not recursive, so a scene's Draw must not call
        // AddScene or CurrentScene on this banner.
        m_scenes[m_currentScene]->Draw();
    }
}

void SalesBanner::SleepUntil(BannerClock::TimePoint deadline)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_clock->WaitUntil(lock, m_wake, deadline, [this] { return m_stopRequested; });
    // Checked after the wait whatever ended it, so a stop wins even when the deadline has already
    // passed.
    if (m_stopRequested) {
        throw Interrupted{};
    }
}

// Lasts about 190 ms: seven steps of 10 ms up, 50 ms at the top and seven steps of 10 ms down. A
// stop can cut it short at any of these pauses.
void SalesBanner::FlashMeters()
{
    if (m_display == nullptr) {
        return;
    }
    for (int meter = 0; meter < 7; ++meter) {
        m_display->setMeter(static_cast<METER_ID>(meter), METER_6, true);
        SleepFor(kSweepStep);
    }
    m_display->setMeter(static_cast<METER_ID>(7), METER_6, true);
    SleepFor(kSweepTop);
    for (int meter = 7; meter > 0; --meter) {
        m_display->setMeter(static_cast<METER_ID>(meter), METER_OFF, true);
        SleepFor(kSweepStep);
    }
    m_display->setMeter(static_cast<METER_ID>(0), METER_OFF, true);
}

void SalesBanner::TimerCallback(SalesBanner* self)
{
    Platform::nameThread("sales-banner");
    t_bannerOfThisThread = self;
    self->TimerFunction();
}

void SalesBanner::CallCallback()
{
    if (m_callback) {
        m_callback();
    }
}

void SalesBanner::TimerFunction()
{
    try {
        // A wait of zero still goes through SleepFor, so a stop requested early is noticed before
        // anything is shown.
        SleepFor(m_startNow ? std::chrono::milliseconds(0) : std::chrono::milliseconds(kIdleWait));
    } catch (Interrupted const&) {
        // Interrupted while idle: nothing was shown, no LED changed.
        return;
    } catch (std::exception const& error) {
        ReportBannerError(error.what());
        return;
    }
    RunShow();
    EndShow();
}

void SalesBanner::RunShow()
{
    try {
        m_savedLeds = m_display != nullptr ? m_display->getLedState() : std::vector<bool>();
        m_showing.store(true);
        for (;;) {
            CallCallback();
            FlashMeters();
            SleepUntil(m_clock->Now() + kSceneTime);
            // The lock lasts only to the end of this pass, so it is not held during the callback,
            // the sweep or the wait. With three scenes the index runs 0, 1, 2, 0.
            std::lock_guard<std::mutex> guard(m_bannerMutex);
            if (!m_scenes.empty()) {
                m_currentScene = (m_currentScene + 1) % m_scenes.size();
            }
        }
    } catch (Interrupted const&) {
        // The normal end of a show.
    } catch (std::exception const& error) {
        ReportBannerError(error.what());
    } catch (...) {
        ReportBannerError("unknown error");
    }
}

void SalesBanner::EndShow()
{
    // Whatever ended the show, the owner gets its screen back and the panel
    // its LEDs.
    m_showing.store(false);
    try {
        CallCallback();
    } catch (std::exception const& error) {
        ReportBannerError(error.what());
    } catch (...) {
        ReportBannerError("unknown error");
    }
    // A separate try, so a callback that throws does not keep the LEDs from being restored.
    try {
        if (m_display != nullptr) {
            m_display->setLedState(m_savedLeds);
        }
    } catch (std::exception const& error) {
        ReportBannerError(error.what());
    } catch (...) {
        ReportBannerError("unknown error");
    }
}
