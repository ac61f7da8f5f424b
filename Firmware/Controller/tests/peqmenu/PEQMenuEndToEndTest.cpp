// The PEQ menu against the model program (nodsp) over its TCP console: the
// block list of each crossover layout, the room EQ's page with the model's
// texts, a band type set from a second console swapping Q for slope with no
// key pressed, the held PEQ key opening the High page, and a configuration
// change with a page open returning to the list.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "mailbox/ModelMailBox.h"
#include "menus/blocks/PEQEditor.h"
#include "net/TextSocketClient.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/peqmenu/PeqMenuRig.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"

using BlockMenuTest::BlockMenuDriver;
using BlockMenuTest::MarkedBefore;
using ControllerTest::eventually;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using PeqMenuTest::PeqRecordingHandler;
using PeqMenuTest::ResetPeqMenu;

namespace {

// Runs the PEQ menu's configuration step on each configuration done, as
// the main mode does: the layout selector from the crossover layout through
// its clamp, then initialize (the first time) and reconfig.
class PeqConfigurationHooks : public IModelDriver::IListener {
public:
    explicit PeqConfigurationHooks(PeqRecordingHandler& modeHandler) : handler(modeHandler) {}
    virtual ~PeqConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int crossoverType, bool) override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        if (!initialized) {
            _PEQMenu.initialize(&handler);
            initialized = true;
        }
        const int selector[] = {2, 1, 1, 0, 0};
        if (crossoverType >= 0 && crossoverType < 5)
            PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(selector[crossoverType]), Junctra::SV_ASPECT_UNITS);
        _PEQMenu.reconfig(&handler);
        lastLayout = crossoverType;
        ++done;
    }

    PeqRecordingHandler& handler;
    bool initialized = false;
    std::atomic<int> done{0};
    std::atomic<int> lastLayout{-1};
};

// Every line the second console receives is dropped.
class PeqQuietListener : public ITextPortListener {
public:
    void OnDataReceived(const std::string&) override {}
};

class PEQMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPeqMenu();
        model.useInThisProcess();
    }
    void TearDown() override
    {
        if (mailbox)
            mailbox->removeListener(&hooks);
        publishModelDriver(nullptr);
        mailbox.reset();
        model.stop();
        ResetPeqMenu();
    }
    void ConnectController()
    {
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
        mailbox->addListener(&hooks);
        mailbox->startup();
    }
    // The four blocks' records hold the model's values and texts.
    bool MenuBound()
    {
        return eventually(
            [&] {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                return hooks.done.load() > 0 && PreBand1Type.Display(static_cast<ePreBand1Type>(1)) != "EMPTY" &&
                       LowBand8Slope.Display(0) == "EMPTY" && !PrePeqEnable.Display().empty() &&
                       PreBand8Freq.GetValue() > 0.0f && HighBand8Freq.GetValue() > 0.0f;
            },
            std::chrono::seconds(60));
    }
    bool SwitchChain(int crossoverType)
    {
        Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
        path.setVD("Node").addObject("Wizard").setSV("ConfigString");
        std::shared_ptr<Junctra::GuiSV> config = mailbox->getSV(path, false, OV2::PyxStringType);
        const int before = hooks.done.load();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            config->setValue(Junctra::SV_ASPECT_TEXT,
                             OV2::PyxValue(OV2::PyxString(ControllerTest::chainConfigString(false, crossoverType))));
        }
        return eventually([&] { return hooks.done.load() > before && hooks.lastLayout.load() == crossoverType; },
                          std::chrono::seconds(60));
    }
    // The block list's entries on screen, scrolled through to its end.
    std::vector<std::string> ListedBlocks()
    {
        std::vector<std::string> texts;
        driver.Enter();
        for (int i = 0; i < 4; ++i) {
            const LcdTextReader reader(driver.Draw());
            const LcdTextReader::Run run = reader.ReadAt(10, 8 + 8 * (i < 3 ? i : 2), Font3x5Font);
            if (run.text.empty() || (!texts.empty() && texts.back() == run.text))
                break;
            texts.push_back(run.text);
            driver.Encoder(1, 40);
        }
        driver.Encoder(-10, 40);
        driver.Exit();
        return texts;
    }
    static std::vector<std::string> Rows(LcdFrame const& frame)
    {
        const LcdTextReader reader(frame);
        std::vector<std::string> rows;
        for (int y : {8, 16, 24})
            rows.push_back(MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 87) + "|" +
                           MarkedBefore(reader.ReadAt(88, y, Font3x5Font), 128));
        return rows;
    }
    static std::string Shown(std::function<std::string()> const& text)
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return text();
    }

    ControllerTest::ModelProgramRig model{"peqmenu"};
    PeqRecordingHandler handler;
    // Keys, encoder, entry and draws; the configuration steps are the hooks'.
    BlockMenuDriver<CPEQMenu> driver{_PEQMenu, handler};
    PeqConfigurationHooks hooks{handler};
    std::shared_ptr<ModelMailBox> mailbox;
};

