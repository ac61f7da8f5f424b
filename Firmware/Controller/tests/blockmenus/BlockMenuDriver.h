#ifndef CONTROLLER_TESTS_BLOCKMENUS_BLOCKMENUDRIVER_H
#define CONTROLLER_TESTS_BLOCKMENUS_BLOCKMENUDRIVER_H

#include <any>
#include <atomic>
#include <mutex>

#include "lcd/LcdDisplay.h"
#include "menus/blocks/RTAMenuParams.h"
#include "menus/framework/IEditor.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdSingletonRig.h"

namespace BlockMenuTest {

// Stands for the main mode's change handlers of the block states: each
// report is stored into its record as the model sent it, and the page is
// marked for redraw.
class RecordStoringHandler : public CModeEventHandler {
public:
    bool OnRtaRateChange(unsigned int v) override { return Store(RtaRate.value, static_cast<eRate>(v)); }
    bool OnRtaGainChange(float v) override { return Store(RtaGain.value, v); }
    bool OnRtaGeneratorChange(unsigned int v) override
    {
        return Store(RtaSignalGenerator.value, static_cast<eSignalGenerator>(v));
    }
    bool OnRtaAmplitudeChange(float v) override { return Store(RtaSignalAmplitude.value, v); }
    // The type changes the menus' pages follow: passed on to the menu's host
    // as its event (1 compressor type, 0 PEQ band type) with the int 0.
    bool OnCompressorTypeChange(unsigned int) override { return PassEvent(1); }
    bool OnPeqTypeChange(unsigned int, unsigned int, unsigned int) override { return PassEvent(0); }

    std::atomic<int> reports{0};
    std::atomic<bool> redraw{false};
    // The host the type events go to (the compressor's or the PEQ's).
    IEditor::IEditorHost* eventHost = nullptr;

private:
    bool PassEvent(unsigned int id)
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        if (eventHost != nullptr)
            eventHost->OnEvent(id, std::any(0));
        redraw = true;
        return true;
    }
    template <class T>
    bool Store(T& field, T v)
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        field = v;
        ++reports;
        redraw = true;
        return true;
    }
};

// Calls a block menu's host as the block's state hooks of the main mode
// do, each step under the state mutex: initialize once at the first
// configuration-done and reconfig at every one, entry and exit, the keys
// (BACK, SELECT, the block key's release and hold), the encoder in panel
// ticks, and the redraw (the mode clears the screen, the host draws, the
// frame goes to the LCD).
template <class Host>
class BlockMenuDriver {
public:
    BlockMenuDriver(Host& menuHost, IModeEventHandler& modeHandler) : host(menuHost), handler(modeHandler)
    {
        ControllerTest::LcdSingletonRig::Get();
    }

    void ConfigurationDone()
    {
        Guard guard(getStateMutex());
        if (!initialized) {
            host.initialize(&handler);
            initialized = true;
        }
        host.reconfig(&handler);
    }
    void Enter()
    {
        Guard guard(getStateMutex());
        host.OnEntry();
    }
    void Exit()
    {
        Guard guard(getStateMutex());
        host.OnExit();
    }
    int Back() { return Step([this] { return host.OnBackKeyPressed(); }); }
    int Select() { return Step([this] { return host.OnSelectKeyPressed(); }); }
    int BlockKeyReleased() { return Step([this] { return host.OnMenuKeyPressed(); }); }
    int BlockKeyHeld() { return Step([this] { return host.OnMenuKeyHeld(); }); }
    int Encoder(int steps, unsigned long ticks)
    {
        return Step([&] { return host.OnMainEncoder(steps, ticks); });
    }
    ControllerTest::LcdFrame Draw()
    {
        Guard guard(getStateMutex());
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        host.OnDraw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        return ControllerTest::LcdSingletonRig::Get().LastFrame();
    }

private:
    using Guard = std::lock_guard<std::recursive_mutex>;
    template <class F>
    int Step(F&& f)
    {
        Guard guard(getStateMutex());
        return f();
    }

    Host& host;
    IModeEventHandler& handler;
    bool initialized = false;
};

} // namespace BlockMenuTest

#endif
