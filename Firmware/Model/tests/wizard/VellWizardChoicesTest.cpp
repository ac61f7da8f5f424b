// The wizard's choice stores: an instance's "Stored" property decides, on
// every read of an SV's flags, whether its SVs belong to presets and to the
// saved current settings; no other flag bit is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/PyxObjectSettings.h"
#include "statevars/SVBase.h"
#include "tests/support/WizardRig.h"
#include "wizard/VellWizardChoices.h"

namespace OV2 {
namespace wizardtest {
namespace {

constexpr uint32_t kStoredFlags = SVBase::FLAG_IN_PRESETS | SVBase::FLAG_IN_CURRENT;
// Bits that have to come through overrideSvFlags unchanged. The two raw values add bit 17 and the
// top bit of the 32-bit word to the named flags.
constexpr uint32_t kOthers =
    SVBase::FLAG_DEVELOPER | SVBase::FLAG_SENSOR | SVBase::FLAG_EVENT | SVBase::FLAG_MODIFIED | 0x20000u | 0x80000000u;

struct Instance {
    const char* name;
    const char* stored; // null: no "Stored" property
    bool keeps;
};

// The match is exact and case-sensitive: "yes" counts as not stored, just like "No". A missing
// property keeps the SVs while an empty one does not, so absence and empty text must stay
// distinct.
const Instance kInstances[] = {
    {"Absent", nullptr, true}, {"Yes", "Yes", true}, {"LowerCase", "yes", false},
    {"No", "No", false},       {"Empty", "", false},
};

class Choices : public ::testing::Test {
protected:
    // The chain runs while the rig is being constructed, before the fixture body, so the stores
    // are compiled together with the rest of the "Preset" VD. No extra registration is passed,
    // because WizardRig already registers the model's classes.
    Choices()
        : w(nullptr, [](ConfigVDInstance& preset) {
              uint32_t id = 10;
              for (const Instance& i : kInstances) {
                  // Built anew for each row, so one row's "Stored" property cannot carry over to
                  // the next.
                  PyxObjectSettings settings;
                  // A null leaves the property out altogether; the "Empty" row still adds one,
                  // with an empty text.
                  if (i.stored != nullptr)
                      settings.addProperty("Stored", PyxValue(PyxString(i.stored)));
                  preset.createChild(id++, VellWizardChoices::kClassId, i.name, settings);
              }
          })
    {
    }

    VellWizardChoices& instance(const std::string& name)
    {
        // A reference cast throws std::bad_cast when the named object is of another class, so a
        // wrong setup ends the test here and not with a null access later.
        return dynamic_cast<VellWizardChoices&>(w.rig.object(name));
    }

    WizardRig w;
};

TEST_F(Choices, StoredPropertyDecidesBothFlagsAndLeavesTheOthers)
{
    // The words start with neither bit, both, or just one of them, without and with the other
    // flags, so setting as well as clearing is exercised.
    const uint32_t words[] = {0u,      kStoredFlags,          SVBase::FLAG_IN_PRESETS, SVBase::FLAG_IN_CURRENT,
                              kOthers, kOthers | kStoredFlags};
    for (const Instance& i : kInstances) {
        VellWizardChoices& choices = instance(i.name);
        // One SV is enough here because the words are passed in by hand; the next test goes
        // through every SV of each instance.
        const SVBase& sv = *choices.getSVs().begin()->second;
        for (uint32_t word : words) {
            // overrideSvFlags changes its argument in place, so the input is copied and stays
            // available for the expected value.
            uint32_t flags = word;
            choices.overrideSvFlags(sv, flags);
            // Both bits are first removed and then set together or not at all. For example,
            // FLAG_IN_PRESETS alone becomes 0 for "No" and both flags for "Yes"; a single bit does
            // not survive as it was.
            EXPECT_EQ((word & ~kStoredFlags) | (i.keeps ? kStoredFlags : 0u), flags) << i.name << " word " << word;
        }
    }
}

TEST_F(Choices, EverySVReportsTheInstancesDecision)
{
    for (const Instance& i : kInstances) {
        VellWizardChoices& choices = instance(i.name);
        // The count also keeps the loop below from passing on an empty map.
        ASSERT_EQ(17u, choices.getSVs().size()) << i.name;
        for (const auto& entry : choices.getSVs()) {
            const SVBase& sv = *entry.second;
            // Asked through the SV itself and not by calling overrideSvFlags, which shows that the
            // owning instance's decision reaches the SV's readers.
            EXPECT_EQ(i.keeps, sv.isInPresets()) << i.name << " " << sv.getName();
            EXPECT_EQ(i.keeps, sv.isInCurrent()) << i.name << " " << sv.getName();
        }
    }
}

TEST_F(Choices, TheDesignKeepsOnlyTheStoredChoices)
{
    // These two stores come from the product's design in the node VD, not from kInstances, so this
    // checks the property values the design gives them.
    auto& stored = dynamic_cast<VellWizardChoices&>(w.nodeObject("SetupWizardStoredChoices"));
    auto& current = dynamic_cast<VellWizardChoices&>(w.nodeObject("SetupWizardCurrentChoices"));
    EXPECT_EQ(kStoredFlags, stored.getSVs().begin()->second->getFlags() & kStoredFlags);
    EXPECT_EQ(0u, current.getSVs().begin()->second->getFlags() & kStoredFlags);
}

TEST_F(Choices, TheStoresCarryTheNamesTheirReadersUse)
{
    // Code that looks these SVs up by text depends on the exact spelling. The list has 17 entries,
    // the same number the "Preset" instances are checked for above.
    const char* const names[] = {"InputMixing",
                                 "GEQSetup",
                                 "MainSpeaker",
                                 "MainSpeakerMode",
                                 "UsingSubSpeaker",
                                 "SubSpeaker",
                                 "SubSpeakerMode",
                                 "HighAmplifier",
                                 "HighAmplifierSensitivity",
                                 "HighAmplifierLevel",
                                 "MidAmplifier",
                                 "MidAmplifierSensitivity",
                                 "MidAmplifierLevel",
                                 "LowAmplifier",
                                 "LowAmplifierSensitivity",
                                 "LowAmplifierLevel",
                                 "LowAmplifierBridgeMode"};
    for (const char* store : {"SetupWizardCurrentChoices", "SetupWizardStoredChoices"}) {
        PyxObject& choices = w.nodeObject(store);
        for (const char* name : names)
            EXPECT_TRUE(choices.hasSV(PyxString(name), Admin, true)) << store << " " << name;
    }
}

TEST(ChoicesPrototype, CountsAsStoredUntilInitReadsTheProperty)
{
    // Constructed from the class id alone and never initialised, so it has read no property. The
    // rig serves only to lend an SV for the call.
    VellWizardChoices prototype(VellWizardChoices::kClassId);
    WizardRig w;
    // Borrowed from the store whose own instance clears both bits, so the bits expected below can
    // come only from the prototype's initial state.
    const SVBase& sv = *w.nodeObject("SetupWizardCurrentChoices").getSVs().begin()->second;
    uint32_t flags = kOthers;
    prototype.overrideSvFlags(sv, flags);
    EXPECT_EQ(kOthers | kStoredFlags, flags);
}

} // namespace
} // namespace wizardtest
} // namespace OV2
