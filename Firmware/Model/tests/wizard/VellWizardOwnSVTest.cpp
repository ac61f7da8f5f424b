// How the wizard and its steps write the wizard object's own SVs: by id, as
// the internal requester, with notification, refused with the SV's id when
// the SV cannot take a value of that kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exceptions/Exceptions.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/ObjectCallback.h"
#include "statevars/SVBase.h"
#include "tests/support/WizardRig.h"

namespace OV2 {
namespace wizardtest {
namespace {

// Records the ids of the SV changes the wizard object reports.
class ChangeLog : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress& requester) override
    {
        // Both vectors grow together, so the same index in each describes the same change.
        ids.push_back(sv.getId());
        byAdmin.push_back(isAdmin(requester));
    }
    std::vector<uint16_t> ids;
    std::vector<bool> byAdmin;
};

class OwnSVs : public ::testing::Test {
protected:
    WizardRig w;
};

TEST_F(OwnSVs, UserMessageReachesTheController)
{
    {
        // Direct calls into the wizard need the global lock, and the block ends before w.get
        // because the console line takes that same lock. A std::mutex is not recursive, so reading
        // inside the block would lock it twice on one thread.
        std::lock_guard<std::mutex> hold(globalLock);
        w.wizard().setUserMessage("Tuning not found");
    }
    EXPECT_EQ("Tuning not found", w.get("LastLoadStatus"));
}

TEST_F(OwnSVs, TextsAndNumbersLandAsTheSVReadsThem)
{
    struct Case {
        uint16_t id;
        const char* svName;
        const char* text; // null: write the number
        uint32_t number;
        const char* expected;
    };
    // A null text selects the numeric overload of setOwnSV, and the number column is ignored
    // otherwise. Expected values are the texts a console "get" gives, so 7 reads back as "7".
    const Case cases[] = {
        {VellWizard::kWizardExit, "WizardExit", "Yes", 0, "Yes"},
        {VellWizard::kWizardChoice, "WizardChoice", "Yes", 0, "Yes"},
        {VellWizard::kLoadedConfigString, "LoadedConfigString", "PRESET,x", 0, "PRESET,x"},
        {VellWizard::kLevelAssistOutput, "LevelAssistOutput", nullptr, 7, "7"},
        {VellWizard::kCurrentMicPosition, "CurrentMicPosition", nullptr, 3, "3"},
        {VellWizard::kWizardState, "WizardState", nullptr, 42, "42"},
        // An enumerated SV takes the number as its index.
        {VellWizard::kTargetCurve, "TargetCurve", nullptr, 2, "750 Person Room DT"},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> hold(globalLock);
            if (c.text != nullptr)
                w.wizard().setOwnSV(c.id, PyxString(c.text));
            else
                w.wizard().setOwnSV(c.id, c.number);
        }
        EXPECT_EQ(c.expected, w.get(c.svName)) << c.svName;
    }
}

TEST_F(OwnSVs, WritesNotifyAsTheInternalRequester)
{
    // The log is a local that dies before the rig does, so it has to be removed from the wizard
    // again before the test ends.
    ChangeLog log;
    std::lock_guard<std::mutex> hold(globalLock);
    VellWizard& wizard = w.wizard();
    wizard.addCallback(&log);
    wizard.setOwnSV(VellWizard::kLevelAssistOutput, 5u);
    wizard.setUserMessage("SUCCESS");
    wizard.removeCallback(&log);
    // The second id shows that setUserMessage is itself a write to LastLoadStatus. The changes
    // arrive in call order, once per write.
    EXPECT_EQ((std::vector<uint16_t>{VellWizard::kLevelAssistOutput, VellWizard::kLastLoadStatus}), log.ids);
    EXPECT_EQ((std::vector<bool>{true, true}), log.byAdmin);
}

TEST_F(OwnSVs, AValueOfTheWrongKindIsRefusedWithTheSVsId)
{
    struct Case {
        uint16_t id;
        const char* text;
    };
    // One text that is no number for a numeric SV, and two that are not among the texts of their
    // enumerated SVs.
    const Case cases[] = {
        {VellWizard::kWizardState, "forty"},
        {VellWizard::kWizardChoice, "Maybe"},
        {VellWizard::kWizardEvent, "Jump"},
    };
    std::lock_guard<std::mutex> hold(globalLock);
    for (const Case& c : cases) {
        // Taken before the attempt, so that the check after the catch proves a refused write
        // leaves the old value standing.
        const std::string before =
            w.wizard().findSV(c.id, Admin)->getValueAsString(Admin, ControlLawStringFormat(), false);
        try {
            w.wizard().setOwnSV(c.id, PyxString(c.text));
            // ADD_FAILURE does not end the test, so the remaining cases still run. An exception of
            // another type is not caught here and fails the test as a whole.
            ADD_FAILURE() << c.text << " was taken";
        } catch (const BadSVTypeException& e) {
            // The message has to name the SV by its decimal id.
            EXPECT_NE(std::string::npos, std::string(e.what()).find("SV id = " + std::to_string(c.id))) << e.what();
        }
        EXPECT_EQ(before, w.wizard().findSV(c.id, Admin)->getValueAsString(Admin, ControlLawStringFormat(), false));
    }
}

TEST_F(OwnSVs, AMissingIdIsTheBadSVError)
{
    std::lock_guard<std::mutex> hold(globalLock);
    // Here 42 is an SV id the wizard does not have. Both overloads are tried, since text and
    // number writes must report a missing SV alike.
    EXPECT_THROW(w.wizard().setOwnSV(42, PyxString("x")), BadSVException);
    EXPECT_THROW(w.wizard().setOwnSV(42, 1u), BadSVException);
}

} // namespace
} // namespace wizardtest
} // namespace OV2
