// The factory tests of the front panel and the network, driven through the
// technician mode: LCD contrast and all-dark/all-light frames (the simulated
// LCD's command log and frames), the LED picture of every step (the panel
// driver's calls), the key test's mask and LEDs, the encoder's numbers and
// the network test against a fake interface table.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/factorytest/MfgButtonTestEditor.h"
#include "menus/factorytest/MfgCPUTestEditor.h"
#include "menus/factorytest/MfgDSPTestEditor.h"
#include "menus/factorytest/MfgEncoderTestEditor.h"
#include "menus/factorytest/MfgEthernetTestEditor.h"
#include "menus/factorytest/MfgLCDTestEditor.h"
#include "menus/factorytest/MfgLEDTestEditor.h"
#include "net/InterfaceTable.h"
#include "tests/menus/FactoryTestRig.h"

namespace {

using FactoryTest::FactoryTestRig;
using FactoryTest::FlushedPictures;
using ControllerTest::LedStepPicture;
using ControllerTest::PanelPicture;
using Bytes = std::vector<uint8_t>;

class FactoryPanelScreens : public FactoryTestRig {
protected:
    void TearDown() override
    {
        // Takes the fake table away, so that the one set by the network test does not carry over
        // into later tests. This is not the same as an empty table, which stands for a host with
        // no interface.
        Platform::setFakeInterfaceTable(std::nullopt);
        FactoryTestRig::TearDown();
    }
    // The contrast commands the LCD took since the mark.
    std::vector<Bytes> ContrastSince(std::size_t mark) const
    {
        std::vector<Bytes> sent;
        // The log holds every command write so far, so the scan starts at the mark and keeps the
        // writes whose first byte is 0x81; the byte after it is the contrast.
        const auto writes = ControllerTest::LcdSingletonRig::Get().CommandWrites();
        for (std::size_t i = mark; i < writes.size(); ++i)
            if (!writes[i].empty() && writes[i][0] == 0x81)
                sent.push_back(writes[i]);
        return sent;
    }
    // The mark is the index the next write will get. Take it right before the action under test,
    // or earlier commands are counted as well.
    static std::size_t CommandMark() { return ControllerTest::LcdSingletonRig::Get().CommandWrites().size(); }
};

TEST_F(FactoryPanelScreens, LcdTestWalksTheContrastRangeThenShowsDarkAndLightFrames)
{
    OpenRow(0);
    auto* lcd = TopAs<MfgLCDTestEditor>();
    ASSERT_NE(nullptr, lcd);
    EXPECT_TRUE(Shows("Turn SELECT left CCW to"));
    EXPECT_TRUE(Shows("32")) << "the contrast shown is one above the one set";

    // Up first: the top end does not complete the low end.
    std::size_t mark = CommandMark();
    // The contrast starts at 31, and 31 + 40 = 71 is held at 63, which is 0x3F and shows as 64.
    // One turn sends one command, however many steps it has.
    Turn(40);
    EXPECT_EQ((std::vector<Bytes>{{0x81, 0x3F}}), ContrastSince(mark));
    EXPECT_EQ(0, lcd->Step());
    EXPECT_TRUE(Shows("64"));
    Press(KEY_SELECT);
    EXPECT_EQ(0, lcd->Step()) << "SELECT waits for the encoder";

    mark = CommandMark();
    // One turn gives two commands: 63 - 100 is held at 0, and reaching 0 completes the step, which
    // puts the contrast back to 0x1F, or 31. The turns of step 2 therefore count from 31 again: 31
    // + 31 = 62.
    Turn(-100);
    EXPECT_EQ((std::vector<Bytes>{{0x81, 0x00}, {0x81, 0x1F}}), ContrastSince(mark));
    EXPECT_EQ(1, lcd->Step());
    EXPECT_TRUE(Shows("Low Contrast verified."));
    mark = CommandMark();
    Turn(5);
    EXPECT_TRUE(ContrastSince(mark).empty()) << "the encoder rests in step 1";
    Press(KEY_SELECT);

    // Step 2: 62 is not the top yet; 63 is, and the contrast goes back to 31 at once.
    mark = CommandMark();
    Turn(31);
    Turn(1);
    EXPECT_EQ((std::vector<Bytes>{{0x81, 0x3E}, {0x81, 0x3F}, {0x81, 0x1F}}), ContrastSince(mark));
    EXPECT_EQ(3, lcd->Step());
    EXPECT_TRUE(Shows("High Contrast verified")) << "its full stop lies past the LCD's edge";

    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("Confirm all on."));
    Press(KEY_SELECT);
    const ControllerTest::LcdFrame dark = Frame();
    // A clear bit is a dark pixel and a set bit a light one. ASSERT stops at the first wrong byte,
    // so a bad frame gives one message and not one for each byte.
    for (uint8_t byte : dark.Bytes())
        ASSERT_EQ(0x00, byte) << "step 5: every pixel dark, no title";
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("Confirm all off."));
    Press(KEY_SELECT);
    const ControllerTest::LcdFrame light = Frame();
    for (uint8_t byte : light.Bytes())
        ASSERT_EQ(0xFF, byte) << "step 7: every pixel light";
    mark = CommandMark();
    Turn(-9);
    EXPECT_TRUE(ContrastSince(mark).empty()) << "the encoder rests in step 7";
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("Test Complete."));
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgCPUTestEditor>()) << "completed: the next row's test opens";
    Press(KEY_BACK);
    // The highlight has followed the move from the LCD test to the CPU test, so BACK lands on row
    // 1 and not on the row first opened.
    EXPECT_EQ("[CPU TEST]", ListRows().at(1));
}

