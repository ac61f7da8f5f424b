#include "ui/DisplayUI.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "frontpanel/IFrontPanelDriver.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "viewserver/IViewOutbox.h"
#include "threads/ThreadName.h"

namespace {

bool validLed(int led) { return led >= 0 && led < kNumberOfLeds; }

} // namespace

DisplayUI::DisplayUI() : m_viewOutbox(getViewOutbox()), m_frontPanel(getFrontPanelDriver())
{
    m_blinkThread = std::thread(&DisplayUI::TimerCallback, this);
}

DisplayUI::~DisplayUI()
{
    m_running.store(0);
    interruptBlinkThread();
    if (m_blinkThread.joinable())
        m_blinkThread.join();
}

void DisplayUI::switchLed(LED_ID led, LED_STATE state)
{
    const int index = static_cast<int>(led);
    std::lock_guard<std::mutex> guard(m_ledMutex);
    if (index >= 0) {
        if (static_cast<std::size_t>(index) >= m_ledState.size())
            m_ledState.resize(static_cast<std::size_t>(index) + 1, false);
        m_ledState[static_cast<std::size_t>(index)] = state == LED_ON;
    }
    if (m_viewOutbox != nullptr)
        m_viewOutbox->setLED(led, state);
    if (m_frontPanel)
        m_frontPanel->ledOnOff(led, state);
}

void DisplayUI::flushPanel()
{
    if (m_frontPanel)
        m_frontPanel->flush();
}

void DisplayUI::ledOnOff(LED_ID led, LED_STATE state, bool flush)
{
    switchLed(led, state);
    if (flush)
        flushPanel();
}

void DisplayUI::allLedsOff(bool flush)
{
    AllBlinkStop();
    {
        std::lock_guard<std::mutex> guard(m_ledMutex);
        m_ledState.clear();
        if (m_viewOutbox != nullptr)
            m_viewOutbox->blankAllLED();
        if (m_frontPanel)
            m_frontPanel->allLedsOff();
    }
    if (flush)
        flushPanel();
}

void DisplayUI::ledBlinkOnOff(LED_ID led, LED_STATE state, bool)
{
    if (state == LED_ON)
        BlinkStart(led);
    else
        BlinkStop(led);
}

void DisplayUI::dualLedOnOff(DLED_ID led, DLED_STATE state, bool flush)
{
    {
        std::lock_guard<std::mutex> guard(m_ledMutex);
        if (m_viewOutbox != nullptr)
            m_viewOutbox->setDualLED(led, state);
        if (m_frontPanel)
            m_frontPanel->dualLedOnOff(led, state);
    }
    if (flush)
        flushPanel();
}

void DisplayUI::allDualLedsOff(bool flush)
{
    {
        std::lock_guard<std::mutex> guard(m_ledMutex);
        if (m_viewOutbox != nullptr)
            m_viewOutbox->blankAllDualLED();
        if (m_frontPanel)
            m_frontPanel->allDualLedsOff();
    }
    if (flush)
        flushPanel();
}

void DisplayUI::setMeter(METER_ID meter, METER_STATE state, bool flush)
{
    {
        std::lock_guard<std::mutex> guard(m_ledMutex);
        if (m_viewOutbox != nullptr)
            m_viewOutbox->setMeterLED(meter, state);
        if (m_frontPanel)
            m_frontPanel->setMeter(meter, state);
    }
    if (flush)
        flushPanel();
}

void DisplayUI::flush() { flushPanel(); }

std::vector<bool> DisplayUI::getLedState()
{
    std::lock_guard<std::mutex> guard(m_ledMutex);
    return m_ledState;
}

void DisplayUI::setLedState(const std::vector<bool>& bits)
{
    AllBlinkStop();
    {
        std::lock_guard<std::mutex> guard(m_ledMutex);
        m_ledState.clear();
        if (m_viewOutbox != nullptr)
            m_viewOutbox->blankAllLED();
        if (m_frontPanel)
            m_frontPanel->allLedsOff();
    }
    for (std::size_t led = 0; led < bits.size(); ++led)
        if (bits[led])
            switchLed(static_cast<LED_ID>(led), LED_ON);
    flushPanel();
}