TEST_F(PEQMenuEndToEnd, TheListFollowsTheLayoutAndThePageTheModel)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ConnectController();
    ASSERT_TRUE(MenuBound()) << model.log();

    const std::vector<std::string> two = {"Tunora MENU", "HIGH OUTPUT PEQ MENU"};
    const std::vector<std::string> three = {"Tunora MENU", "HIGH OUTPUT PEQ MENU", "LOW OUTPUT PEQ MENU"};
    const std::vector<std::string> four = {"Tunora MENU", "HIGH OUTPUT PEQ MENU", "MID OUTPUT PEQ MENU",
                                           "LOW OUTPUT PEQ MENU"};
    const std::vector<std::string>* expected[] = {&two, &three, &three, &four, &four};
    for (int layout : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(SwitchChain(layout)) << model.log();
        EXPECT_EQ(*expected[layout], ListedBlocks());
    }

    // The room EQ's page with the model's texts, once the last binding's
    // have come in.
    ASSERT_TRUE(eventually([] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return !PrePeqEnable.Display().empty() && !PrePeqFlatten.Display().empty() && !PreBand1Type.Display().empty();
    }));
    driver.Enter();
    EXPECT_EQ(0, driver.Select());
    ASSERT_NE(nullptr, dynamic_cast<PEQEditor*>(_PEQMenu.TopEditor()));
    const LcdFrame page = driver.Draw();
    const LcdTextReader reader(page);
    const std::optional<LcdTextReader::Run> box = reader.Find("Tunora", Font3x5Font);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(0, box->y);
    EXPECT_EQ("PARAMETRIC EQ MENU", reader.ReadAt(0, 0, Font5x8Font).text);
    const std::string enableText = Shown([] { return PrePeqEnable.Display(); });
    const std::string flattenText = Shown([] { return PrePeqFlatten.Display(); });
    const std::string typeText = Shown([] { return PreBand1Type.Display(); });
    EXPECT_EQ("BELL", typeText);
    EXPECT_EQ((std::vector<std::string>{"[Tunora]|" + enableText, "FLATTEN|" + flattenText, "BAND1 TYPE|" + typeText}),
              Rows(page));

    // A second console makes band 1 a low shelf: its Q row gives way to its
    // slope without a key.
    driver.Encoder(5, 40);
    EXPECT_EQ("[BAND1 Q]", Rows(driver.Draw())[2].substr(0, 9));
    PeqQuietListener quiet;
    TextSocketClient second;
    second.SetListener(&quiet);
    ASSERT_TRUE(second.Open("127.0.0.1", static_cast<unsigned int>(model.consolePort())));
    second.Write("connect \"admin\" \"\"");
    second.Write("set \"\\\\Preset\\RoomEQ\\SV\\Band_1_Type\" \"Low Shelf\"");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return PreBand1Type.GetValue() == static_cast<ePreBand1Type>(1);
    })) << model.log();
    // The mode's type report passes the page its event 0.
    ASSERT_TRUE(eventually([&] { return Rows(driver.Draw())[2].find("[BAND1 SLOPE]") == 0; }))
        << Rows(driver.Draw())[2];
    second.Close();

    // Holding the PEQ key opens the next block's page.
    EXPECT_EQ(0, driver.BlockKeyHeld());
    const std::optional<LcdTextReader::Run> high = LcdTextReader(driver.Draw()).Find("HIGH", Font3x5Font);
    ASSERT_TRUE(high.has_value());
    EXPECT_EQ(0, high->y);
    EXPECT_EQ(2u, _PEQMenu.EditorCount());

    // A configuration change with the page open: back to the list.
    ASSERT_TRUE(SwitchChain(0)) << model.log();
    EXPECT_EQ(1u, _PEQMenu.EditorCount());
    EXPECT_EQ(two, ListedBlocks());
}

} // namespace

// The model goes away with a band page open: drawing goes on (the records
// read what they last held) and, once a model is back, the menu is bound
// again and draws its list.
TEST_F(PEQMenuEndToEnd, APageOutlivesTheModelAndTheMenuComesBackWithIt)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ConnectController();
    ASSERT_TRUE(MenuBound()) << model.log();
    driver.Enter();
    EXPECT_EQ(0, driver.Select());
    driver.Encoder(3, 40);
    const std::vector<std::string> before = Rows(driver.Draw());
    const int done = hooks.done.load();

    model.stop();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(driver.Draw());
        EXPECT_NO_THROW(driver.Encoder(1, 40));
    }
    EXPECT_NO_THROW(driver.Select());
    EXPECT_NO_THROW(driver.Encoder(1, 40)) << "an edit with no model sends nowhere";
    EXPECT_NO_THROW(driver.Select());

    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ASSERT_TRUE(eventually([&] { return hooks.done.load() > done; }, std::chrono::seconds(60))) << model.log();
    ASSERT_TRUE(MenuBound()) << model.log();
    EXPECT_EQ(1u, _PEQMenu.EditorCount());
    driver.Enter();
    const LcdTextReader reader(driver.Draw());
    EXPECT_EQ("Tunora MENU", reader.ReadAt(10, 8, Font3x5Font).text);
    EXPECT_FALSE(before.empty());
}
