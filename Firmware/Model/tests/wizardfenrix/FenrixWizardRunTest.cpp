// The controller's way through the Fenrix set-up: the state number, the
// events and the answers written into the wizard object's SVs over the
// console, the model ticking as its main loop does, the suppressor's filter
// count coming from the simulated DSP.
#include <gtest/gtest.h>

#include <string>

#include "objects/Compressor.h"
#include "tests/wizardfenrix/FenrixWizardRig.h"

namespace OV2 {
namespace objecttest {
namespace {

class FenrixWizardRun : public ::testing::Test {
protected:
    void event(const char* name) { f.setWizard("WizardEvent", name); }
    std::string state() { return f.getWizard("WizardState"); }
    // Model ticks until the wizard shows the state: the number of ticks
    // made, or 0 when it does not within `limit`.
    int ticksUntilState(const std::string& number, int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            f.modelTick();
            if (state() == number)
                return n;
        }
        return 0;
    }

    FenrixWizardRig f;
};

TEST_F(FenrixWizardRun, AllWizardsRunFromStartToCompleteAndTellTheController)
{
    f.setFenrix("Fenrix", "On");
    f.setFenrix("FilterMode", "Live");
    f.setFenrix("MaxFixedFilters", "2");
    f.placeFilter(3, 1);
    f.setWizard("WizardRunAll", "Wizards");

    f.setWizard("WizardState", "87");
    EXPECT_EQ("87", state());
    EXPECT_EQ(21, ticksUntilState("88", 100));
    event("Next");
    EXPECT_EQ("89", state());
    event("Next");
    EXPECT_EQ("90", state());
    EXPECT_EQ("On", f.getFenrix("Fenrix")); // lowering the mixer leaves it alone

    event("Next");
    EXPECT_EQ("91", state());
    EXPECT_EQ("Off", f.getFenrix("Fenrix"));
    EXPECT_EQ("Fixed", f.getFenrix("FilterMode"));
    EXPECT_EQ("None", f.getFenrix("Band_1_Type"));
    EXPECT_EQ("Yes", f.getWizard("WizardChoice"));

    event("Next"); // the default count
    EXPECT_EQ("93", state());
    EXPECT_EQ("6", f.getFenrix("MaxFixedFilters"));
    event("Next");
    EXPECT_EQ("94", state());
    EXPECT_EQ("On", f.getFenrix("Fenrix"));
    EXPECT_FLOAT_EQ(0.0f, f.dsp("Bypass"));

    // The ring-out: three filters, then all six.
    f.setFilterCount(3);
    EXPECT_EQ(0, ticksUntilState("96", 40));
    EXPECT_EQ("94", state());
    f.setFilterCount(6);
    EXPECT_EQ(22, ticksUntilState("96", 100));
    EXPECT_EQ(41, ticksUntilState("97", 100));

    event("Next");
    EXPECT_EQ("98", state());
    EXPECT_EQ("Live", f.getFenrix("FilterMode"));
    EXPECT_FLOAT_EQ(1.0f, f.dsp("FilterMode"));
    event("Next");
    EXPECT_EQ("99", state());
    EXPECT_EQ("No", f.getWizard("WizardExit"));
    EXPECT_EQ(21, ticksUntilState("0", 100));
    EXPECT_EQ("Yes", f.getWizard("WizardExit"));
    EXPECT_EQ("None", f.getWizard("WizardRunAll"));
}

TEST_F(FenrixWizardRun, FenrixWizardAloneWithOwnCountAQuestionAndAWayBack)
{
    f.setFenrix("MaxFixedFilters", "4");
    f.setFilterCount(0);
    f.setWizard("WizardState", "87");
    EXPECT_EQ(21, ticksUntilState("88", 100));
    event("Next");
    event("Next");
    event("Next");
    ASSERT_EQ("91", state());
    f.setWizard("WizardChoice", "No");
    event("Next");
    EXPECT_EQ("92", state());
    EXPECT_EQ("4", f.getFenrix("MaxFixedFilters")); // left to the user's page
    f.setFenrix("MaxFixedFilters", "3");
    event("Next");
    EXPECT_EQ("93", state());
    event("Next");
    ASSERT_EQ("94", state());

    // One filter, then nothing for 10 s: the wizard asks.
    f.setFilterCount(1);
    EXPECT_EQ(202, ticksUntilState("95", 400));
    EXPECT_EQ("Yes", f.getWizard("WizardChoice"));
    f.setWizard("WizardChoice", "No");
    event("Next"); // not done yet: ring out again
    EXPECT_EQ("94", state());
    EXPECT_EQ(202, ticksUntilState("95", 400));
    // The last wanted filter arrives while the question is shown.
    f.setFilterCount(3);
    EXPECT_EQ(22, ticksUntilState("96", 100));

    event("Previous");
    EXPECT_EQ("90", state());
    f.setFenrix("Fenrix", "On");
    f.placeFilter(2, 1);
    event("Previous");
    EXPECT_EQ("89", state());
    EXPECT_EQ("Off", f.getFenrix("Fenrix"));
    EXPECT_EQ("None", f.getFenrix("Band_1_Type"));
    event("Exit");
    EXPECT_EQ("0", state());
    EXPECT_EQ("No", f.getWizard("WizardExit"));
}

// An object named "Fenrix" that is no suppressor lacks the SVs the steps
// use: the failure ends as the user message, and on the timer path the
// wizard goes back to Inactive.
TEST(FenrixWizardRunFailure, AnObjectNamedFenrixWithoutItsSvsEndsTheWizardWithAMessage)
{
    FenrixWizardRig f("Fenrix", Compressor::kClassId);
    f.setWizard("WizardState", "94");
    EXPECT_EQ("SV not found. SV name = Fenrix", f.getWizard("LastLoadStatus"));
    EXPECT_EQ("94", f.getWizard("WizardState"));
    f.modelTick();
    EXPECT_EQ("SV not found. SV name = NumFilters", f.getWizard("LastLoadStatus"));
    f.modelTick(); // the chart went back to Inactive; this tick shows it
    EXPECT_EQ("0", f.getWizard("WizardState"));
}

} // namespace
} // namespace objecttest
} // namespace OV2
