// The device-name page and the preset store screen against the model
// program itself ("Pelko_Model nodsp" on its own flash root, ports and
// shared-memory prefix), reached over its TCP console: what they send is
// what the model then answers to a get.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "mailbox/ModelMailBox.h"
#include "menus/presets/PresetStoreEditor.h"
#include "menus/presets/PresetStoreMenu.h"
#include "menus/utility/DeviceNameEditor.h"
#include "menus/utility/UtilityMenu.h"
#include "modes/BannerSwitch.h"
#include "net/NetPath.h"
#include "settings/HostSettings.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/ModelSvPath.h"
#include "tests/utilitymenus/UtilityMenusRig.h"
#include "widgets/SalesBanner.h"

using ControllerTest::eventually;
using UtilityMenusTest::LockState;
using UtilityMenusTest::MainModeRig;
using UtilityMenusTest::ModelRig;
using UtilityMenusTest::TypeText;

namespace {

// The model's answer to a get of a node or preset state variable's text.
std::string ModelGet(ModelMailBox& mailbox, std::string const& vd, std::string const& object, std::string const& sv)
{
    const Junctra::NetPath path = ControllerTest::ModelSvPath(vd, object, sv);
    std::shared_ptr<Junctra::GuiSV> handle;
    {
        auto lock = LockState();
        handle = mailbox.getSV(path, false, OV2::PyxStringType);
        handle->getAttribute();
    }
    std::string text;
    eventually([&] {
        auto lock = LockState();
        if (!handle->isCurrentValueValid(Junctra::SV_ASPECT_TEXT))
            return false;
        text = handle->getCurrentValue(Junctra::SV_ASPECT_TEXT).toString();
        return true;
    });
    return text;
}

// The program's main mode and the fake model come back after the test: the
// process-wide objects it replaced are put back.
class ModelEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        MainModeRig::Get();
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        // The console client takes the port from the host setting.
        savedConsolePort = Platform::consolePort();
        Platform::setConsolePort(model.consolePort());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(model.consolePort()));
        publishModelDriver(mailbox);
    }
    void TearDown() override
    {
        publishModelDriver(ModelRig::Get().mailbox);
        Platform::setConsolePort(savedConsolePort);
        auto lock = LockState();
        DeviceNameEditor::_svDeviceName.create("Node", "", "DeviceName", false, &DeviceNameEditor::DeviceNameChanged,
                                               Junctra::SV_ASPECT_TEXT);
        // The real model's configuration reports rebound the utility menu's
        // mute proxies to this test's mailbox, which goes with the test.
        _UtilityMenu.reconfig(&MainModeRig::Get().Mode());
    }

    ControllerTest::ModelProgramRig model{"utilitymenus"};
    std::shared_ptr<ModelMailBox> mailbox;
    int savedConsolePort = 0;
    MenuTest::TestHost host;
};

TEST_F(ModelEndToEndTest, TheEditedDeviceNameReachesTheModel)
{
    const std::string before = ModelGet(*mailbox, "Node", "", "DeviceName");
    auto lock = LockState();
    DeviceNameEditor::_svDeviceName.create("Node", "", "DeviceName", false, &DeviceNameEditor::DeviceNameChanged,
                                           Junctra::SV_ASPECT_TEXT);
    DeviceNameEditor page(&host);
    page.Activate();
    lock.unlock();
    ASSERT_TRUE(eventually([&] {
        auto relock = LockState();
        return page.EditWindow().GetString() == before;
    }));
    lock.lock();
    page.EditWindow().SetString("");
    TypeText(page.EditWindow(), "Stage left");
    EXPECT_EQ(0, page.MenuKeyPressed());
    EXPECT_EQ(1, page.MenuKeyPressed());
    page.Deactivate();
    lock.unlock();
    std::string got;
    EXPECT_TRUE(eventually([&] { return (got = ModelGet(*mailbox, "Node", "", "DeviceName")) == "Stage left"; }))
        << "before: " << before << " got: " << got;
}

TEST_F(ModelEndToEndTest, TheStoredPresetsNameComesBackFromTheModel)
{
    // A main mode of its own on the model; the program's comes back after.
    const std::shared_ptr<SalesBanner> banner = MainMode::_banner;
    {
        Supervisor supervisor;
        publishSupervisor(&supervisor);
        MainMode& mode = supervisor.getMainModeInstance();
        mode.OnConfigurationChangeDone(false, false, 0, true);
        mode.Initialize();
        mode.setCMainState(MainMode::Main_Idle_Do_Nothing);
        CPresetStoreMenu store;
        {
            auto lock = LockState();
            store.initialize(&mode);
            store.OnEntry();
            auto& editor = static_cast<PresetStoreEditor&>(*store.Top());
            editor.NamingWindow().SetString("");
            TypeText(editor.NamingWindow(), "Band night");
            EXPECT_EQ(0, store.OnMenuKeyPressed());
            store.OnMainEncoder(41 - editor.Selected() - 1, 0);
            EXPECT_EQ(40, editor.Selected());
            EXPECT_EQ(1, store.OnMenuKeyPressed());
        }
        EXPECT_TRUE(eventually([&] { return ModelGet(*mailbox, "Storage", "Presets", "Name_41") == "Band night"; }))
            << model.log();
        EXPECT_TRUE(eventually([&] {
            auto lock = LockState();
            return mode.getPresetName(41) == "Band night";
        }));
        mode.CleanUp();
        publishSupervisor(nullptr);
    }
    MainMode::_banner = banner;
    InstallSalesBannerSwitch([](bool on, bool atOnce) {
        const std::shared_ptr<SalesBanner> current = MainMode::_banner;
        if (current)
            current->Enable(on, atOnce);
    });
    publishSupervisor(MainModeRig::Get().Supervisor());
}

} // namespace
