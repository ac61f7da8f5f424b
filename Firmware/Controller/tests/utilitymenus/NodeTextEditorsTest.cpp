// The password and device-name pages against the recording fake model
// console: what they send (exactly one set line, only after two UTILITY
// presses), what they never send or show (the password), and how the
// device-name page takes the model's name without waiting for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/utility/DeviceNameEditor.h"
#include "menus/utility/PasswordEditor.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/utilitymenus/UtilityMenusRig.h"

using ControllerTest::eventually;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using UtilityMenusTest::FlushModelLines;
using UtilityMenusTest::LockState;
using UtilityMenusTest::ModelRig;
using UtilityMenusTest::TypeText;

namespace {

const std::string kPasswordPath = "\\\\Node\\SV\\Password";
const std::string kDeviceNamePath = "\\\\Node\\SV\\DeviceName";

LcdTextReader FrameOf(IEditor& page, window& w)
{
    page.Draw();
    w.InvalidateAndFlush();
    return LcdTextReader(LcdSingletonRig::Get().LastFrame());
}

class NodeTextEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LcdSingletonRig::Get();
        ModelRig::Get().fake.addVariable(kDeviceNamePath, {"Stage left", 0, 0, "Stage left", {}});
        ModelRig::Get().fake.addVariable(kPasswordPath, {"stored secret", 0, 0, "stored secret", {}});
    }
    MenuTest::TestHost host;
};

TEST_F(NodeTextEditorsTest, PasswordKeysSendExactlyTheConfirmedText)
{
    struct PasswordCase {
        const char* name;
        std::string typed;
        // Keys after typing: 'U' UTILITY, 'B' BACK, 'H' SELECT held, 'W' the
        // text typed over with blanks.
        std::string keys;
        std::vector<int> results;
        std::vector<std::string> sent;
    };
    const PasswordCase cases[] = {
        {"UTILITY twice sends", "ab", "UU", {0, 1}, {"set \"" + kPasswordPath + "\\$\" \"ab\"\n"}},
        {"blanks only send an empty text", "ab", "WUU", {0, 1}, {"set \"" + kPasswordPath + "\\$\" \"\"\n"}},
        {"UTILITY then BACK sends nothing", "ab", "UB", {0, 2}, {}},
        {"BACK while editing sends nothing", "ab", "B", {2}, {}},
        {"BACK closes the edit menu only", "ab", "HBUU", {0, 0, 0, 1}, {"set \"" + kPasswordPath + "\\$\" \"ab\"\n"}},
    };
    for (const PasswordCase& c : cases) {
        ModelRig::Get().fake.clearLines();
        auto lock = LockState();
        PasswordEditor page(&host);
        page.Activate();
        EXPECT_EQ("", page.EditWindow().GetString()) << c.name << ": the page never shows the stored password";
        TypeText(page.EditWindow(), c.typed);
        std::vector<int> results;
        for (char key : c.keys) {
            if (key == 'U')
                results.push_back(page.MenuKeyPressed());
            else if (key == 'B')
                results.push_back(page.BackKeyPressed());
            else if (key == 'W') {
                page.EditWindow().SetCursorPos(0);
                TypeText(page.EditWindow(), std::string(c.typed.size(), ' '));
            }
            else
                results.push_back(page.SelectKeyHeld());
        }
        page.Deactivate();
        lock.unlock();
        EXPECT_EQ(c.results, results) << c.name;
        EXPECT_TRUE(FlushModelLines());
        EXPECT_EQ(c.sent, ModelRig::Get().LinesOf(kPasswordPath)) << c.name;
    }
}

