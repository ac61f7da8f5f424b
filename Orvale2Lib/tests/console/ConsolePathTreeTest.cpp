// The console's path tree: listing and resolving every element kind, path
// strings, saving and restoring, several devices and the naming modes.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

using ConsolePathTree = ConsoleTree;

// Pins the exact text of both listing commands for the element kinds. lc prints the bare child
// names, while ls adds a ".." row below the root and a value behind each name, left empty where
// the element has none. A new attribute or a changed default in the shared tree alters these
// strings.
TEST_F(ConsolePathTree, ListingsOfEveryKind)
{
    auto c = console();
    // Gain runs from -20 to 20 dB, so its value 0 reads as 50% in the % view, and the "*" row
    // joins the $, f, % and r views in that order: "0.0dB 0 50% 0". A leaf such as f or AT\Min
    // still lists without error, as an empty frame.
    const std::vector<LineReply> cases = {
        {"lc\n", "lc \"\\\\\"\n\tV\nendlc\n"},
        {"ls V\n", "ls \"\\\\V\"\n\t.. : \n\tAmp : \n\tSV : \n\tAT : \nendls\n"},
        {"lc V\\Amp\n", "lc \"\\\\V\\Amp\"\n\tEq\n\tSV\n\tAT\nendlc\n"},
        {"ls V\\Amp\\SV\n", "ls \"\\\\V\\Amp\\SV\"\n\t.. : \n\tGain : 0.0dB\n\tMode : Off\n\tLevel : 0\n"
                            "\tCount : 10\n\t* : \nendls\n"},
        {"ls V\\Amp\\SV\\*\n", "ls \"\\\\V\\Amp\\SV\\*\"\n\t.. : \n\t$ : \n\tf : \n\t% : \n\tr : \n\t* : \nendls\n"},
        {"ls V\\Amp\\AT\n", "ls \"\\\\V\\Amp\\AT\"\n\t.. : \n\tClass_Name : Unknown\n"
                            "\tInstance_Name : Amp\n\tFlags : 0\n\tTrim : 0\nendls\n"},
        {"ls V\\Amp\\AT\\Trim\n", "ls \"\\\\V\\Amp\\AT\\Trim\"\n\t.. : \nendls\n"},
        {"ls V\\Amp\\SV\\Gain\n", "ls \"\\\\V\\Amp\\SV\\Gain\"\n\t.. : \n\t$ : 0.0dB\n\tf : 0\n\t% : 50%\n\tr : 0\n"
                                  "\t* : 0.0dB 0 50% 0\n\tMin : -20.0dB\n\tMax : 20.0dB\n\tSensor : false\n"
                                  "\tEnabled : true\n\tType : Float32\n\tAT : \n\tEN : \nendls\n"},
        {"ls V\\Amp\\SV\\Gain\\AT\n", "ls \"\\\\V\\Amp\\SV\\Gain\\AT\"\n\t.. : \n\tMin : -20\n\tMax : 20\n"
                                      "\tInstance_Name : Gain\n\tFlags : 65536\n\tDefault : 0\n\tInstance_Flags : 7\n"
                                      "endls\n"},
        {"ls V\\Amp\\SV\\Mode\\EN\n", "ls \"\\\\V\\Amp\\SV\\Mode\\EN\"\n\t.. : \n\tOff : 0\n\tOn : 1\nendls\n"},
        {"lc V\\Amp\\SV\\Gain\\f\n", "lc \"\\\\V\\Amp\\SV\\Gain\\f\"\nendlc\n"},
        {"lc V\\Amp\\SV\\Gain\\AT\\Min\n", "lc \"\\\\V\\Amp\\SV\\Gain\\AT\\Min\"\nendlc\n"},
    };
    expectReplies(*c, cases);
}

