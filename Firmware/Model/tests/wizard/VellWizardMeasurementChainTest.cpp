// The Tunora measurement chain comes and goes with the chart's
// TunoraConfigLoaded: in its place the user's settings are kept aside and
// the current-settings autosave is off; leaving the wizard puts both back.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "objects/VD.h"
#include "tests/wizard/RecordingWizard.h"

namespace OV2 {
namespace wizardtest {
namespace {

const char* const kAutosave = "\\\\Storage\\Presets\\SV\\Enable";
const char* const kCompressor = "\\\\Preset\\Compressor\\SV\\Compressor";

class MeasurementChain : public ::testing::Test {
protected:
    MeasurementChain() : w(&RecordingWizard::registerInstead)
    {
        w.set("ConfigString", w.get("LoadedConfigString"));
        user = w.get("LoadedConfigString");
    }

    RecordingWizard& wizard() const { return dynamic_cast<RecordingWizard&>(w.nodeObject("Wizard")); }
    bool presetHolds(const std::string& objectName) const
    {
        return w.rig.node().findVD(1, Admin)->hasProcessingObject(PyxString(objectName), Admin, true);
    }

    WizardRig w;
    std::string user;
};

TEST_F(MeasurementChain, LeavingTheWizardPutsTheUsersChainAndSettingsBack)
{
    ASSERT_EQ("SUCCESS", w.get("LastLoadStatus"));
    ASSERT_EQ(std::string::npos, w.rig.set(*w.rig.user, kCompressor, "On").find("error"));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, wizard().UpdateTunoraConfigLoaded(1));
        EXPECT_TRUE(presetHolds("Tunora"));
        EXPECT_FALSE(presetHolds("StereoGEQ"));
    }
    EXPECT_EQ("Disabled", w.rig.get(*w.rig.user, kAutosave));
    EXPECT_NE(std::string::npos, w.get("LoadedConfigString").find("TarvoxTunora"));

    w.set("WizardState", "5");
    w.set("WizardState", "0");
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(0, wizard().m_TunoraConfigLoaded.value);
        EXPECT_FALSE(presetHolds("Tunora"));
        EXPECT_TRUE(presetHolds("StereoGEQ"));
    }
    EXPECT_EQ("Enabled", w.rig.get(*w.rig.user, kAutosave));
    EXPECT_EQ("On", w.rig.get(*w.rig.user, kCompressor));
    // Rebuilt from the chain types the user's chain left behind.
    EXPECT_EQ(std::string::npos, w.get("LoadedConfigString").find("TarvoxTunora"));
    EXPECT_EQ(0u, w.get("LoadedConfigString").find(user));
    EXPECT_EQ("SUCCESS", w.get("LastLoadStatus"));
}

TEST_F(MeasurementChain, InactiveEntryLeavesTheUsersChainAloneWhenNoMeasurementChainIsLoaded)
{
    ASSERT_EQ(std::string::npos, w.rig.set(*w.rig.user, kCompressor, "On").find("error"));
    w.set("LastLoadStatus", "");
    w.set("WizardState", "5");
    w.set("WizardState", "0");
    // No rebuild: a rebuild would have published its status.
    EXPECT_EQ("", w.get("LastLoadStatus"));
    EXPECT_EQ("On", w.rig.get(*w.rig.user, kCompressor));
}

} // namespace
} // namespace wizardtest
} // namespace OV2