TEST_F(FactoryPanelScreens, LcdTestBackSetsTheMiddleContrast)
{
    OpenRow(0);
    Turn(-10);
    // Taken after the turn, so the command for 31 - 10 = 21 is not counted and the one left is
    // BACK's own.
    const std::size_t mark = CommandMark();
    Press(KEY_BACK);
    EXPECT_EQ((std::vector<Bytes>{{0x81, 0x1F}}), ContrastSince(mark));
    EXPECT_EQ(1u, _MfgTestMenu.Depth());
}

TEST_F(FactoryPanelScreens, LedTestShowsEachStepsPictureWithItsLines)
{
    // Indexed by step, up to and including kLastStep: a step added to the test needs its line here
    // at the same place.
    const char* const firstLines[] = {
        "Confirm all LED's Off.", "Confirm all LED's On.", "Confirm all Green On.",  "Confirm all Red On.",
        "Confirm all Yellow On.", "Confirm 1st Meter On.", "Confirm 2nd Meter On.",  "Confirm 3rd Meter On.",
        "Confirm 4th Meter On.",  "Confirm 5th Meter On.", "Confirm 6th Meter On.",  "Confirm DSP CLIP On.",
        "Confirm Thresh Green.",  "Confirm Thresh Red.",   "Confirm Thresh Yellow.", "Confirm Input L On.",
        "Confirm Input R On.",    "Confirm Low L On.",     "Confirm Low R On.",      "Confirm Mid L On.",
        "Confirm Mid R On.",      "Confirm High L On.",    "Confirm High R On.",     "Confirm Done.",
    };
    OpenRow(2);
    auto* led = TopAs<MfgLEDTestEditor>();
    ASSERT_NE(nullptr, led);
    for (int step = 0; step <= MfgLEDTestEditor::kLastStep; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(step, led->Step());
        EXPECT_TRUE(Shows(firstLines[step]));
        // The log is replayed from its start each time, because a picture builds on all the LED
        // calls before it. Clearing the log between steps would lose the LEDs that were set
        // earlier and not touched since.
        const auto pictures = FlushedPictures(fakes.panel->log.all());
        ASSERT_FALSE(pictures.empty());
        EXPECT_EQ(LedStepPicture(step), pictures.back());
        // No SELECT on the last step: it would complete the test, and the checks below need it
        // still open there.
        if (step < MfgLEDTestEditor::kLastStep)
            Press(KEY_SELECT);
    }
    EXPECT_TRUE(Shows("repeat test."));
    Press(KEY_BACK);
    EXPECT_EQ(0, led->Step()) << "BACK on the last step repeats the test";
    EXPECT_EQ(LedStepPicture(0), FlushedPictures(fakes.panel->log.all()).back());
    Press(KEY_SELECT);
    Press(KEY_SELECT);
    Press(KEY_BACK);
    EXPECT_EQ(1u, _MfgTestMenu.Depth()) << "BACK on another step leaves";
    EXPECT_EQ(PanelPicture{}, FlushedPictures(fakes.panel->log.all()).back()) << "and leaves the panel dark";

    OpenRow(2);
    // These presses only lead from step 0 to the last step; the further SELECT after the loop is
    // the one that completes the test.
    for (int step = 0; step < MfgLEDTestEditor::kLastStep; ++step)
        Press(KEY_SELECT);
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgButtonTestEditor>()) << "completed: the key test opens";
    const auto pictures = FlushedPictures(fakes.panel->log.all());
    // The LED test's last flush turned everything off before the key test lit its keys.
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_EQ(PanelPicture{}, pictures[pictures.size() - 2]);
}

