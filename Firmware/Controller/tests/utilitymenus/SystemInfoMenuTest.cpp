// The system information page: its four lines from the network identity and
// the front panel's version reply, the timer thread that refreshes the IP
// line while the page is on top, and its keys.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanel.h"
#include "menus/framework/EditorNew.h"
#include "menus/utility/SystemInfoMenu.h"
#include "net/InterfaceTable.h"
#include "settings/HostSettings.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/utilitymenus/UtilityMenusRig.h"

using ControllerTest::eventually;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using UtilityMenusTest::LockState;

namespace {

// Puts the system information page over a faked interface table and a faked panel reply, then
// compares the text read back from the LCD frame. The fixture installs a connected table before
// each test and afterwards undoes both process-wide changes, the table and the refresh period.
// Tests build, draw and close pages under the state mutex; the one that watches the refresh
// releases it and takes it again for each look. SystemInfoLines draws a page and reads its lines,
// so the tests only pick the line they care about.
std::vector<Platform::InterfaceEntry> ConnectedInterfaceTable()
{
    Platform::InterfaceEntry link;
    link.name = Platform::networkInterfaceName();
    link.family = Platform::InterfaceEntry::Family::Link;
    link.up = true;
    link.running = true;
    link.mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    Platform::InterfaceEntry ipv4;
    ipv4.name = link.name;
    ipv4.family = Platform::InterfaceEntry::Family::IPv4;
    ipv4.up = true;
    ipv4.running = true;
    ipv4.linkActive = true;
    ipv4.address = {192, 168, 1, 20};
    ipv4.netmask = {255, 255, 255, 0};
    return {link, ipv4};
}

// The page's four lines, read where the page puts them: below the title
// with gaps of 4, 2, 4 and 2 pixels.
std::vector<std::string> SystemInfoLines(SystemInfoMenu& page)
{
    // The frame must be drawn and flushed before LastFrame is read, or the reader would see what
    // an earlier page left there.
    page.Draw();
    page.Window().InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    window& w = page.Window();
    unsigned width = 0;
    unsigned titleHeight = 0;
    // MeasureString works with the font set last, so each SetFont has to stay directly ahead of
    // its measurement. The width is overwritten and not used.
    w.SetFont(Font7x13Font);
    w.MeasureString(width, titleHeight, "System Info");
    unsigned lineHeight = 0;
    w.SetFont(Font5x8Font);
    w.MeasureString(width, lineHeight, "Version");
    const int t = static_cast<int>(titleHeight);
    const int h = static_cast<int>(lineHeight);
    std::vector<std::string> lines;
    // With a title 13 pixels high and lines of 8, the rows are read at 17, 27, 39 and 49. A change
    // to the page's gaps has to be repeated in these sums, since ReadAt looks at exact positions.
    for (int y : {t + 4, t + h + 6, t + 2 * h + 10, t + 3 * h + 12})
        lines.push_back(reader.ReadAt(0, y, Font5x8Font, LcdTextReader::Normal).text);
    return lines;
}

// Feeds the panel's version reply: its code, the byte and their XOR.
void AnswerPanelVersion(unsigned char version)
{
    // Version 7 goes in as 0xFF, 0x07, 0xF8, the last being 0xFF ^ 0x07. The casts keep the XOR,
    // which is computed as int, from being a narrowing conversion in the list.
    for (unsigned char b : {static_cast<unsigned char>(0xFF), version, static_cast<unsigned char>(0xFF ^ version)})
        FrontPanel::getFrontPanelInstance().parse(b);
}

class SystemInfoMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LcdSingletonRig::Get();
        Platform::setFakeInterfaceTable(ConnectedInterfaceTable());
    }
    void TearDown() override
    {
        // The period is static, so without this a test that chose 5 ms or an hour would pass its
        // choice on to the next one.
        SystemInfoMenu::SetRefreshPeriod(std::chrono::milliseconds(1000));
        Platform::setFakeInterfaceTable(std::nullopt);
    }
    MenuTest::TestHost host;
};

TEST_F(SystemInfoMenuTest, ShowsVersionsAndNetworkIdentity)
{
    auto lock = LockState();
    {
        // Before the panel has answered, its version reads 0.
        SystemInfoMenu unanswered(&host, "System Info");
        // The version reaches the page through the shared panel instance, so this check has to run
        // before the reply is fed in below.
        EXPECT_EQ("Front Panel Version: 0", SystemInfoLines(unanswered).at(1));
    }
    AnswerPanelVersion(7);
    SystemInfoMenu page(&host, "System Info");
    page.Draw();
    page.Window().InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    EXPECT_EQ("System Info", reader.ReadAt(0, 0, Font7x13Font).text);
    const std::vector<std::string> expected = {"Version: 1.2.0.1", "Front Panel Version: 7", "IP: 192.168.1.20",
                                               "MAC: 02:00:00:00:00:01"};
    EXPECT_EQ(expected, SystemInfoLines(page));
}

