// Every speaker combination the setup wizard's choosers can build from the
// shipped tunings applies: the real wizard object over a copy of the flash
// tree's tuning and amplifier folders, each main speaker in each mode its
// page offers, without subs and with each sub in each sub mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "records/CabinetInfo.h"
#include "settings/HostSettings.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "tests/productdata/ProductDataSupport.h"
#include "tests/support/WizardRig.h"
#include "wizard/SetupChoiceSVs.h"

namespace OV2 {
namespace productdata {
namespace {

namespace fs = std::filesystem;

class ShippedSpeakerChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "speaker-choicesXXXXXX").string();
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        const std::string flash = usrFolder().substr(0, usrFolder().rfind("/usr"));
        fs::create_directories(root + "/pelkoftp");
        fs::copy(flash + "/pelkoftp/SpeakerTunings", root + "/pelkoftp/SpeakerTunings", fs::copy_options::recursive);
        fs::copy(flash + "/pelkoftp/AmplifierData", root + "/pelkoftp/AmplifierData", fs::copy_options::recursive);
        Platform::setFlashRoot(root);
        rig = std::make_unique<wizardtest::WizardRig>();
    }
    void TearDown() override
    {
        rig.reset();
        Platform::resetHostSettings();
        fs::remove_all(root);
    }

    void choose(const std::string& name, const PyxString& text)
    {
        PyxObject& choices = setupchoices::currentChoices(rig->wizard());
        setupchoices::write(*choices.findSV(choices.findSV(name, Admin, true), Admin), text);
    }
    static std::string identity(const PyxString& text)
    {
        CabinetInfo cabinet;
        setupchoices::parseRecord(text, cabinet);
        return cabinet.Brand + " " + cabinet.Series + " " + cabinet.Model;
    }

    std::string root;
    std::unique_ptr<wizardtest::WizardRig> rig;
};

TEST_F(ShippedSpeakerChoices, EveryCombinationTheChoosersOfferApplies)
{
    VellWizard& wizard = rig->wizard();
    WizardInfo& database = wizard.getWizardInfo();
    database.buildInfo();
    ASSERT_FALSE(database.mainSpeakerList.empty());
    ASSERT_FALSE(database.subSpeakerList.empty());
    {
        vellSpeakerTuning defaults(wizard); // amplifiers and the rest as a new setup chooses them
        ASSERT_TRUE(defaults.defaultCurrentChoices());
    }
    int combinations = 0;
    for (const PyxString& main : database.mainSpeakerList) {
        CabinetInfo cabinet;
        ASSERT_TRUE(setupchoices::parseRecord(main, cabinet));
        // A speaker with one input is always "Passive"; with more the page offers both.
        std::vector<std::string> modes{"Passive"};
        if (database.getMaxSpeakerInputs(cabinet) > 1)
            modes.push_back("2Way");
        std::vector<std::pair<std::string, std::string>> subs{{"No", ""}};
        for (const PyxString& sub : database.subSpeakerList)
            for (const char* subMode : {"Stereo", "Mono"})
                subs.push_back({sub, subMode});
        for (const std::string& mode : modes) {
            for (const auto& sub : subs) {
                const std::string name = identity(main) + " " + mode +
                                         (sub.second.empty() ? "" : " with " + identity(sub.first) + " " + sub.second);
                SCOPED_TRACE(name);
                choose("MainSpeaker", main);
                choose("MainSpeakerMode", mode);
                choose("UsingSubSpeaker", sub.second.empty() ? "No" : "Yes");
                if (!sub.second.empty()) {
                    choose("SubSpeaker", sub.first);
                    choose("SubSpeakerMode", sub.second);
                }
                wizard.setUserMessage("");
                vellSpeakerTuning tuner(wizard);
                EXPECT_NO_THROW(tuner.apply());
                EXPECT_EQ("SUCCESS", std::string(setupchoices::read(*wizard.findSV(VellWizard::kLastLoadStatus, Admin))));
                ++combinations;
            }
        }
    }
    // Five mains (two of them in two modes), three subs in two modes each.
    EXPECT_EQ(7 * 7, combinations);
}

} // namespace
} // namespace productdata
} // namespace OV2
