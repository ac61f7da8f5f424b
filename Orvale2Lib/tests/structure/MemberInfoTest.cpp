/*
 * Checks how MemberInfo composes a member's name from the groups around it, and how it answers for
 * values and labels. The helpers set up a group the way the reader does and compose names into a
 * string that already holds text. Groups are independent slots by type, so setting one type again
 * leaves the others alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "exceptions/OV2Exception.h"
#include "structure/MemberInfo.h"

using namespace OV2;

namespace {

// A group of a type as the class-file reader sets it up: name, separators _.
void group(MemberInfo& info, GroupType type, const char* name, uint32_t index, const char* labels = "")
{
    info.setName(type, name);
    info.setSpaceString(type, "_");
    info.setDelimiterString(type, "_");
    info.setEnums(type, labels);
    // The index counts from 0 and the start number 1 is added for display, so index 0 reads "1" in
    // a name.
    info.setValue(type, index, 1);
}

std::string fullName(const MemberInfo& info, const char* own)
{
    // Works on a copy so that the caller's info can be used again with another member name.
    MemberInfo copy = info;
    copy.setName(GroupId, own);
    // The old text must be replaced, not appended to.
    PyxString out("stale");
    copy.getFullName(out);
    return out;
}

std::string scopedName(const MemberInfo& info, const char* name)
{
    PyxString out("stale");
    info.getFullName(out, name);
    return out;
}

} // namespace

TEST(MemberInfo, FullNamesFromTheEnclosingGroups)
{
    MemberInfo none;
    EXPECT_EQ("Gain", fullName(none, "Gain"));

    MemberInfo band;
    group(band, GroupBand, "Band", 0);
    EXPECT_EQ("Band_1_Gain", fullName(band, "Gain"));

    MemberInfo channel;
    group(channel, GroupChannel, "Ch", 0, "L,R");
    // A labelled channel goes behind the name as its label; the group's own name "Ch" does not
    // appear.
    EXPECT_EQ("Gain_L", fullName(channel, "Gain"));

    MemberInfo loop;
    group(loop, GroupNumber, "Loop", 2);
    // A number group adds just its number behind the name: 2 + 1 = 3.
    EXPECT_EQ("Gain_3", fullName(loop, "Gain"));

    MemberInfo both;
    group(both, GroupBand, "Band", 1);
    group(both, GroupChannel, "Ch", 1, "L,R");
    EXPECT_EQ("Band_2_Gain_R", fullName(both, "Gain"));
    // An inner group of the same type replaces the outer one.
    group(both, GroupBand, "Band", 4);
    EXPECT_EQ("Band_5_Gain_R", fullName(both, "Gain"));
}

TEST(MemberInfo, ValueTexts)
{
    MemberInfo info;
    info.setName(GroupBand, "Band");
    info.setValue(GroupBand, 0, 1);
    // No separators were set here, so the default blank is used.
    EXPECT_EQ("Band 1", info.getValueText(GroupBand));
    info.setEnums(GroupSlot, "L,R,Sub");
    info.setValue(GroupSlot, 2, 1);
    EXPECT_EQ("Sub", info.getValueText(GroupSlot));
    info.setValue(GroupSlot, 3, 1);
    // Index 3 is past the three labels. The text is empty, with no fall back to a number, while
    // getSlot below still answers 3.
    EXPECT_EQ("", info.getValueText(GroupSlot));
    info.setEnums(GroupChannel, "Front L,Front R,Back L");
    info.setValue(GroupChannel, 1, 1);
    EXPECT_EQ("Front R", info.getValueText(GroupChannel));
    EXPECT_EQ(1u, info.getChannel());
    EXPECT_EQ(3u, info.getSlot());
}

TEST(MemberInfo, AnEmptyLabelAddsNothingToTheName)
{
    MemberInfo info;
    group(info, GroupSlot, "Slot", 3, "L,R,Sub");
    // The separator is left out together with the label, so no trailing "_" remains.
    EXPECT_EQ("Gain", fullName(info, "Gain"));
}

TEST(MemberInfo, ScopedNamesSelectTheirGroups)
{
    MemberInfo info;
    group(info, GroupBand, "Band", 1);
    group(info, GroupChannel, "Ch", 1, "L,R");
    // The scope keeps the band part and drops the channel label; a bare "::" drops both.
    EXPECT_EQ("Band_2_Gain", scopedName(info, "band::Gain"));
    EXPECT_EQ("Gain", scopedName(info, "::Gain"));
    EXPECT_EQ("Band_2_Gain_R", scopedName(info, "Gain"));
    MemberInfo plain;
    // With no group set, the scope still puts the default blank in front of the name.
    EXPECT_EQ(" Mute", scopedName(plain, "slot::Mute"));
}

TEST(MemberInfo, LabelLookUp)
{
    MemberInfo info;
    char buffer[8] = "keep";
    info.getEnumString(GroupChannel, buffer, sizeof buffer);
    // Without labels the buffer is left as it was.
    EXPECT_STREQ("keep", buffer);
    info.setEnums(GroupChannel, "Left side,R");
    info.setValue(GroupChannel, 0, 0);
    info.getEnumString(GroupChannel, buffer, sizeof buffer);
    // Eight bytes hold seven characters and the terminator, so the label is cut.
    EXPECT_STREQ("Left si", buffer);
    info.setValue(GroupChannel, 5, 0);
    info.getEnumString(GroupChannel, buffer, sizeof buffer);
    // With labels set, an index past the last one does write: the text becomes empty.
    EXPECT_STREQ("", buffer);
}

TEST(MemberInfo, GroupTypesAboveTheMembersOwnAreRefused)
{
    MemberInfo info;
    // GroupId is still a valid type and reads 0 while unset; 5 is refused by both getters.
    EXPECT_EQ(0u, info.getGroupValue(GroupId));
    try {
        info.getGroupName(5);
        ADD_FAILURE();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Unknown group type in structure", e.what());
    }
    EXPECT_THROW(info.getGroupValue(5), OV2Exception);
}
