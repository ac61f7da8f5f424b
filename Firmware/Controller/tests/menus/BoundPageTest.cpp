// A parameter page over a model-bound record, against the recording fake
// model console: an encoder step goes to the model as a bump, and the page
// shows the model's value text in its display form once it comes back.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "fonts/Fonts.h"
#include "menus/framework/CMenuParam.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericParameterEditor.h"
#include "menus/framework/SVMenuParam.h"
#include "modes/StateMutex.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"

using ControllerTest::eventually;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

const std::string kBoundPagePath = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";

class BoundMuteType : public SVMenuParam<CMenuParam<int>, int> {
public:
    using SVMenuParam::SVMenuParam;
};

TEST(BoundPageTest, AnEncoderStepReachesTheModelAndThePageShowsItsText)
{
    LcdSingletonRig::Get();
    MenuTest::ProxyRig rig;
    rig.fake.addVariable(kBoundPagePath, {"muted", 1, 100, "1", {"unmuted", "muted"}});
    CSVParam<int> svBoundMute;
    BoundMuteType boundMute(svBoundMute);
    boundMute.label = "LOW LEFT";
    boundMute.min = 0;
    boundMute.max = 1;
    MenuTest::TestHost host;
    std::unique_lock<std::recursive_mutex> guard(getStateMutex());
    svBoundMute.create("Preset", "OutputGains", "LowLeftOutputMute", false, [](int) { return true; },
                       Junctra::SV_ASPECT_UNITS);
    host.initialize(std::bind(EditorNew2<GenericParameterEditor<BoundMuteType>, BoundMuteType*>,
                              std::placeholders::_1, &boundMute));
    host.OnEntry();
    guard.unlock();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> g(getStateMutex());
        return boundMute.GetValue() == 1;
    }));

    guard.lock();
    EXPECT_EQ(1, host.OnMainEncoder(-1, 0));
    guard.unlock();
    EXPECT_TRUE(rig.fake.waitForLine("bump \"" + kBoundPagePath + "\\f\" \"-1\"\n"));
    // The fake applies no bump: the model's answer is pushed as it would come.
    // Its text "unmuted" reads as the number 0.
    rig.fake.pushChange(kBoundPagePath, "unmuted");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> g(getStateMutex());
        return boundMute.GetValue() == 0 && boundMute.Display() == "UNMUTED";
    }));
    guard.lock();
    host.OnDraw();
    auto& page = static_cast<GenericParameterEditor<BoundMuteType>&>(*host.stack.Top());
    page.Window().InvalidateAndFlush();
    guard.unlock();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    EXPECT_TRUE(reader.Find("LOW LEFT", Font7x13Font).has_value());
    EXPECT_TRUE(reader.Find("UNMUTED", Font7x13Font).has_value()) << "the model's text, upper-cased";
}

} // namespace