// Uses get as the probe, because its reply quotes the full path string of the element it reached,
// or the typed text behind "error" when the walk failed.
TEST_F(ConsolePathTree, ResolvingEveryKindAndItsPathString)
{
    auto c = console();
    struct Case {
        const char* path;
        const char* resolved; // null: refused
    };
    // Refused paths stand beside near twins that resolve: AT\Min against AT\min, and SV\*\$
    // against SV\*\Min. Sensor appears in the ls output of Gain, yet it is no element that a path
    // can name.
    const Case cases[] = {
        {"V\\Amp\\Eq\\Band\\SV\\Q", "\\\\V\\Amp\\Eq\\Band\\SV\\Q"},
        {"V\\Amp\\SV\\Gain\\Type", "\\\\V\\Amp\\SV\\Gain\\Type"},
        {"V\\Amp\\SV\\Gain\\step", "\\\\V\\Amp\\SV\\Gain\\step"},
        {"V\\Amp\\SV\\Gain\\Sensor", nullptr},
        {"V\\Amp\\SV\\Gain\\AT\\Min", "\\\\V\\Amp\\SV\\Gain\\AT\\Min"},
        {"V\\Amp\\SV\\Gain\\AT\\Instance_Flags", "\\\\V\\Amp\\SV\\Gain\\AT\\Instance_Flags"},
        {"V\\Amp\\SV\\Gain\\AT\\min", nullptr},
        {"V\\Amp\\SV\\Gain\\EN\\Off", nullptr},
        {"V\\Amp\\SV\\Gain\\f\\x", nullptr},
        {"V\\Amp\\SV\\*\\$", "\\\\V\\Amp\\SV\\*\\$"},
        {"V\\Amp\\SV\\*\\Min", nullptr},
        {"V\\Amp\\AT\\Trim", "\\\\V\\Amp\\AT\\Trim"},
        {"V\\Amp\\AT\\trim", nullptr},
        {"V\\Amp\\AT\\Trim\\x", nullptr},
        // VD, object and SV names match without regard to case; the typed spelling is shown.
        {"v\\AMP\\eq\\SV\\freq", "\\\\v\\AMP\\eq\\SV\\freq"},
        {"V\\Amp\\sv", nullptr},
        {"V\\Nothing", nullptr},
        {"V\\V", nullptr},
        {"Nothing", nullptr},
    };
    for (const Case& k : cases) {
        // The path goes out in quotes and without the leading backslashes, so it resolves from the
        // root where a new console starts. For a hit just the start of the reply is compared,
        // since the value behind it differs per element.
        const PyxString reply = c->parseCommand("get \"" + std::string(k.path) + "\"\n");
        if (k.resolved == nullptr)
            EXPECT_EQ("error \"" + std::string(k.path) + "\"\n", reply) << k.path;
        else
            EXPECT_EQ(0u, reply.find("get \"" + std::string(k.resolved) + "\" ")) << k.path << " -> " << reply;
    }
}

TEST_F(ConsolePathTree, ElementsAreReusedPerKindAndDepth)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\Eq\\Band\\SV\n");
    // Goes up from SV to Band and down again twice before it ends at Q, so elements already used
    // at these depths are needed again.
    c->parseCommand("cd ..\\SV\\..\\SV\\Q\n");
    PyxString where;
    c->getPathString(where);
    EXPECT_EQ("\\\\V\\Amp\\Eq\\Band\\SV\\Q", where);
    const ConsolePath& path = c->getCurrentPath();
    // The seven elements are the root, V, Amp, Eq, Band, SV and Q, which puts the three nested
    // objects at indexes 2 to 4.
    ASSERT_EQ(7u, path.size());
    // Three nested objects take three pool entries; each depth its own.
    EXPECT_NE(path.getPath()[2], path.getPath()[3]);
    EXPECT_NE(path.getPath()[3], path.getPath()[4]);
    EXPECT_EQ(4u, path.objectPoolSize());
    // A command with its own path stores and restores into the path's own elements.
    const auto before = path.getPath();
    // The absolute path leads the walk away to Amp\SV\Level. Afterwards the current path must hold
    // the same element pointers as the copy taken before, not merely print the same text.
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", c->parseCommand("get \\\\V\\Amp\\SV\\Level\n"));
    EXPECT_EQ(before, path.getPath());
    c->getPathString(where);
    EXPECT_EQ("\\\\V\\Amp\\Eq\\Band\\SV\\Q", where);
}

