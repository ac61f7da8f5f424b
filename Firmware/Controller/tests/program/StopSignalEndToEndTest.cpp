// SIGTERM and SIGINT to the controller program, beside the model program and
// the simulated panel: in the utility menu, whose settings are saved only
// when the menu is left, a changed value is saved all the same, and the
// program ends with status 0. The next start shows the value kept.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/LcdTextReader.h"

namespace {

using ProgramTest::HomeHeader;
using ProgramTest::Within;

class StopSignalEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    StopSignalEndToEnd() : FrontPanelUnit("stopsignal") {}

    // The utility menu with the time-out row marked, then its page.
    ::testing::AssertionResult OpenTheTimeOutPage(const std::string& shown)
    {
        // From Home: a key held earlier would be taken as held at power-up.
        // Home shows before the start-up has drawn its last (the model's
        // first reports come after it), so the first key waits until the
        // screen has stayed on Home for a while.
        const auto isHome = [](const ControllerTest::LcdTextReader& reader) {
            return HomeHeader(reader, "1", "USER") || HomeHeader(reader, "1", "EDIT");
        };
        bool settled = false;
        for (int look = 0; look < 5 && !settled; ++look) {
            if (!FrameWhere(isHome).has_value())
                return ::testing::AssertionFailure() << "no Home; " << LastTexts();
            viewer.settle(std::chrono::milliseconds(1500), std::chrono::milliseconds(15000));
            settled = isHome(ControllerTest::LcdTextReader(viewer.lastFrame()));
        }
        if (!settled)
            return ::testing::AssertionFailure() << "Home did not stay; " << LastTexts();
        if (!Press(KEY_UTILITY, [&] { return FrameShowing({"UTILITY MENU"}, Font5x8Font); }))
            return ::testing::AssertionFailure() << "no utility menu; " << LastTexts();
        panel.turn(2);
        const std::string row = "TIME OUT : " + shown;
        if (!FrameWhere([&](const ControllerTest::LcdTextReader& reader) {
                 for (const auto& line : reader.Rows(Font3x5Font))
                     if (line.Text() == row)
                         return line.Inverted();
                 return false;
             }).has_value())
            return ::testing::AssertionFailure() << row << " not marked; " << LastTexts();
        // SELECT opens the row on its release.
        if (!Tap(KEY_SELECT, Showing({"Home Screen Timeout", shown}, Font7x13Font)))
            return ::testing::AssertionFailure() << "no time-out page showing " << shown << "; " << LastTexts();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(StopSignalEndToEnd, AStopSignalInTheUtilityMenuSavesItsSettingsAndEndsWithStatusZero)
{
    {
        std::string settings = "<Pelko><HomeTimeOut>2</HomeTimeOut>";
        for (const char* mute : {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"})
            settings += std::string("<") + mute + ">0</" + mute + ">";
        std::ofstream(root + "/PelkoController.xml") << settings << "</Pelko>";
    }
    ASSERT_TRUE(model.start()) << model.log();
    struct StopCase {
        const char* name;
        int signal;
        const char* before; // the time-out the page opens with
        int steps;
        const char* after;
        int saved; // the time-out's index in the settings file
    };
    const StopCase cases[] = {
        {"SIGTERM", SIGTERM, "1min", 1, "2min", 3},
        {"SIGINT", SIGINT, "2min", 2, "4min", 5},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartController();
        ASSERT_TRUE(ViewerOpen());
        ASSERT_TRUE(OpenTheTimeOutPage(c.before));
        panel.turn(c.steps);
        ASSERT_TRUE(FrameShowing({"Home Screen Timeout", c.after}, Font7x13Font)) << LastTexts();
        const std::string saved = "<HomeTimeOut>" + std::to_string(c.saved) + "</HomeTimeOut>";
        ASSERT_EQ(std::string::npos, Read("PelkoController.xml").find(saved)) << "saved before the menu was left";
        ASSERT_TRUE(controller.signal(c.signal));
        EXPECT_EQ(std::optional<int>(0), EndStatus()) << Read("controller.log");
        EXPECT_NE(std::string::npos, Read("PelkoController.xml").find(saved)) << Read("PelkoController.xml");
    }
    // The next start opens the page with the value the last stop saved.
    StartController();
    ASSERT_TRUE(ViewerOpen());
    EXPECT_TRUE(OpenTheTimeOutPage("4min"));
}

} // namespace
