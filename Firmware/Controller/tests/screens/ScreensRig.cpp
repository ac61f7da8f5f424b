/*
 * Runs the controller's screens inside the test process against a running model program and checks
 * each screen as drawn. One shared rig publishes a mail box and a supervisor. Input goes to the
 * supervisor and then waits in Settle, so that the next shot is drawn from answered values. Both
 * ways of taking a shot end in Checked, which pairs the LCD frame with the layout findings of the
 * same drawing. The log turns findings into test failures, and the menu walk combines input, shots
 * and log recursively. Handles to state variables are used under the state mutex, drawing under
 * the display mutex.
 */
#include "tests/screens/ScreensRig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "lcd/LcdDisplay.h"
#include "mailbox/ModelMailBox.h"
#include "modes/StateMutex.h"
#include "raster/TextLayoutCheck.h"
#include "settings/HostSettings.h"
#include "supervisor/Supervisor.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/ModelSvPath.h"
#include "tests/support/PublishedFakes.h"

namespace ScreensTest {

namespace {

const rectangle kLcd(0, 0, 127, 63);

std::string FileName(std::string name)
{
    // The cast matters because isalnum is undefined for negative char values. Slashes are replaced
    // too, so a screen name can't add a folder to the path: "menu 3>" gives "menu_3_".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            c = '_';
    return name;
}

std::unique_ptr<ScreensRig>& TheRig()
{
    // The holder outlives Release, which only empties it; a later Get would build a new rig.
    static std::unique_ptr<ScreensRig> rig;
    return rig;
}

} // namespace

ScreensRig& ScreensRig::Get()
{
    // Kept for the test program: the modes' threads and the model's
    // connection run until Release.
    if (!TheRig())
        TheRig().reset(new ScreensRig());
    return *TheRig();
}

void ScreensRig::Release() { TheRig().reset(); }

ScreensRig::ScreensRig() : recorder(ControllerTest::LcdSingletonRig::Get().Display())
{
    model = std::make_unique<ControllerTest::ModelProgramRig>("screens");
    model->copyWholeFlashTree();
    model->useInThisProcess();
    // ADD_FAILURE records the failure but doesn't leave the constructor, so the rest of the rig is
    // still built.
    if (!model->start() || !model->waitUntilReady())
        ADD_FAILURE() << "the model program did not start:\n" << model->log();
    fakes = std::make_unique<ControllerTest::PublishedFakes>(
        ControllerTest::PublishedFakes::Parts{true, true, false, true});
    mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
    publishModelDriver(mailbox);
    // The mail box is already published when the supervisor is constructed, and it starts up only
    // after the supervisor is published as well.
    supervisor = std::make_unique<::Supervisor>();
    publishSupervisor(supervisor.get());
    mailbox->startup();
    recorder.Install();
    Enter(UI_MODE_MAIN);
}

ScreensRig::~ScreensRig()
{
    // Teardown runs against the order of construction: each published pointer is withdrawn before
    // the rig lets go of its object, and the model goes last because the mail box is connected to
    // it.
    supervisor->changeMode(UI_MODE_IDLE);
    recorder.Uninstall();
    publishSupervisor(nullptr);
    supervisor.reset();
    publishModelDriver(nullptr);
    mailbox.reset();
    fakes.reset();
    model.reset();
}

MainMode& ScreensRig::Mode() { return supervisor->getMainModeInstance(); }

std::string const& ScreensRig::FlashRoot() const { return model->flashRoot(); }

void ScreensRig::Enter(int mode)
{
    // The number is cast without a check, so callers must pass a value of UIModeId.
    supervisor->changeMode(static_cast<UIModeId>(mode));
    Settle();
}

void ScreensRig::Press(KEY_ID key)
{
    // ticks is the rig's own clock and only moves forward. The first press on a new rig is stamped
    // 50 and its release 100; a Hold in its place would give 50, 550 and 600.
    supervisor->FrontPanelOnKeyChange(key, KEY_PRESS, ticks += 50);
    supervisor->FrontPanelOnKeyChange(key, KEY_RELEASE, ticks += 50);
    Settle();
}

void ScreensRig::Hold(KEY_ID key)
{
    supervisor->FrontPanelOnKeyChange(key, KEY_PRESS, ticks += 50);
    supervisor->FrontPanelOnKeyChange(key, KEY_HELD, ticks += 500);
    supervisor->FrontPanelOnKeyChange(key, KEY_RELEASE, ticks += 50);
    Settle();
}

void ScreensRig::Turn(int steps)
{
    // A slow turn: one detent at a time.
    supervisor->FrontPanelOnEncoderChange(ENCODER_MAIN, steps, 100);
    Settle();
}

bool ScreensRig::Settle()
{
    // A get of a state variable nothing else asks for: its answer comes
    // after the answers to every line sent before it.
    const Junctra::NetPath path = ControllerTest::ModelSvPath("Storage", "Presets", "Enable");
    std::shared_ptr<Junctra::GuiSV> marker;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        marker = mailbox->getSV(path, false, OV2::PyxStringType);
        marker->requestValue(Junctra::SV_ASPECT_TEXT);
    }
    // The mutex is taken anew for each poll and is free in between, so other threads can take it
    // while this one waits.
    const bool answered = ControllerTest::eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return marker->isCurrentValueValid(Junctra::SV_ASPECT_TEXT);
    });
    // The marker was declared before this guard and would be destroyed after the unlock, so it is
    // reset by hand while the mutex is held.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    marker.reset();
    // Without an answer every later screen would be drawn from stale values.
    if (!answered)
        ADD_FAILURE() << "the model did not answer a get in time";
    return answered;
}