TEST_F(SystemInfoMenuTest, WithoutLinkOrInterfaceTheLinesSaySo)
{
    auto table = ConnectedInterfaceTable();
    // Entry 1 is the IPv4 one in the order ConnectedInterfaceTable returns them. Its address stays
    // set, so the line must follow the link state and not merely the presence of an address.
    table[1].linkActive = false;
    Platform::setFakeInterfaceTable(table);
    auto lock = LockState();
    SystemInfoMenu noLink(&host, "System Info");
    EXPECT_EQ("IP: Disconnected", SystemInfoLines(noLink).at(2));

    // An empty table is still a fake, one with no interfaces at all; std::nullopt, as in TearDown,
    // takes the fake away.
    Platform::setFakeInterfaceTable(std::vector<Platform::InterfaceEntry>{});
    SystemInfoMenu noInterface(&host, "System Info");
    const auto lines = SystemInfoLines(noInterface);
    EXPECT_EQ("IP: Disconnected", lines.at(2));
    EXPECT_EQ("", lines.at(3)) << "no MAC line without the interface";
}

TEST_F(SystemInfoMenuTest, TheOpenPageFollowsTheNetwork)
{
    // A short period, set before the page opens, lets the two changes below show up quickly.
    SystemInfoMenu::SetRefreshPeriod(std::chrono::milliseconds(5));
    auto lock = LockState();
    host.initialize(std::bind(EditorNew2<SystemInfoMenu, char const*>, std::placeholders::_1, "System Info"));
    host.OnEntry();
    auto& page = static_cast<SystemInfoMenu&>(*host.stack.Top());
    EXPECT_EQ("IP: 192.168.1.20", SystemInfoLines(page).at(2));
    // The mutex is recursive, so this thread could poll while still holding it, but any other
    // thread needing it would be kept out for the whole wait.
    lock.unlock();

    Platform::setFakeInterfaceTable(std::vector<Platform::InterfaceEntry>{});
    // Each try takes the lock only for its own look at the page and gives it back when the lambda
    // returns.
    EXPECT_TRUE(eventually([&] {
        auto relock = LockState();
        return SystemInfoLines(page).at(2) == "IP: Disconnected";
    }));
    Platform::setFakeInterfaceTable(ConnectedInterfaceTable());
    EXPECT_TRUE(eventually([&] {
        auto relock = LockState();
        return SystemInfoLines(page).at(2) == "IP: 192.168.1.20";
    }));

    lock.lock();
    host.stack.Clear();
}

TEST_F(SystemInfoMenuTest, ClosingThePageMidSleepEndsItsThreadAtOnce)
{
    // With a sleep of an hour, a close that waited for the sleep would hang.
    SystemInfoMenu::SetRefreshPeriod(std::chrono::hours(1));
    auto lock = LockState();
    host.initialize(std::bind(EditorNew2<SystemInfoMenu, char const*>, std::placeholders::_1, "System Info"));
    host.OnEntry();
    // Gives the page's thread time to get into its hour-long sleep, so that OnExit meets it there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.OnExit();
    // The second opening is closed by the BACK key without a pause, which covers a thread that has
    // barely started. The test passes by finishing.
    host.OnEntry();
    EXPECT_EQ(1, host.OnBackKeyPressed());
    host.stack.Clear();
}

TEST_F(SystemInfoMenuTest, KeysCloseThePageAndTheEncoderChangesNothing)
{
    // The lambdas capture nothing, so they convert to plain function pointers and one loop can
    // press every key on the same page object. The results are the raw codes cast to int: 1 for
    // the keys that close, 4 for UTILITY held.
    struct KeyCase {
        const char* name;
        int (*press)(IEditor&);
        int result;
    };
    const KeyCase cases[] = {
        {"BACK", [](IEditor& e) { return static_cast<int>(e.BackKeyPressed()); }, 1},
        {"SELECT", [](IEditor& e) { return static_cast<int>(e.SelectKeyPressed()); }, 1},
        {"SELECT held", [](IEditor& e) { return static_cast<int>(e.SelectKeyHeld()); }, 0},
        {"UTILITY", [](IEditor& e) { return static_cast<int>(e.MenuKeyPressed()); }, 1},
        {"UTILITY held", [](IEditor& e) { return static_cast<int>(e.MenuKeyHeld()); }, 4},
        {"event", [](IEditor& e) { return static_cast<int>(e.Event(3, {})); }, 0},
    };
    auto lock = LockState();
    SystemInfoMenu page(&host, "System Info");
    for (const KeyCase& c : cases)
        EXPECT_EQ(c.result, c.press(page)) << c.name;

    // In a host under a list, turning keeps the page on top.
    host.initialize([](IEditor::IEditorHost* h) { return new SystemInfoMenu(h, "Below"); });
    // This second page lies on top of the one initialize created, giving a depth of 2. Had turning
    // closed the top page, the size below would be 1.
    host.OnEditorCreated(new SystemInfoMenu(&host, "System Info"));
    EXPECT_EQ(1, host.OnMainEncoder(5, 0));
    EXPECT_EQ(2u, host.stack.Size());
    host.stack.Clear();
}

} // namespace