TEST_F(NodeTextEditorsTest, ThePasswordIsNeverAskedForNorTracedNorShown)
{
    auto lock = LockState();
    PasswordEditor page(&host);
    page.Activate();
    TypeText(page.EditWindow(), "ab");
    page.EditWindow().OnEncoderChanged(-1);
    {
        // The character under the cursor shows, every other one is masked.
        const LcdTextReader reader = FrameOf(page, page.EditWindow());
        EXPECT_TRUE(reader.Find("*b", Font8x16Font).has_value());
        EXPECT_FALSE(reader.Find("ab", Font8x16Font).has_value());
    }
    EXPECT_EQ(0, page.MenuKeyPressed());
    EXPECT_EQ(1, page.MenuKeyPressed());
    page.Deactivate();
    lock.unlock();
    EXPECT_TRUE(FlushModelLines());

    // A new connection subscribes the client's variables again (the device
    // name's among them): still nothing of the password.
    lock.lock();
    DeviceNameEditor deviceName(&host);
    deviceName.Activate();
    deviceName.Deactivate();
    lock.unlock();
    EXPECT_TRUE(FlushModelLines());
    ModelRig::Get().fake.clearLines();
    ModelRig::Get().fake.dropConnections();
    ASSERT_TRUE(ModelRig::Get().fake.waitForLine("sub \"" + kDeviceNamePath + "\\*\"\n"));
    EXPECT_TRUE(FlushModelLines());
    for (const std::string& line : ModelRig::Get().LinesOf(kPasswordPath))
        EXPECT_EQ(0u, line.rfind("set ", 0)) << line;
    for (const std::string& trace : ModelRig::Get().Traces()) {
        EXPECT_EQ(std::string::npos, trace.find("Password")) << trace;
        EXPECT_EQ(std::string::npos, trace.find("\"ab\"")) << trace;
    }
}

TEST_F(NodeTextEditorsTest, PagesBindTheirVariablesOnce)
{
    EXPECT_TRUE(FlushModelLines());
    ModelRig::Get().fake.clearLines();
    auto lock = LockState();
    // As at the program's start.
    PasswordEditor::_initialized = 0;
    DeviceNameEditor::_initialized = 0;
    for (int opening = 0; opening < 2; ++opening) {
        PasswordEditor password(&host);
        password.Activate();
        password.Deactivate();
        DeviceNameEditor deviceName(&host);
        deviceName.Activate();
        deviceName.Deactivate();
    }
    lock.unlock();
    EXPECT_TRUE(FlushModelLines());
    const auto lines = ModelRig::Get().fake.lines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](std::string const& line) {
                  return line.rfind("sub \"" + kDeviceNamePath + "\\", 0) == 0;
              }));
    EXPECT_EQ(1, PasswordEditor::_initialized);
    EXPECT_EQ(1, DeviceNameEditor::_initialized);
}

TEST_F(NodeTextEditorsTest, DeviceNameOpensWithTheModelsNameWithoutWaiting)
{
    struct LateNameCase {
        const char* name;
        std::string typed; // before the model's first value arrives
        bool confirming;
        std::string entry; // once it has arrived
    };
    const LateNameCase cases[] = {
        {"an untouched entry takes it", "", false, "Stage left"},
        {"the operator's text stays", "x", false, "x"},
        {"the confirmation page keeps its text", "", true, ""},
    };
    auto lock = LockState();
    DeviceNameEditor first(&host);
    first.Activate();
    first.Deactivate();
    for (const LateNameCase& c : cases) {
        // A new binding holds no value until the model answers it.
        DeviceNameEditor::_svDeviceName.create("Node", "", "DeviceName", false, &DeviceNameEditor::DeviceNameChanged,
                                               Junctra::SV_ASPECT_TEXT);
        DeviceNameEditor page(&host);
        page.Activate();
        EXPECT_EQ("", page.EditWindow().GetString()) << c.name;
        TypeText(page.EditWindow(), c.typed);
        if (c.confirming)
            page.MenuKeyPressed();
        lock.unlock();
        EXPECT_TRUE(eventually([&] {
            auto relock = LockState();
            return DeviceNameEditor::_svDeviceName.GetValue(false) == OV2::PyxString("Stage left");
        })) << c.name;
        lock.lock();
        EXPECT_EQ(c.entry, page.EditWindow().GetString()) << c.name;
        page.Deactivate();
    }
    // Known by now: the next page opens with it at once.
    DeviceNameEditor known(&host);
    known.Activate();
    EXPECT_EQ("Stage left", known.EditWindow().GetString());
    known.Deactivate();
    lock.unlock();

    // A name known to be empty opens an empty entry, and a later change of
    // the name leaves it alone: only a name not yet known is waited for.
    ModelRig::Get().fake.pushChange(kDeviceNamePath, "");
    EXPECT_TRUE(FlushModelLines());
    lock.lock();
    DeviceNameEditor empty(&host);
    empty.Activate();
    lock.unlock();
    ModelRig::Get().fake.pushChange(kDeviceNamePath, "Stage left");
    EXPECT_TRUE(FlushModelLines());
    lock.lock();
    EXPECT_EQ("", empty.EditWindow().GetString());
    empty.Deactivate();
}

