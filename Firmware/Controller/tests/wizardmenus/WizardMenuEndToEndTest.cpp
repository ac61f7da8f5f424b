// The wizard screen against the model program (nodsp) over its TCP console,
// with the relay recording what the controller sends: "WIZARD MENU" and its
// rows read off the LCD, the options list showing the model's microphone
// response, the option's chooser changing it in the model (read back on a
// second console), "RUN FENRIX WIZARD" starting the model's wizard, and a
// flow editor that follows the model to the next state and closes when the
// held Wizard key's Exit brings the model back to state 0.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "mailbox/ModelMailBox.h"
#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/wizardmenus/WizardFlowPages.h"
#include "tests/wizardmenus/WizardTestRig.h"

using ControllerTest::eventually;

namespace {

using EndGuard = std::lock_guard<std::recursive_mutex>;

// The wizard state's configuration hooks: initialize at the first
// configuration done, reconfig at each (console input thread, state mutex
// held), as the main mode runs them.
class WizardConfigurationHooks : public IModelDriver::IListener {
public:
    explicit WizardConfigurationHooks(IModeEventHandler& modeHandler) : handler(modeHandler) {}
    virtual ~WizardConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int, bool) override
    {
        EndGuard guard(getStateMutex());
        if (!initialized) {
            _WizardMenu.initialize(&handler);
            initialized = true;
        }
        _WizardMenu.reconfig(&handler);
        ++done;
    }
    IModeEventHandler& handler;
    bool initialized = false;
    std::atomic<int> done{0};
};

class WizardMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        handler.forwardStates = true;
        model.useInThisProcess();
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        Platform::setConsolePort(relay->port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
        mailbox->addListener(&hooks);
        mailbox->startup();
    }
    void TearDown() override
    {
        if (mailbox)
            mailbox->removeListener(&hooks);
        {
            EndGuard guard(getStateMutex());
            _WizardMenu.OnExit();
            _WizardMenu.initialize(nullptr);
        }
        publishModelDriver(nullptr);
        mailbox.reset();
        relay.reset();
        model.stop();
    }
    // The frame after the screen's draw, as the mode's display cycle makes it.
    ControllerTest::LcdFrame Draw()
    {
        EndGuard guard(getStateMutex());
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        _WizardMenu.OnDraw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        return ControllerTest::LcdSingletonRig::Get().LastFrame();
    }
    static std::vector<std::string> ListRows(ControllerTest::LcdFrame const& frame)
    {
        const ControllerTest::LcdTextReader reader(frame);
        std::vector<std::string> rows;
        for (auto const& row : reader.Rows(Font3x5Font, rectangle(10, 8, 127, 63)))
            rows.push_back(row.Text());
        return rows;
    }
    template <class F>
    static auto Locked(F&& f)
    {
        EndGuard guard(getStateMutex());
        return f();
    }

    ControllerTest::ModelProgramRig model{"wizardmenus"};
    WizardTest::WizardRecordingHandler handler;
    WizardConfigurationHooks hooks{handler};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
};

} // namespace

