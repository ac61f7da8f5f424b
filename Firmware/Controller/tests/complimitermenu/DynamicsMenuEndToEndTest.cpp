// The compressor and limiter menus against the model program (nodsp) over
// its TCP console, with a relay between controller and model that records
// the lines the controller sends: a type change made by another console
// while the compressor page is shown, the meters released on leaving, and
// the limiter menu's shape for each crossover layout with a threshold bump
// of the Mid band.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/CompEditor.h"
#include "menus/blocks/LimiterEditor.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/complimitermenu/DynamicsMenuRig.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/ModelProgramRig.h"

using BlockMenuTest::BlockMenuDriver;
using ControllerTest::eventually;
using DynamicsMenuTest::DynamicsRecordHandler;
using DynamicsMenuTest::ThreeRows;

namespace {

// Runs the compressor and limiter states' hooks on each configuration done,
// as the main mode does (on the console input thread, state mutex held):
// initialize once, the limiter's shape from the crossover layout, reconfig.
class DynamicsConfigurationHooks : public IModelDriver::IListener {
public:
    explicit DynamicsConfigurationHooks(IModeEventHandler& modeHandler) : handler(modeHandler) {}
    virtual ~DynamicsConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int crossoverType, bool) override
    {
        // The mutex has to be recursive here, because SetLimiterShapeForCrossover locks it again
        // on this same thread.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The limiter's initialize refills its records and puts the shape back to 0, so it runs
        // for the first configuration alone; later ones go straight to reconfig.
        if (!initialized) {
            _CompMenu.initialize(&handler);
            _LimiterMenu.initialize(&handler);
            initialized = true;
        }
        _CompMenu.reconfig(&handler);
        // The shape has to be in place before the limiter's reconfig, which builds the root editor
        // from it. Layout 0 gives the High page, 1 and 2 the High and Low list, 3 and 4 the
        // three-band list; another value leaves the shape as it was.
        DynamicsMenuTest::SetLimiterShapeForCrossover(crossoverType);
        _LimiterMenu.reconfig(&handler);
        // The layout is stored before the count goes up, so a waiter that sees the new count finds
        // the menus rebuilt and a layout at least as recent as that count.
        lastCrossover = crossoverType;
        ++done;
    }
    IModeEventHandler& handler;
    bool initialized = false;
    // Atomic because SwitchChain polls the count and the layout without the state mutex while the
    // console thread writes them.
    std::atomic<int> done{0};
    // -1 matches no layout, so a wait cannot succeed before a first configuration.
    std::atomic<int> lastCrossover{-1};
};

// Another console on the model, logged in as the built-in user: sends
// lines and drops whatever comes back.
class SecondConsole {
public:
    // connected ends up true only if the socket opened, the connection was made and the whole
    // login line went out. No reply is awaited.
    explicit SecondConsole(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (connected)
            connected = Send("connect admin \"\"\n");
    }
    ~SecondConsole()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    SecondConsole(const SecondConsole&) = delete;
    SecondConsole& operator=(const SecondConsole&) = delete;
    // The caller supplies the newline that ends the line. MSG_NOSIGNAL makes a connection closed
    // by the model a failed send instead of a SIGPIPE that would end the test program; a partial
    // send counts as a failure too.
    bool Send(const std::string& line)
    {
        return ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    }
    bool connected = false;

private:
    int fd = -1;
};

// The menus, proxies and shape are globals that outlive a test, so a binding or an open page left
// behind would show up in the next one. SetUp and TearDown both call this.
void ResetDynamicsMenus()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The proxies are split into several loops by value type, since a braced list in a range for
    // must hold elements of one type.
    for (auto* proxy : {&svThreshold, &svRatio, &svCompGain, &svCompressorGainReductionMeter,
                        &svLowLimiterThreshold, &svMidLimiterThreshold, &svHighLimiterThreshold,
                        &svLowLimiterGainReductionMeter, &svMidLimiterGainReductionMeter,
                        &svHighLimiterGainReductionMeter})
        proxy->registration.destroy();
    for (auto* proxy : {&svCompressorEnable, &svLowLimiterEnable, &svMidLimiterEnable, &svHighLimiterEnable})
        proxy->registration.destroy();
    for (auto* proxy : {&svGlidek, &svLowLimiterGlidek, &svMidLimiterGlidek, &svHighLimiterGlidek})
        proxy->registration.destroy();
    svCompType.registration.destroy();
    svCompressorThresholdMeter.registration.destroy();
    _CompMenu.ClearEditorList();
    _LimiterMenu.ClearEditorList();
    LimiterMenuConfig.value = static_cast<eLimiterMenuConfig>(0);
}

class DynamicsMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDynamicsMenus();
        model.useInThisProcess();
    }
    // The listener goes first, so that no configuration hook runs on menus being taken down. Then
    // each side is released before the one it connects to: mailbox, relay, model. mailbox is still
    // null if the model never started.
    void TearDown() override
    {
        if (mailbox)
            mailbox->removeListener(&hooks);
        publishModelDriver(nullptr);
        mailbox.reset();
        relay.reset();
        model.stop();
        ResetDynamicsMenus();
    }
    // The relay needs the model's port and the mailbox needs the relay's, so the three come up in
    // that order. Setting the platform's console port to the relay's is what routes the controller
    // through the recorder.
    void StartModelAndController()
    {
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        Platform::setConsolePort(relay->port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
        // The listener is added before startup so that the first configuration done cannot slip
        // past it.
        mailbox->addListener(&hooks);
        mailbox->startup();
        // A finished configuration alone is not enough, because the values arrive as separate
        // reports afterwards. The predicate locks the mutex anew for each look, which leaves the
        // console thread room to store reports in between.
        ASSERT_TRUE(eventually(
            [&] {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                return hooks.done.load() > 0 && !Threshold.Display().empty() && Ratio.GetValue() >= 1.0f &&
                       !HighLimiterThreshold.Display().empty() && HighLimiterEnable.GetValue();
            },
            std::chrono::seconds(60)))
            << model.log();
    }
    // Writes a new configuration string to the model and waits until the hooks have rebuilt the
    // menus for that layout. Returns false if this does not happen within 60 seconds.
    bool SwitchChain(int crossoverType)
    {
        Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
        path.setVD("Node").addObject("Wizard").setSV("ConfigString");
        std::shared_ptr<Junctra::GuiSV> config = mailbox->getSV(path, false, OV2::PyxStringType);
        // Read before the write, so that a quick configuration is still counted as new. The count
        // is needed beside the layout, which may already match from an earlier configuration.
        const int before = hooks.done.load();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            config->setValue(Junctra::SV_ASPECT_TEXT,
                             OV2::PyxValue(OV2::PyxString(ControllerTest::chainConfigString(false, crossoverType))));
        }
        // The state mutex is free again by now. Holding it through the wait would block
        // onReconfigDone, which needs it on another thread.
        return eventually([&] { return hooks.done.load() > before && hooks.lastCrossover.load() == crossoverType; },
                          std::chrono::seconds(60));
    }

    ControllerTest::ModelProgramRig model{"dynamicsmenus"};
    // Declared ahead of hooks, which keeps a reference to it, and so destroyed after it.
    DynamicsRecordHandler handler;
    DynamicsConfigurationHooks hooks{handler};
    BlockMenuDriver<CCompMenu> compDriver{_CompMenu, handler};
    BlockMenuDriver<CLimiterMenu> limiterDriver{_LimiterMenu, handler};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
};

} // namespace

TEST_F(DynamicsMenuEndToEnd, AnotherConsolesTypeChangeSwitchesTheShownPage)
{
    StartModelAndController();
    // Without this flag the handler stores a type report but does not pass it to the menu as event
    // 1, and the shown page would not follow.
    handler.compressorShown = true;
    compDriver.Enter();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        ASSERT_NE(nullptr, dynamic_cast<CompEditor*>(_CompMenu.TopEditor()));
        ASSERT_EQ(0u, dynamic_cast<CompEditor*>(_CompMenu.TopEditor())->ShownType());
    }
    // The compressor switched on from the page: a set that the model
    // answers.
    EXPECT_EQ(0, compDriver.Select());
    relay->clearLines();
    compDriver.Encoder(1, 40);
    EXPECT_TRUE(relay->waitForLine("set \"\\\\Preset\\Compressor\\SV\\Compressor\\f\" \"1\"\n"));
    // The request going out does not prove the change; the handler stores the value once the model
    // reports it back.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return CompressorEnable.value;
    }));
    EXPECT_EQ(0, compDriver.Select());
    const std::vector<std::string> before = ThreeRows(compDriver.Draw());
    EXPECT_EQ(3u, before.size());
    EXPECT_EQ("RATIO", before[2].substr(0, 5));

    // This console connects to the model's own port and not to the relay, so the controller learns
    // of the change solely through the model's report.
    SecondConsole other(model.consolePort());
    ASSERT_TRUE(other.connected);
    ASSERT_TRUE(other.Send("set \\\\Preset\\Compressor\\SV\\CompressorType 1\n"));
    // The report runs through OnCompressorTypeChange, which stores the type and sends event 1 to
    // the menu; the page then has two rows where type 0 showed RATIO as the third.
    ASSERT_TRUE(eventually(
        [&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return dynamic_cast<CompEditor*>(_CompMenu.TopEditor())->RowCount() == 2;
        },
        std::chrono::seconds(60)));
    const std::vector<std::string> rows = ThreeRows(compDriver.Draw());
    // The brackets mark the inverted, selected label. The text after the bar is cut off, so this
    // check covers the label alone.
    EXPECT_EQ("[COMPRESSOR]", rows[0].substr(0, rows[0].find('|')));
    EXPECT_EQ("MORE|0", rows[1]);
    EXPECT_EQ("|", rows[2]);

    // While shown the meters are the menu's; after leaving it holds none.
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_NE(nullptr, svCompressorThresholdMeter.registration.getSV());
        EXPECT_TRUE(svCompressorGainReductionMeter.registration.isSubscribed(Junctra::SV_ASPECT_UNITS));
    }
    // Cleared before leaving, so that a type report arriving meanwhile no longer goes to the menu.
    handler.compressorShown = false;
    compDriver.Exit();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(nullptr, svCompressorThresholdMeter.registration.getSV());
    EXPECT_EQ(nullptr, svCompressorGainReductionMeter.registration.getSV());
}

