// The callback classes: registration by address, the aspect bits, destroy
// order and the out-of-range refusal.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/GuiSVCallback.h"
#include "net/UnconnectedGuiSV.h"

using namespace Junctra;

namespace {

// A GuiSV that records the registration calls it receives, in order.
class RecordingGuiSV : public UnconnectedGuiSV {
public:
    RecordingGuiSV(std::vector<std::string>& log, const char* name)
        : UnconnectedGuiSV(NetPath(), 0), calls(log), label(name)
    {
    }
    void addCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect) override
    {
        calls.push_back(label + " add " + std::to_string(aspect));
        handlers.push_back(handler);
    }
    void removeCallback(GuiSVHandler*, SV_ASPECT_TYPE aspect) override
    {
        calls.push_back(label + " remove " + std::to_string(aspect));
    }

    std::vector<std::string>& calls;
    std::string label;
    std::vector<GuiSVHandler*> handlers;
};

} // namespace

TEST(GuiSVCallback, RegistersTheHandlerByAddressAndRemovesInAspectOrder)
{
    std::vector<std::string> log;
    auto sv = std::make_shared<RecordingGuiSV>(log, "A");
    GuiSVCallback callback;
    EXPECT_EQ(nullptr, callback.getSV());
    int called = 0;
    callback.create(sv, [&called](GuiSV&, SV_ASPECT_TYPE) { ++called; });
    callback.subscribe(SV_ASPECT_ENABLED);
    callback.subscribe(SV_ASPECT_TEXT);
    ASSERT_EQ(2u, sv->handlers.size());
    EXPECT_EQ(static_cast<GuiSVHandler*>(callback), sv->handlers[0]);
    (*sv->handlers[1])(*sv, SV_ASPECT_TEXT);
    EXPECT_EQ(1, called);
    EXPECT_EQ(sv.get(), callback.getSV());

    callback.destroy();
    EXPECT_EQ((std::vector<std::string>{"A add 6", "A add 0", "A remove 0", "A remove 6"}), log);
    EXPECT_EQ(nullptr, callback.getSV());
    log.clear();
    callback.destroy();
    EXPECT_TRUE(log.empty()) << "a destroyed callback calls no GuiSV";
}

TEST(GuiSVCallback, UnsubscribeClearsTheBitAndDestructionRemovesTheRest)
{
    std::vector<std::string> log;
    auto first = std::make_shared<RecordingGuiSV>(log, "A");
    auto second = std::make_shared<RecordingGuiSV>(log, "B");
    {
        GuiSVCallback callback;
        callback.create(first, [](GuiSV&, SV_ASPECT_TYPE) {});
        callback.subscribe(SV_ASPECT_UNITS);
        callback.subscribe(SV_ASPECT_RAW);
        callback.unsubscribe(SV_ASPECT_UNITS);
        EXPECT_FALSE(callback.isSubscribed(SV_ASPECT_UNITS));
        callback.destroy();
        callback.create(second, [](GuiSV&, SV_ASPECT_TYPE) {});
        callback.subscribe(SV_ASPECT_TEXT);
    }
    EXPECT_EQ((std::vector<std::string>{"A add 1", "A add 3", "A remove 1", "A remove 3", "B add 0", "B remove 0"}),
              log);
}

TEST(GuiSVCallback, RebindingToNoGuiSVLeavesNothingToRemove)
{
    std::vector<std::string> log;
    auto sv = std::make_shared<RecordingGuiSV>(log, "A");
    GuiSVCallback callback;
    callback.create(sv, [](GuiSV&, SV_ASPECT_TYPE) {});
    callback.subscribe(SV_ASPECT_TEXT);
    callback.create(nullptr, [](GuiSV&, SV_ASPECT_TYPE) {});
    callback.destroy();
    EXPECT_EQ((std::vector<std::string>{"A add 0"}), log);
    EXPECT_FALSE(callback.isSubscribed(SV_ASPECT_TEXT));
}

TEST(GuiSVCallback, AnAspectAboveNineIsRefusedWithoutARegistration)
{
    std::vector<std::string> log;
    auto sv = std::make_shared<RecordingGuiSV>(log, "A");
    GuiSVCallback callback;
    callback.create(sv, [](GuiSV&, SV_ASPECT_TYPE) {});
    MultiGuiSVCallback multi;
    multi.create(sv, [](GuiSV&, SV_ASPECT_TYPE) {});
    EXPECT_THROW(callback.subscribe(static_cast<SV_ASPECT_TYPE>(10)), std::out_of_range);
    EXPECT_THROW(callback.unsubscribe(static_cast<SV_ASPECT_TYPE>(10)), std::out_of_range);
    EXPECT_THROW(multi.subscribe(static_cast<SV_ASPECT_TYPE>(10)), std::out_of_range);
    EXPECT_THROW(multi.unsubscribe(static_cast<SV_ASPECT_TYPE>(10)), std::out_of_range);
    EXPECT_TRUE(log.empty());
}

TEST(MultiGuiSVCallback, SubscribesEveryListedGuiSVAndDestroysAspectByAspect)
{
    std::vector<std::string> log;
    auto first = std::make_shared<RecordingGuiSV>(log, "A");
    auto second = std::make_shared<RecordingGuiSV>(log, "B");
    MultiGuiSVCallback multi;
    multi.create(first, [](GuiSV&, SV_ASPECT_TYPE) {});
    multi.subscribe(SV_ASPECT_TEXT);
    multi.create(second, [](GuiSV&, SV_ASPECT_TYPE) {});
    EXPECT_EQ((std::vector<std::string>{"A add 0"}), log) << "a GuiSV added later is not registered by itself";
    multi.subscribe(SV_ASPECT_ENUMS);
    multi.destroy();
    EXPECT_EQ((std::vector<std::string>{"A add 0", "A add 5", "B add 5", "A remove 0", "B remove 0", "A remove 5",
                                        "B remove 5"}),
              log);
    EXPECT_TRUE(multi.getSVs().empty());
}
