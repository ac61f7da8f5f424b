/*
 * Checks how a PyxObject finds its SVs by id, name and alias, and how the requester's rights
 * change the answer. The fixture hangs one object, Amp, in a tree; three of its four SV names
 * differ in letter case alone, so exact and case-insensitive look-ups can disagree. Tests ask as
 * Admin or as user 5, who is granted rights SV by SV through the object's security.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestSupport.h"
#include "addresses/NetObjectAddress.h"

namespace OV2::test {
namespace {

class SVTableTest : public ::testing::Test {
protected:
    // The body runs after svClass and tree are built, so it may use both although they are
    // declared below it.
    SVTableTest() { object = tree.add(tree.vd, 5, "Amp", svClass.expansion()); }

    SVClass svClass{{{1, "Gain"}, {2, "gain"}, {3, "GAIN"}, {4, "Mute"}}};
    TreeFixture tree;
    PyxObject* object = nullptr;
};

TEST_F(SVTableTest, DuplicatesAreRefusedAndLeaveTheTablesAlone)
{
    SVBase* gain = object->findSV(1, Admin);
    SVDefinition<float> definition(9, 0xDFFF, "X", "", 0, 0x7, 0.0f, 1.0f, 0.0f);
    uint32_t counter = 1;
    definition.initializeDefinitions(object, counter);

    // Id 1 is taken while "Fresh" is free, so the refusal must come from the id; the next attempt
    // turns this round with the free id 9 and the taken name "Mute".
    std::unique_ptr<SVBase> sameId(definition.createSV(1));
    try {
        object->addSV(sameId.get(), "Fresh");
        FAIL();
    } catch (const DuplicateSVException& e) {
        EXPECT_STREQ("SV already exists. SV id = 1", e.what());
    }
    std::unique_ptr<SVBase> sameName(definition.createSV(9));
    try {
        object->addSV(sameName.get(), "Mute");
        FAIL();
    } catch (const DuplicateSVException& e) {
        EXPECT_STREQ("SV already exists. SV name = Mute", e.what());
    }
    EXPECT_FALSE(object->hasSV(9, Admin));
    EXPECT_EQ(gain, object->findSV(1, Admin));

    // An alias may name an SV the table does not hold; a taken name may not.
    object->addSVAlias(sameName.get(), "Spare");
    EXPECT_THROW(object->addSVAlias(gain, "Mute"), DuplicateSVException);
    object->addSVAlias(gain, "Volume");
    EXPECT_EQ(1, object->findSV(PyxString("Volume"), Admin, true));
}

TEST_F(SVTableTest, UnreadableSVsLookAbsent)
{
    const NetObjectAddress user = userRequester(5);
    object->getSecurity().setSVUserPermissions(5, 4, RIGHT_READ_SV);
    // SV 1 exists but is hidden from user 5, and SV 40 does not exist. Both must give the same
    // text, or the message would reveal hidden SVs.
    for (uint16_t id : {uint16_t{1}, uint16_t{40}}) {
        try {
            object->findSV(id, user);
            FAIL();
        } catch (const BadSVException& e) {
            EXPECT_EQ("SV not found. SV id = " + std::to_string(id), e.what());
        }
        EXPECT_FALSE(object->hasSV(id, user));
    }
    EXPECT_TRUE(object->hasSV(4, user));
    std::vector<uint16_t> ids;
    object->getSVIds(ids, user);
    EXPECT_EQ(std::vector<uint16_t>{4}, ids);
    // ids still holds 4 from the previous call. Appending would give 4, 1, 2, 3, 4, so the call
    // has to replace the contents.
    object->getSVIds(ids, Admin);
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3, 4}), ids);
}

TEST_F(SVTableTest, NameLookUps)
{
    struct Case {
        const char* name;
        bool exact;
        int expected; // -1: not found
    };
    // "gAiN" has no exact match, but ignoring case it fits SVs 1, 2 and 3. The tie goes to the
    // name that sorts first, "GAIN", hence id 3.
    const Case cases[] = {
        {"Gain", true, 1},  {"gain", true, 2},  {"GAIN", true, 3}, {"gAiN", true, -1},
        {"gAiN", false, 3}, {"MUTE", false, 4}, {"Mute", true, 4}, {"Mutes", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected >= 0, object->hasSV(PyxString(c.name), Admin, c.exact)) << c.name;
        if (c.expected >= 0) {
            EXPECT_EQ(c.expected, object->findSV(PyxString(c.name), Admin, c.exact)) << c.name;
        } else {
            try {
                object->findSV(PyxString(c.name), Admin, c.exact);
                ADD_FAILURE() << c.name;
            } catch (const BadSVException& e) {
                EXPECT_EQ(std::string("SV not found. SV name = ") + c.name, e.what());
            }
        }
    }
}

TEST_F(SVTableTest, CaseInsensitiveLookUpSkipsNamesTheRequesterCannotRead)
{
    const NetObjectAddress user = userRequester(5);
    object->getSecurity().setSVUserPermissions(5, 2, RIGHT_READ_SV);
    // "GAIN" orders first, but only "gain" is readable.
    EXPECT_EQ(2, object->findSV(PyxString("Gain"), user, false));
    // SV 1 carries exactly this name, yet user 5 cannot read it, so the look-up fails as if it
    // were absent.
    EXPECT_THROW(object->findSV(PyxString("Gain"), user, true), BadSVException);
}

TEST_F(SVTableTest, ScriptVariablesComeFromAttributesThenSVs)
{
    object->setSvValue<float>(1, 2.5f, Admin);
    EXPECT_TRUE(object->hasVariable("Gain"));
    EXPECT_EQ(PyxValue(2.5f), object->getVariable("Gain"));
    EXPECT_EQ(PyxValue(PyxString("Amp")), object->getVariable("Instance_Name"));
    EXPECT_FALSE(object->hasVariable("gAIN"));
    // An unknown variable yields a text value instead of an exception, unlike findAttribute below,
    // so callers must use hasVariable to tell the two apart.
    EXPECT_EQ(PyxValue(PyxString("Variable Not Found!")), object->getVariable("Nothing"));
    try {
        object->findAttribute(PyxString("Nothing"));
        FAIL();
    } catch (const BadAttributeException& e) {
        EXPECT_STREQ("Attribute not found. Attrib id = 0", e.what());
    }
}

TEST_F(SVTableTest, SVPathNamesTheSV)
{
    EXPECT_EQ("\\\\V\\Amp\\SV\\Mute", object->getSVPath(4));
    EXPECT_THROW(object->getSVPath(40), BadSVException);
}

} // namespace
} // namespace OV2::test