void ScreensRig::SetModelText(std::string const& vd, std::string const& object, std::string const& sv,
                              std::string const& text)
{
    const Junctra::NetPath path = ControllerTest::ModelSvPath(vd, object, sv);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Declared after the guard, the handle is destroyed before the mutex is released.
        std::shared_ptr<Junctra::GuiSV> handle = mailbox->getSV(path, false, OV2::PyxStringType);
        handle->setValue(Junctra::SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString(text)));
    }
    Settle();
}

std::vector<std::string> ScreensRig::ModelEnums(std::string const& vd, std::string const& object, std::string const& sv)
{
    const Junctra::NetPath path = ControllerTest::ModelSvPath(vd, object, sv);
    std::shared_ptr<Junctra::GuiSV> handle;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        handle = mailbox->getSV(path, false, OV2::PyxStringType);
        handle->requestValue(Junctra::SV_ASPECT_ENUMS);
    }
    // The result is not used: on a timeout Settle has already recorded the failure, and the texts
    // are read from whatever the handle holds.
    Settle();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    std::vector<OV2::PyxString> texts;
    handle->getEnums(texts);
    handle.reset();
    return std::vector<std::string>(texts.begin(), texts.end());
}

Shot ScreensRig::ModeScreen(std::string const& name)
{
    MainMode& mode = Mode();
    // The cycle's try-lock takes this recursive lock again; the display
    // thread's fails, so the shot holds this cycle's drawing alone.
    std::lock_guard<std::recursive_mutex> display(mode.getDisplayMutex());
    // Cleared under the display lock, so that the entries Checked reads belong to the same drawing
    // as the frame.
    recorder.Clear();
    mode.SetDisplayDirty();
    mode.DisplayCycle();
    return Checked(name);
}

Shot ScreensRig::Drawn(std::string const& name, std::function<void()> const& draw)
{
    // The main mode's display thread draws nothing meanwhile.
    std::lock_guard<std::recursive_mutex> display(Mode().getDisplayMutex());
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The LCD is cleared before the recorder, so nothing recorded while clearing counts as part of
    // the screen.
    ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
    recorder.Clear();
    draw();
    LcdDisplay& lcd = LcdDisplay::getInstance();
    // Marking the whole LCD invalid makes the flush cover all of it, whatever draw() itself
    // marked.
    lcd.InvalidateRectangle(kLcd);
    lcd.FlushIfNeeded();
    return Checked(name);
}