TEST_F(FactoryPanelScreens, KeyTestNeedsEveryKeyAndDarkensEachKeysLed)
{
    OpenRow(3);
    auto* keys = TopAs<MfgButtonTestEditor>();
    ASSERT_NE(nullptr, keys);
    PanelPicture lit;
    for (int led = 0; led <= 18; ++led)
        lit.leds[static_cast<std::size_t>(led)] = 1;
    EXPECT_EQ(lit, FlushedPictures(fakes.panel->log.all()).back()) << "every key LED on, the clip LEDs not";
    EXPECT_TRUE(Shows("Press every button."));

    // Twenty presses, STORE twice, MuteHighR not at all.
    Press(KEY_BACK);
    // A key's LED has the key's number less 2. The expected picture is carried along, so each
    // press must darken its own LED and leave the others as they were.
    for (int key = KEY_WIZARD; key < KEY_MUTE_HIGH_R; ++key) {
        Press(static_cast<KEY_ID>(key));
        lit.leds[static_cast<std::size_t>(key - 2)] = 0;
        ASSERT_EQ(lit, FlushedPictures(fakes.panel->log.all()).back()) << "after key " << key;
    }
    // A repeated STORE and a SELECT add nothing: the test goes by which keys were seen, not by how
    // many presses came, and MuteHighR is still open.
    Press(KEY_STORE);
    Press(KEY_SELECT);
    EXPECT_FALSE(keys->Done());
    EXPECT_EQ(keys, Top()) << "neither SELECT nor BACK leaves before the end";
    EXPECT_TRUE(Shows("Press every button."));

    Press(KEY_MUTE_HIGH_R);
    EXPECT_TRUE(keys->Done());
    EXPECT_EQ(PanelPicture{}, FlushedPictures(fakes.panel->log.all()).back());
    EXPECT_TRUE(Shows("All buttons confirmed."));
    // Looks through the whole log, not just the last picture, so that even a brief switching of
    // LED 19 or 20 is caught. The space after the number makes it match as a whole.
    for (const std::string& call : fakes.panel->log.all())
        EXPECT_TRUE(call.rfind("ledOnOff 19 ", 0) != 0 && call.rfind("ledOnOff 20 ", 0) != 0) << call;

    // A number past the mask changes nothing.
    {
        // Event is called directly here and not through the mode, so the test takes the state
        // mutex itself, as the rig does in Top().
        std::lock_guard<std::recursive_mutex> state(getStateMutex());
        const uint32_t seen = keys->KeysSeen();
        // 40 lies beyond the 32 bits of the mask, and shifting a 32-bit value that far is
        // undefined in C++, so the number must be turned away before it becomes a bit.
        keys->Event(40, std::any(0));
        EXPECT_EQ(seen, keys->KeysSeen());
    }
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgEncoderTestEditor>());
}

