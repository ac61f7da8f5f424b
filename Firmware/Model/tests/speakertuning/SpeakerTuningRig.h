#ifndef MODEL_TESTS_SPEAKERTUNINGRIG_H
#define MODEL_TESTS_SPEAKERTUNINGRIG_H

// The speaker-tuning applier of the product's real wizard object: the
// product rig with the shipped chain in the "Preset" VD, on the fixture's
// flash root of tuning and amplifier files.

#include <memory>
#include <string>

#include "addresses/InternalAddress.h"
#include "configstring/VellWizardGuiHelper.h"
#include "console/ConsoleFormats.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "tests/speakertuning/SpeakerTuningFixture.h"
#include "tests/support/ProductRig.h"
#include "tests/support/WizardRig.h"
#include "tunings/tests/configstring/ShippedConfigString.h"
#include "values/PyxValue.h"

namespace OV2 {

class SpeakerTuningRig : public SpeakerTuningFixture {
protected:
    void SetUp() override
    {
        SpeakerTuningFixture::SetUp();
        rig = std::make_unique<objecttest::ProductRig>(&wizardtest::WizardRig::registerClasses,
                                                       [](ConfigVDInstance& preset) {
                                                           VellWizardGuiHelper helper;
                                                           helper.setConfigString(shippedConfigString());
                                                           helper.addChildObjectsToVd(preset);
                                                           helper.vDoWiring(preset);
                                                       });
    }

    void TearDown() override
    {
        rig.reset();
        SpeakerTuningFixture::TearDown();
    }

    PyxObject& nodeObject(const char* name)
    {
        return *rig->node().findVD(0, Admin)->findChildObject(name, Admin, true);
    }
    VellWizard& productWizard() { return dynamic_cast<VellWizard&>(nodeObject("Wizard")); }
    vellSpeakerTuning& applier() { return productWizard().getSpeakerTuning(); }

    static SVBase& sv(PyxObject& object, const std::string& name)
    {
        return *object.findSV(object.findSV(name, Admin, true), Admin);
    }
    // The SV's text as the console lists it.
    static std::string text(PyxObject& object, const std::string& name)
    {
        return sv(object, name).getValueAsString(Admin, ConsoleFormats::listingFormat(), false);
    }
    // Whether the SV holds what it takes when set from the text through its
    // law (the laws round to their steps). The SV keeps its value.
    static ::testing::AssertionResult holds(PyxObject& object, const std::string& name, const std::string& expected)
    {
        SVBase& s = sv(object, name);
        const PyxValue actual = s.getValueAsPyxValue(Admin, false);
        const std::string actualText = text(object, name);
        s.setValueFromString(expected, Admin, false);
        const PyxValue wanted = s.getValueAsPyxValue(Admin, false);
        s.setValueFromPyxValue(actual, Admin, false);
        if (actual == wanted)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is " << actualText << ", not " << expected;
    }
    static void setText(PyxObject& object, const std::string& name, const std::string& value)
    {
        sv(object, name).setValueFromString(value, Admin, true);
    }

    std::unique_ptr<objecttest::ProductRig> rig;
};

} // namespace OV2

#endif
