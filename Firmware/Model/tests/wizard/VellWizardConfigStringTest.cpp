// A configuration string written into the wizard object loads that chain
// into the "Preset" VD and is published as the loaded one; an empty text,
// the wizard's own publication and a bad text load nothing.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "laws/ControlLawStringFormat.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "tests/support/WizardRig.h"

namespace OV2 {
namespace wizardtest {
namespace {

class ConfigString : public ::testing::Test {
protected:
    ConfigString() : shipped(w.get("LoadedConfigString")) {}

    void write(const std::string& text)
    {
        const std::string reply = w.set("ConfigString", text);
        EXPECT_EQ(std::string::npos, reply.find("error")) << reply;
    }
    bool presetHolds(const std::string& objectName) const
    {
        std::lock_guard<std::mutex> hold(globalLock);
        return w.rig.node().findVD(1, Admin)->hasProcessingObject(PyxString(objectName), Admin, true);
    }

    WizardRig w;
    // The shipped chain, as the class file's default names it.
    const std::string shipped;
};

TEST_F(ConfigString, AWriteLoadsTheChainAndPublishesIt)
{
    ASSERT_FALSE(presetHolds("StereoGEQ"));
    w.set("LoadedConfigString", "");
    write(shipped);
    EXPECT_EQ("SUCCESS", w.get("LastLoadStatus"));
    EXPECT_EQ(shipped, w.get("LoadedConfigString"));
    EXPECT_TRUE(presetHolds("StereoGEQ"));
    EXPECT_TRUE(presetHolds("Low Outputs Limiter"));

    // The same text again loads again.
    w.set("LastLoadStatus", "");
    write(shipped);
    EXPECT_EQ("SUCCESS", w.get("LastLoadStatus"));
}

TEST_F(ConfigString, NothingLoadsForAnEmptyTextOrTheWizardsOwnPublication)
{
    w.set("LastLoadStatus", "untouched");
    w.set("LoadedConfigString", "untouched");
    write("");
    {
        std::lock_guard<std::mutex> hold(globalLock);
        VellWizard& wizard = w.wizard();
        wizard.findSV(VellWizard::kConfigString, Admin)
            ->setValueFromString(PyxString(shipped), wizard.getMyAddress(), true);
    }
    EXPECT_EQ("untouched", w.get("LastLoadStatus"));
    EXPECT_EQ("untouched", w.get("LoadedConfigString"));
    EXPECT_FALSE(presetHolds("StereoGEQ"));
}

TEST_F(ConfigString, ABadTextBecomesTheUserMessage)
{
    w.set("LoadedConfigString", "untouched");
    write("PRESET,Broken,AUDIOPATH,CLASS");
    const std::string message = w.get("LastLoadStatus");
    EXPECT_NE("SUCCESS", message);
    EXPECT_NE("", message);
    EXPECT_EQ("untouched", w.get("LoadedConfigString"));
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_TRUE(w.wizard().getConfigHelper().getRows().empty());
}

} // namespace
} // namespace wizardtest
} // namespace OV2