// The numbers on the encoder test's line, read at their places.
std::vector<std::string> EncoderNumbers()
{
    std::vector<std::string> numbers;
    const ControllerTest::LcdTextReader reader(FactoryTestRig::Frame());
    for (int n = 1; n <= 10; ++n) {
        // Number n starts at pixel 10 * (n - 1), so 3 stands at 20 and 10 at 90. The text read
        // there may run on into the numbers after it, so it is cut to the digits of n. The first
        // empty place ends the list.
        const std::string text = reader.ReadAt(10 * (n - 1), 24, Font5x8Font, ControllerTest::LcdTextReader::Normal).text;
        if (text.empty())
            break;
        numbers.push_back(text.substr(0, std::to_string(n).size()));
    }
    return numbers;
}

TEST_F(FactoryPanelScreens, EncoderTestFillsTheLineRightThenEmptiesItLeft)
{
    OpenRow(4);
    auto* encoder = TopAs<MfgEncoderTestEditor>();
    ASSERT_NE(nullptr, encoder);
    Turn(-3);
    EXPECT_EQ(0, encoder->Position()) << "left first: nothing to take away";
    EXPECT_TRUE(EncoderNumbers().empty());
    Turn(3);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), EncoderNumbers());
    // 3 + 6 = 9, one short of the end. The next turn's 9 + 25 = 34 is held at 10, and that
    // completes the step.
    Turn(6);
    EXPECT_EQ(0, encoder->Step()) << "nine is not the end";
    Turn(25);
    EXPECT_EQ(10, encoder->Position());
    EXPECT_EQ(1, encoder->Step());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), EncoderNumbers());
    EXPECT_TRUE(Shows("Rotate SELECT left CCW."));
    Press(KEY_SELECT);
    EXPECT_EQ(encoder, Top());
    Turn(-1);
    EXPECT_EQ(9, encoder->Position());
    // 9 - 30 is held at 0, and reaching 0 completes the second step. A SELECT before that left the
    // test where it was.
    Turn(-30);
    EXPECT_EQ(2, encoder->Step());
    EXPECT_TRUE(Shows("Encoder Verified."));
    EXPECT_EQ(0, encoder->Position());
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgEthernetTestEditor>());
}

TEST_F(FactoryPanelScreens, EthernetTestPassesOnlyWithARealAddress)
{
    using Platform::InterfaceEntry;
    // Every entry is up, running and has a link, so the address alone decides between the cases.
    auto entry = [](std::array<uint8_t, 4> address) {
        InterfaceEntry e;
        e.name = "eth0";
        e.family = InterfaceEntry::Family::IPv4;
        e.up = true;
        e.running = true;
        e.linkActive = true;
        e.address = address;
        return e;
    };
    struct NetCase {
        const char* name;
        std::vector<InterfaceEntry> table;
        bool verified;
        const char* shown;
    };
    const NetCase netCases[] = {
        {"no interface: the placeholder is no address", {}, false, "xxx.xxx.xxx.xxx"},
        {"0.0.0.0", {entry({0, 0, 0, 0})}, false, "0.0.0.0"},
        {"192.168.1.20", {entry({192, 168, 1, 20})}, true, "Ethernet Verified."},
    };
    for (const NetCase& c : netCases) {
        SCOPED_TRACE(c.name);
        // Set before the row is opened, since the test reads the address only then.
        Platform::setFakeInterfaceTable(c.table);
        OpenRow(5);
        auto* net = TopAs<MfgEthernetTestEditor>();
        ASSERT_NE(nullptr, net);
        EXPECT_EQ(c.verified, net->Verified());
        EXPECT_TRUE(Shows(c.shown));
        EXPECT_EQ(!c.verified, Shows("Ethernet Failed!"));
        // The address is read once: a change now does not pass the test.
        Platform::setFakeInterfaceTable(std::vector<InterfaceEntry>{entry({10, 0, 0, 7})});
        Press(KEY_SELECT);
        if (c.verified) {
            EXPECT_NE(nullptr, TopAs<MfgDSPTestEditor>());
        } else {
            EXPECT_EQ(net, Top()) << "SELECT does nothing on a failure";
        }
        // Both outcomes end on the list, from the DSP test or from the failed network test. The
        // next case needs that, as OpenRow moves the list's highlight.
        Press(KEY_BACK);
        ASSERT_EQ(1u, _MfgTestMenu.Depth());
    }
}

} // namespace