TEST_F(DynamicsMenuEndToEnd, TheLimiterMenuTakesTheShapeOfEachCrossoverLayout)
{
    StartModelAndController();
    struct Case {
        int crossover;
        std::vector<std::string> items;
    };
    // An empty item list stands for a layout that opens straight on the High band's page, with no
    // list to choose from.
    const Case cases[] = {
        {0, {}},
        {1, {"HIGH OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {2, {"HIGH OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {3, {"HIGH OUTPUT LIMITER MENU", "MID OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {4, {"HIGH OUTPUT LIMITER MENU", "MID OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SwitchChain(c.crossover)) << c.crossover << model.log();
        limiterDriver.Enter();
        const ControllerTest::LcdFrame frame = limiterDriver.Draw();
        const ControllerTest::LcdTextReader reader(frame);
        if (c.items.empty()) {
            EXPECT_EQ("LIMITER MENU", reader.ReadAt(0, 0, Font5x8Font).text);
            EXPECT_TRUE(reader.Find("HIGH", Font3x5Font).has_value());
            {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                EXPECT_NE(nullptr, dynamic_cast<LimiterEditor*>(_LimiterMenu.TopEditor()));
                EXPECT_EQ(1u, _LimiterMenu.EditorCount()) << "no list";
            }
            EXPECT_EQ(1, limiterDriver.Back()) << "BACK leaves the menu";
        } else {
            {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_LimiterMenu.TopEditor()));
            }
            // Starting at -1 lets a first item at y 0 pass; after that each item must lie strictly
            // lower than the one before.
            int lastY = -1;
            for (const std::string& item : c.items) {
                // An item may be drawn in either font, so the smaller one is tried when the larger
                // finds nothing.
                std::optional<ControllerTest::LcdTextReader::Run> run = reader.Find(item, Font5x8Font);
                if (!run)
                    run = reader.Find(item, Font3x5Font);
                ASSERT_TRUE(run.has_value()) << item << " in layout " << c.crossover;
                EXPECT_GT(run->y, lastY) << item << " follows the item above";
                lastY = run->y;
            }
        }
        limiterDriver.Exit();
    }

    // Layout 4: the Mid band's page, "THRESHOLD" +2 detents at 5 ticks
    // each raise the Mid threshold by 2 % of its range.
    float before = 0;
    float range = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The loop ended on layout 4, so all three bands are present. The start value is taken
        // before the encoder sends anything.
        before = MidLimiterThreshold.GetValue();
    }
    limiterDriver.Enter();
    // The list opens on High, and one detent down is Mid. On the band page below, one detent
    // likewise goes from LIMITER to THRESHOLD, and the second SELECT starts the edit.
    limiterDriver.Encoder(1, 40);
    EXPECT_EQ(0, limiterDriver.Select());
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        auto* page = dynamic_cast<LimiterEditor*>(_LimiterMenu.TopEditor());
        ASSERT_NE(nullptr, page);
        EXPECT_EQ("MID", page->BandTitle());
    }
    limiterDriver.Encoder(1, 40);
    EXPECT_EQ(0, limiterDriver.Select());
    relay->clearLines();
    // Two detents in 10 ticks count as a fast turn and go out as percent; a slow turn would bump
    // the \step aspect instead.
    limiterDriver.Encoder(2, 10);
    EXPECT_TRUE(relay->waitForLine("bump \"\\\\Preset\\Mid Outputs Limiter\\SV\\Threshold\\%\" \"2\"\n"));
    // The class file gives the threshold -60 .. 20 dB.
    range = 80.0f;
    // 2 % of 80 dB is 1.6 dB, so a start of -10 would have to end at -8.4. The tolerance of 0.01
    // absorbs float rounding on the way through the console.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return std::fabs(MidLimiterThreshold.GetValue() - (before + 0.02f * range)) < 0.01f;
    })) << before;
    limiterDriver.Exit();
}