void DisplayUI::setBlinkRepeatHoldTime(unsigned onMs, unsigned periodMs, bool)
{
    m_blinkOnMs.store(onMs);
    m_blinkPeriodMs.store(std::max({periodMs, kMinimumBlinkPeriodMs, onMs}));
}

void DisplayUI::BlinkStart(int led)
{
    if (!validLed(led))
        return;
    bool started = false;
    {
        std::lock_guard<std::mutex> guard(m_blinkMutex);
        if (m_blinkFlags[static_cast<std::size_t>(led)] == 0) {
            m_blinkFlags[static_cast<std::size_t>(led)] = 1;
            ++m_blinkCount;
            started = true;
        }
    }
    if (started)
        m_blinkCondition.notify_all();
}

void DisplayUI::BlinkStop(int led)
{
    if (!validLed(led))
        return;
    std::lock_guard<std::mutex> guard(m_blinkMutex);
    if (m_blinkFlags[static_cast<std::size_t>(led)] != 0) {
        m_blinkFlags[static_cast<std::size_t>(led)] = 0;
        --m_blinkCount;
    }
}

void DisplayUI::AllBlinkStop()
{
    std::unique_lock<std::mutex> lock(m_blinkMutex);
    for (int32_t& flag : m_blinkFlags) {
        if (flag != 0) {
            flag = 0;
            --m_blinkCount;
        }
    }
    m_interrupted = true;
    m_blinkCondition.notify_all();
    m_blinkCondition.wait(lock, [this] { return m_idle == 1; });
}

void DisplayUI::interruptBlinkThread()
{
    {
        std::lock_guard<std::mutex> guard(m_blinkMutex);
        m_interrupted = true;
    }
    m_blinkCondition.notify_all();
}

std::vector<int> DisplayUI::blinkingLeds()
{
    std::lock_guard<std::mutex> guard(m_blinkMutex);
    std::vector<int> leds;
    for (int led = 0; led < kNumberOfLeds; ++led)
        if (m_blinkFlags[static_cast<std::size_t>(led)] != 0)
            leds.push_back(led);
    return leds;
}

bool DisplayUI::sleepInterruptibly(unsigned milliseconds)
{
    std::unique_lock<std::mutex> lock(m_blinkMutex);
    if (!m_blinkCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_interrupted; }))
        return false;
    m_interrupted = false;
    return true;
}

void DisplayUI::TimerCallback(DisplayUI* self) { self->TimerFunction(); }

void DisplayUI::blinkCycle()
{
    for (const LED_STATE phase : {LED_ON, LED_OFF}) {
        for (const int led : blinkingLeds())
            switchLed(static_cast<LED_ID>(led), phase);
        flushPanel();
        const unsigned onMs = m_blinkOnMs.load();
        const unsigned periodMs = m_blinkPeriodMs.load();
        const unsigned pause = phase == LED_ON ? onMs : periodMs - std::min(periodMs, onMs);
        if (sleepInterruptibly(pause)) {
            // Interrupted: what still blinks goes off at once.
            for (const int led : blinkingLeds())
                switchLed(static_cast<LED_ID>(led), LED_OFF);
            flushPanel();
            return;
        }
    }
}

void DisplayUI::TimerFunction()
{
    Platform::nameThread("led-blink");
    while (m_running.load() == 1) {
        {
            std::unique_lock<std::mutex> lock(m_blinkMutex);
            if (m_blinkCount == 0) {
                m_idle = 1;
                m_blinkCondition.notify_all();
                // An interruption while idle finds nothing to switch off.
                m_blinkCondition.wait(lock, [this] { return m_blinkCount != 0 || m_interrupted; });
                if (m_interrupted) {
                    m_interrupted = false;
                    continue;
                }
            }
            m_idle = 0;
        }
        try {
            blinkCycle();
        } catch (const std::exception& error) {
            // The blinking goes on; the failed phase is lost.
            OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                          std::string("LED blinking: ") + error.what());
        }
    }
    std::lock_guard<std::mutex> guard(m_blinkMutex);
    m_idle = 1;
    m_blinkCondition.notify_all();
}
