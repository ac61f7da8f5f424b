#ifndef CONTROLLER_TESTS_WIZARDMENUS_WIZARDPAGERIG_H
#define CONTROLLER_TESTS_WIZARDMENUS_WIZARDPAGERIG_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/framework/IEditor.h"
#include "menus/wizard/WizardTickSource.h"
#include "modes/StateMutex.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"
#include "window/window.h"

namespace WizardPageTest {

// The LCD frame after the page's draw, from a cleared screen, as the main
// mode's display cycle makes it (state mutex held, whole screen flushed).
inline ControllerTest::LcdFrame DrawnFrame(IEditor& page)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
    page.Draw();
    LcdDisplay& lcd = LcdDisplay::getInstance();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return ControllerTest::LcdSingletonRig::Get().LastFrame();
}

// Width and height of a text in a font, as the pages measure it.
struct TextSize {
    int width;
    int height;
};
inline TextSize Measure(std::string const& text, sFont const& font)
{
    window probe(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false);
    probe.SetFont(font);
    unsigned w = 0;
    unsigned h = 0;
    probe.MeasureString(w, h, text.c_str());
    return TextSize{static_cast<int>(w), static_cast<int>(h)};
}

// The first column of a text's glyphs when the window library draws it at
// x with the justification (found on a display of its own).
inline int PlacedX(std::string const& text, sFont const& font, unsigned x, window::eJustification justification)
{
    ControllerTest::ReferenceDisplay display;
    window w(display, rectangle(0, 0, 127, 63), false);
    w.foreground = 0;
    w.background = 1;
    w.Clear();
    w.SetFont(font);
    w.PutString(x, 0, text.c_str(), justification);
    const auto run = ControllerTest::LcdTextReader(display.Frame()).Find(text, font);
    return run ? run->x : -1;
}

// The rows of a font's text in an area of the frame, as text.
inline std::vector<std::string> TextRows(ControllerTest::LcdFrame const& frame, sFont const& font,
                                         rectangle const& area = rectangle(0, 0, 127, 63))
{
    std::vector<std::string> rows;
    for (auto const& row : ControllerTest::LcdTextReader(frame).Rows(font, area))
        rows.push_back(row.Text());
    return rows;
}

// The bounds of the dark (unlit) pixels of a frame area: the inverted
// prompt box on a lit page. Empty (left > right) when there are none.
inline rectangle DarkBounds(ControllerTest::LcdFrame const& frame, rectangle const& area)
{
    rectangle r(area.right + 1, area.bottom + 1, area.left - 1, area.top - 1);
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (!frame.Pixel(x, y)) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y);
            }
    return r;
}

// Ticks a test gives one by one: Tick lets one wait end.
class ManualTickSource : public WizardTickSource {
public:
    bool Wait() override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++waiting;
        woken.notify_all();
        woken.wait(lock, [this] { return interrupted || given > taken; });
        --waiting;
        if (interrupted)
            return false;
        ++taken;
        return true;
    }
    void Interrupt() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        interrupted = true;
        woken.notify_all();
    }
    void Restart() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        interrupted = false;
        given = taken;
    }
    void Tick(int n = 1)
    {
        std::lock_guard<std::mutex> lock(mutex);
        given += n;
        woken.notify_all();
    }
    // True once every tick given has been taken and a thread waits again.
    bool Idle()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return taken == given && waiting > 0;
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool interrupted = false;
    long given = 0;
    long taken = 0;
    int waiting = 0;
};

} // namespace WizardPageTest

#endif