Shot ScreensRig::Checked(std::string const& name)
{
    // Both callers still hold the display mutex here, which keeps the frame and the recorded boxes
    // in step.
    Shot shot;
    shot.name = name;
    shot.frame = ControllerTest::LcdSingletonRig::Get().LastFrame();
    shot.findings = TextLayoutFindings(recorder.Entries(), kLcd);
    return shot;
}

void ScreenLog::Add(Shot const& shot)
{
    ++count;
    names.push_back(shot.name);
    if (const char* folder = std::getenv("PELKO_SCREEN_SHOTS"))
        ControllerTest::WriteFramePng(std::string(folder) + "/" + FileName(shot.name) + ".png", {shot.frame});
    std::string list;
    for (std::string const& finding : shot.findings) {
        // The comparison is on the exact text, coordinates included: a known overlap that moves by
        // one column is reported as a failure.
        if (finding == LayoutsOwn::kPeqHeadingBesideTunora || finding == LayoutsOwn::kTunoraLabelClipped ||
            finding == LayoutsOwn::kFenrixLabelClipped)
            layoutsOwn.insert(finding);
        else
            list += "\n  " + finding;
    }
    if (list.empty())
        return;
    const std::string sheet = ControllerTest::SheetFolder() + "/screens-" + FileName(shot.name) + ".png";
    ControllerTest::WriteFramePng(sheet, {shot.frame});
    ADD_FAILURE() << "screen \"" << shot.name << "\" (sheet " << sheet << "):" << list;
}

// Each level remembers its stack depth and top page and goes on only while both are unchanged; the
// page pointer is compared, never dereferenced. Names grow with the path: from "menu", row 0 can
// give "menu 0>" for an opened page, or "menu 0 selected", then "menu 1". SELECT is pressed at
// levels 0 to 2, so pages at level 3 are only scrolled.
void MenuWalk::Walk(std::string const& name, bool pressSelect, int level)
{
    constexpr int kMaxLevels = 3;
    const std::size_t base = m_depth();
    IEditor* const page = m_top();
    Shot shot = m_shoot(name);
    m_log.Add(shot);
    ControllerTest::LcdFrame shown = shot.frame;
    for (int row = 0; row < m_rows; ++row) {
        const std::string here = name + " " + std::to_string(row);
        if (pressSelect && level < kMaxLevels) {
            m_rig.Press(KEY_SELECT);
            if (m_depth() > base) {
                Walk(here + ">", true, level + 1);
                // An opened page may need more than one BACK; the limit of 4 keeps a page that
                // won't close from looping forever.
                for (int backs = 0; backs < 4 && m_depth() > base; ++backs)
                    m_rig.Press(KEY_BACK);
            } else if (m_depth() == base && m_top() == page) {
                Shot selected = m_shoot(here + " selected");
                // An unchanged frame means that SELECT did nothing visible, so no shot is logged
                // and no BACK is sent, which could leave the page.
                if (!(selected.frame == shown)) {
                    m_log.Add(selected);
                    m_rig.Press(KEY_BACK);
                }
            }
            // If the walk isn't back on its own page, further turns would act on another one, so
            // this level ends.
            if (m_depth() != base || m_top() != page)
                return;
        }
        m_rig.Turn(1);
        if (m_depth() != base || m_top() != page)
            return;
        Shot next = m_shoot(name + " " + std::to_string(row + 1));
        // The end of a page is known only by a turn that changes nothing on the LCD. The last row
        // has had its SELECT by then.
        if (next.frame == shown)
            return; // the last row
        m_log.Add(next);
        shown = next.frame;
    }
}

} // namespace ScreensTest
