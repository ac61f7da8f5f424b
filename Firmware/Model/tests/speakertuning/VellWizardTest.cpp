// The wizard engine object as the applier and the chain rebuild reach it.
#include <gtest/gtest.h>

#include "structure/PyxObjectStructure.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace {

TEST(VellWizardObject, BothConstructorsBuildTheMembers)
{
    VellWizard prototype(VellWizard::kClassId);
    VellWizard instance(1, VellWizard::kClassId, "Wizard", PyxObjectStructure());
    for (VellWizard* wizard : {&prototype, &instance}) {
        EXPECT_EQ(wizard->getClassId(), 1732);
        EXPECT_EQ(&wizard->getSpeakerTuning().wizard, wizard);
        EXPECT_TRUE(wizard->getConfigHelper().getRows().empty());
        EXPECT_TRUE(wizard->getWizardInfo().speakerTunings.empty());
        EXPECT_EQ(wizard->getScratchScene().getName(), "temp");
        EXPECT_EQ(wizard->getScratchScene().getNumber(), 0);
        // Until a load reads them back, the chain types describe the shipped chain.
        EXPECT_EQ(wizard->inputType, 1);
        EXPECT_EQ(wizard->crossoverType, 4);
        EXPECT_EQ(wizard->geqType, 1);
        EXPECT_EQ(wizard->lowPeqType, 2);
    }
    EXPECT_EQ(instance.getName(), "Wizard");
    EXPECT_EQ(instance.getObjectId(), 1u);
    EXPECT_EQ(VellWizard::_tolvaneClient, nullptr);
}

} // namespace
} // namespace OV2