TEST_F(ConsolePathTree, SeveralDevices)
{
    // Declared before the console, so it is destroyed after it and the console never outlives an
    // interface it was given.
    Device other(2, 0x2000, 0x5678, "DEV2");
    auto c = console();
    c->addInterface(other.getPyxInterface());
    c->parseCommand("cd V\\Amp\n");
    // Switching the mode drops the current path V\Amp and returns to the root, because a device
    // level now stands between the root and V.
    c->setMultiDevice(true);
    PyxString where;
    c->getPathString(where);
    EXPECT_EQ("\\\\", where);
    EXPECT_EQ("lc \"\\\\\"\n\tthis\n\tDEV1\n\tDEV2\nendlc\n", c->parseCommand("lc\n"));
    // "this" is listed beside the named devices and leads to a tree of its own, with V below it.
    EXPECT_EQ("ls \"\\\\this\"\n\t.. : \n\tV : \nendls\n", c->parseCommand("ls this\n"));
    EXPECT_EQ("get \"\\\\DEV1\\V\\Amp\\SV\\Level\" \"0\"\n", c->parseCommand("get DEV1\\V\\Amp\\SV\\Level\n"));
    // Device names match exactly.
    EXPECT_EQ("error \"dev1\\V\"\n", c->parseCommand("cd dev1\\V\n"));
    EXPECT_EQ("cd \"\\\\DEV2\"\n", c->parseCommand("cd DEV2\n"));
    // The current path still points to DEV2 when that device is removed. From then on a look-up by
    // id throws, a relative ls answers an error with no path in it, and the old device path no
    // longer resolves.
    c->removeInterface(other.getPyxInterface());
    EXPECT_THROW(c->getInterface(2), OV2Exception);
    EXPECT_EQ("error \n", c->parseCommand("ls\n"));
    EXPECT_EQ("error \"\\\\DEV2\"\n", c->parseCommand("cd \\\\DEV2\n"));
    // Leaving the mode resets the path once more, so lc works again and shows V directly below the
    // root.
    c->setMultiDevice(false);
    EXPECT_EQ("lc \"\\\\\"\n\tV\nendlc\n", c->parseCommand("lc\n"));
}

TEST_F(ConsolePathTree, NumbersMode)
{
    auto c = console();
    // Done while names still resolve, as "cd V\Amp" would be refused once the numbers mode is on.
    c->parseCommand("cd V\\Amp\n");
    c->setNamingMode(Console::NAMING_NUMBERS);
    // The header keeps the names of the path while the child Eq appears as its number 7. The words
    // SV and AT are the same in both modes.
    EXPECT_EQ("lc \"\\\\V\\Amp\"\n\t7\n\tSV\n\tAT\nendlc\n", c->parseCommand("lc\n"));
    EXPECT_EQ("lc \"\\\\V\\Amp\\SV\"\n\t1\n\t2\n\t3\n\t4\n\t*\nendlc\n", c->parseCommand("lc SV\n"));
    EXPECT_EQ("lc \"\\\\\"\n\t1\nendlc\n", c->parseCommand("lc \\\\\n"));
    EXPECT_EQ("error \"Eq\"\n", c->parseCommand("cd Eq\n"));
    EXPECT_EQ("error \"SV\\Gain\"\n", c->parseCommand("get SV\\Gain\n"));
    // Words and attribute names still resolve.
    EXPECT_EQ("get \"\\\\V\\Amp\\AT\\Trim\" \"0\"\n", c->parseCommand("get AT\\Trim\n"));
    EXPECT_EQ(0u, c->parseCommand("ls SV\\*\n").find("ls \"\\\\V\\Amp\\SV\\*\"\n"));
    // A failed cd stays where the walk stopped: at the root.
    EXPECT_EQ("error \"\\\\V\"\n", c->parseCommand("cd \\\\V\n"));
    // The next cd is relative and starts with V, so it succeeds just because the failed cd before
    // it left the path at the root.
    c->setNamingMode(Console::NAMING_STRINGS);
    EXPECT_EQ("cd \"\\\\V\\Amp\\Eq\"\n", c->parseCommand("cd V\\Amp\\Eq\n"));
}

} // namespace
} // namespace OV2::test