TEST_F(NodeTextEditorsTest, WithoutAModelThePagesCloseSendingNothing)
{
    auto lock = LockState();
    PasswordEditor opened(&host);
    opened.Activate();
    opened.Deactivate();
    const std::shared_ptr<Junctra::GuiSV> bound = PasswordEditor::_svPassword;
    PasswordEditor::_svPassword.reset();
    PasswordEditor page(&host);
    page.Activate();
    TypeText(page.EditWindow(), "ab");
    EXPECT_EQ(0, page.MenuKeyPressed());
    EXPECT_EQ(1, page.MenuKeyPressed());
    page.Deactivate();
    PasswordEditor::_svPassword = bound;
}

TEST_F(NodeTextEditorsTest, AnEditedDeviceNameIsSentOnceConfirmed)
{
    auto lock = LockState();
    DeviceNameEditor page(&host);
    page.Activate();
    lock.unlock();
    ASSERT_TRUE(eventually([&] {
        auto relock = LockState();
        return page.EditWindow().GetString() == "Stage left";
    }));
    lock.lock();
    ModelRig::Get().fake.clearLines();
    page.EditWindow().SetCursorPos(6);
    TypeText(page.EditWindow(), "right");
    {
        const LcdTextReader reader = FrameOf(page, page.EditWindow());
        EXPECT_TRUE(reader.Find("Edit Device Name", Font7x13Font).has_value());
        EXPECT_TRUE(reader.Find("Stage right", Font8x16Font).has_value());
        EXPECT_TRUE(reader.Find("<UTILITY> - CONTINUE", Font3x5Font).has_value());
    }
    EXPECT_EQ(0, page.MenuKeyPressed());
    {
        const LcdTextReader reader = FrameOf(page, page.EditWindow());
        EXPECT_TRUE(reader.Find("Press <UTILITY> to", Font5x8Font).has_value());
        EXPECT_TRUE(reader.Find("save the new name", Font5x8Font).has_value());
        EXPECT_TRUE(reader.Find("PRESS <BACK> TO EXIT", Font5x8Font).has_value());
    }
    EXPECT_EQ(1, page.MenuKeyPressed());
    page.Deactivate();
    lock.unlock();
    EXPECT_TRUE(FlushModelLines());
    const std::vector<std::string> expected = {"set \"" + kDeviceNamePath + "\\$\" \"Stage right\"\n"};
    std::vector<std::string> sets;
    for (const std::string& line : ModelRig::Get().LinesOf(kDeviceNamePath))
        if (line.rfind("set ", 0) == 0)
            sets.push_back(line);
    EXPECT_EQ(expected, sets);
}

TEST_F(NodeTextEditorsTest, ANameTheConsoleCannotCarryKeepsThePageOpen)
{
    // A name from the model may hold a double quote (the entry keeps it);
    // an apostrophe typed beside it leaves a text no console line can quote.
    auto lock = LockState();
    DeviceNameEditor page(&host);
    page.Activate();
    page.EditWindow().SetString("Say \"hi\"");
    page.EditWindow().SetCursorPos(8);
    TypeText(page.EditWindow(), "'");
    ModelRig::Get().fake.clearLines();
    EXPECT_EQ(0, page.MenuKeyPressed());
    EXPECT_EQ(0, page.MenuKeyPressed()) << "refused: the page does not close as if saved";
    EXPECT_FALSE(page.IsConfirming());
    EXPECT_EQ("Say \"hi\"'", page.EditWindow().GetString());
    page.Deactivate();
    lock.unlock();
    EXPECT_TRUE(FlushModelLines());
    EXPECT_TRUE(ModelRig::Get().LinesOf(kDeviceNamePath).empty());
}

} // namespace