TEST_F(WizardMenuEndToEnd, TheWizardScreenFollowsTheModelsWizard)
{
    // Every model value the checks below read: the microphone response's
    // texts and the option values, without which a long option has no
    // second line.
    const auto valuesIn = [] {
        return MicResponse.Display(static_cast<eMicResponse>(0)) != "EMPTY" && !MicResponse.Display().empty() &&
               !TargetCurve.Display().empty() && !LevelAssistAutoTrim.Display().empty() &&
               !SetupAutoNaming.Display().empty();
    };
    ASSERT_TRUE(eventually([&] { return hooks.done.load() > 0 && Locked(valuesIn); }, std::chrono::seconds(60)))
        << model.log();
    ASSERT_EQ(0u, Locked([] { return WizardState.GetValue(); }));

    Locked([] {
        _WizardMenu.OnEntry();
        return 0;
    });
    const ControllerTest::LcdFrame root = Draw();
    EXPECT_EQ("WIZARD MENU", ControllerTest::LcdTextReader(root).ReadAt(0, 0, Font5x8Font).text);
    EXPECT_EQ((std::vector<std::string>{"RUN ALL WIZARDS", "RUN SETUP WIZARD", "RUN Tunora/LEVEL ASSIST",
                                        "RUN FENRIX WIZARD", "WIZARD OPTIONS"}),
              ListRows(root));

    // "WIZARD OPTIONS": the microphone response row shows the model's text.
    Locked([] {
        _WizardMenu.OnMainEncoder(4, 0);
        return _WizardMenu.OnSelectKeyPressed();
    });
    const std::string before = Locked([] { return MicResponse.Display(); });
    const std::vector<std::string> options = ListRows(Draw());
    // The two options too long for a line show their value on the line below.
    ASSERT_EQ(6u, options.size());
    EXPECT_EQ("Tunora TARGET :", options[0]);
    EXPECT_EQ("LEVEL ASSIST AUTO TRIM :", options[2]);
    EXPECT_EQ("MIC RESPONSE : " + before, options[4]);

    // Its chooser: one detent up moves the model's "MicResponse".
    GeqMenuTest::GeqRawConsole second(model.consolePort());
    ASSERT_TRUE(second.LoggedIn());
    const std::string micPath = WizardTest::WizardPath("MicResponse");
    const std::string modelBefore = GeqMenuTest::GeqRawConsole::ValueOf(second.Ask("get \"" + micPath + "\""));
    Locked([] {
        _WizardMenu.OnMainEncoder(2, 0);
        _WizardMenu.OnSelectKeyPressed();
        return _WizardMenu.OnMainEncoder(1, 0);
    });
    EXPECT_TRUE(eventually([&] {
        return GeqMenuTest::GeqRawConsole::ValueOf(second.Ask("get \"" + micPath + "\"")) != modelBefore;
    })) << modelBefore;
    EXPECT_TRUE(eventually([] { return Locked([] { return MicResponse.Display(); }) != "0"; }));

    // Back to the root and "RUN FENRIX WIZARD": the model starts at 87 and
    // moves on to 88; the flow editor is on top.
    Locked([] {
        _WizardMenu.OnBackKeyPressed();
        _WizardMenu.OnBackKeyPressed();
        _WizardMenu.OnMainEncoder(-1, 0);
        return _WizardMenu.OnSelectKeyPressed();
    });
    EXPECT_TRUE(relay->waitForLine("set \"" + WizardTest::WizardPath("WizardState") + "\\f\" \"87\"\n"));
    EXPECT_TRUE(eventually([] { return Locked([] { return WizardState.GetValue(); }) == 88u; }))
        << model.log();
    EXPECT_TRUE(Locked([] { return dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor()) != nullptr; }));

    // The same flow editor over pages of the test's own, on the running
    // wizard: it shows 88; the held Wizard key's Exit ends the model's
    // wizard, and state 0 closes the flow editor.
    WizardTest::FlowPages pages({87, 88});
    *pages.result = IEditor::eEditorRcDone;
    Locked([&] {
        _WizardMenu.PopEditor();
        _WizardMenu.OnEditorCreated(new WizardEditor(&_WizardMenu, pages.Table(), pages.Size()));
        _WizardMenu.TopEditor()->Activate();
        return 0;
    });
    EXPECT_EQ(88, Locked([] { return dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor())->ShownState(); }));
    relay->clearLines();
    EXPECT_EQ(0, Locked([] { return _WizardMenu.OnMenuKeyHeld(); }));
    EXPECT_TRUE(relay->waitForLine("set \"" + WizardTest::WizardPath("WizardEvent") + "\\f\" \"3\"\n"));
    EXPECT_TRUE(eventually([] { return Locked([] { return WizardState.GetValue(); }) == 0u; })) << model.log();
    EXPECT_TRUE(eventually([] {
        return Locked([] { return dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor()) == nullptr; });
    })) << "state 0 closed the flow editor";
    EXPECT_EQ(1u, Locked([] { return _WizardMenu.EditorCount(); }));
}
