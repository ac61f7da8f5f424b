// A console's current path across a design reload: the chain is built again
// from a configuration string and its objects take the numbers of the new
// string. A path resolved before the reload reaches only the object it
// named; once that object is gone (its name leads to another number, or to
// an object of another class) its relative commands fail as for a path that
// does not exist, and the console moves on from there as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/VD.h"
#include "tests/program/LoadedModel.h"

namespace {

using OV2::Admin;
using OV2::Console;

const std::string kConfigString = "\\\\Node\\Wizard\\SV\\ConfigString";
const std::string kLoaded = "\\\\Node\\Wizard\\SV\\LoadedConfigString";

// The configuration string without one object: its entry (from its CLASS
// word to the next entry or path) and its places in the chain.
std::string withoutObject(const std::string& config, const std::string& name)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma = config.find(','); comma != std::string::npos; comma = config.find(',', start)) {
        fields.push_back(config.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(config.substr(start));
    std::vector<std::string> kept;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (fields[k] == "CLASS" && k + 2 < fields.size() && fields[k + 2] == name) {
            for (++k; k < fields.size() && fields[k] != "CLASS" && fields[k] != "AUDIOPATH";)
                ++k;
            --k;
            continue;
        }
        if (fields[k] != name)
            kept.push_back(fields[k]);
    }
    std::string out;
    for (size_t k = 0; k < kept.size(); ++k)
        out += (k == 0 ? "" : ",") + kept[k];
    return out;
}

// The configuration string with the two names' places swapped: each object
// keeps its name and takes the other's place, and so its number.
std::string withNamesSwapped(const std::string& config, const std::string& first, const std::string& second)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t comma = config.find(',', start);
        const std::string field = config.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out += field == first ? second : field == second ? first : field;
        if (comma == std::string::npos)
            return out;
        out += ',';
        start = comma + 1;
    }
}

class ConsolePathReload : public ::testing::Test, public modeltest::LoadedModel {
protected:
    OV2::VD& preset() { return *device.getNode()->findVD(1, Admin); }
    uint32_t objectNumber(const std::string& name)
    {
        return preset().findChildObject(name, Admin, true)->getObjectId();
    }
    // The value text of a get reply; the whole reply when it is none.
    std::string value(Console& console, const std::string& path)
    {
        const std::string reply = run(console, "get " + Console::quoteArgument(path));
        const std::string head = "get " + Console::quoteArgument(path) + " \"";
        if (reply.rfind(head, 0) != 0 || reply.size() < head.size() + 2)
            return reply;
        return reply.substr(head.size(), reply.size() - head.size() - 2);
    }
    // Loads the chain of the string as a client does, through the wizard.
    void load(Console& console, const std::string& config)
    {
        ASSERT_EQ(0u, run(console, "set " + kConfigString + " " + Console::quoteArgument(config)).rfind("setr ", 0));
        ASSERT_EQ(config, value(console, kLoaded));
    }
};

TEST_F(ConsolePathReload, APathWhoseObjectWentReachesNoOtherObject)
{
    Console& a = admin();
    Console& b = admin();
    const std::string original = value(b, kLoaded);
    const std::string shorter = withoutObject(original, "RoomEQ");
    ASSERT_NE(original, shorter);
    const uint32_t roomNumber = objectNumber("RoomEQ");
    const std::string numBands = value(b, "\\\\Preset\\Fenrix\\SV\\NumBands");
    ASSERT_NE("6", numBands);

    ASSERT_EQ("cd \"\\\\Preset\\RoomEQ\"\n", run(a, "cd \"\\\\Preset\\RoomEQ\""));
    load(b, shorter);
    ASSERT_FALSE(preset().hasProcessingObject("RoomEQ", Admin, true));
    // The fault needs another object at the old number.
    ASSERT_EQ(roomNumber, objectNumber("Fenrix"));

    struct Case {
        const char* line;
        const char* reply;
    };
    const Case stale[] = {
        {"get AT\\Class_Name", "error \"AT\\Class_Name\"\n"},
        {"set SV\\NumBands 6", "error \"SV\\NumBands\"\n"},
        {"bump SV\\NumBands 1", "error \"SV\\NumBands\"\n"},
        {"lock SV\\NumBands", "error \"SV\\NumBands\"\n"},
        {"sub SV\\NumBands", "error \"SV\\NumBands\"\n"},
        {"ls SV", "error \"SV\"\n"},
        {"ls", "error \n"},
        {"cd SV", "error \"SV\"\n"},
        // An absolute path does not start from the current one.
        {"get \"\\\\Preset\\Fenrix\\SV\\NumBands\"", ""},
    };
    for (const Case& c : stale) {
        const std::string expected =
            *c.reply != '\0' ? std::string(c.reply) : "get \"\\\\Preset\\Fenrix\\SV\\NumBands\" \"" + numBands + "\"\n";
        EXPECT_EQ(expected, run(a, c.line)) << c.line;
    }
    EXPECT_EQ(numBands, value(b, "\\\\Preset\\Fenrix\\SV\\NumBands"));
    EXPECT_EQ("endlocks\n", run(a, "locks"));
    EXPECT_EQ("endsubs\n", run(a, "subs"));

    // The console leaves the place as before and goes on.
    EXPECT_EQ("cd \"\\\\Preset\"\n", run(a, "cd .."));
    EXPECT_EQ("cd \"\\\\Preset\\Fenrix\"\n", run(a, "cd Fenrix"));
    EXPECT_EQ("get \"\\\\Preset\\Fenrix\\SV\\NumBands\" \"" + numBands + "\"\n", run(a, "get SV\\NumBands"));

    // A reload that puts the object back under its name and number keeps
    // the path.
    load(b, shorter);
    EXPECT_EQ("get \"\\\\Preset\\Fenrix\\SV\\NumBands\" \"" + numBands + "\"\n", run(a, "get SV\\NumBands"));
    // One that gives its number to another object ends it again.
    load(b, original);
    ASSERT_EQ(roomNumber, objectNumber("RoomEQ"));
    EXPECT_EQ("error \"SV\\NumBands\"\n", run(a, "get SV\\NumBands"));
    EXPECT_EQ("cd \"\\\\Preset\\RoomEQ\"\n", run(a, "cd \"\\\\Preset\\RoomEQ\""));
    EXPECT_EQ("get \"\\\\Preset\\RoomEQ\\AT\\Class_Name\" \"TarvoxPelkoTunoraPEQ\"\n", run(a, "get AT\\Class_Name"));
}

// The elements below the object (its SV list, an SV, an SV's aspect) go with
// it: a console standing on one of them fails the same way.
TEST_F(ConsolePathReload, APathBelowAnObjectThatWentFailsLikeTheObject)
{
    Console& b = admin();
    const std::string shorter = withoutObject(value(b, kLoaded), "RoomEQ");
    struct Case {
        const char* place;
        const char* line;
        const char* reply;
    };
    // Each line would reach Fenrix, which takes RoomEQ's number: its SV 1
    // is FilterMode where RoomEQ's is Flatten.
    const Case cases[] = {
        {"\\\\Preset\\RoomEQ\\SV", "get FilterMode", "error \"FilterMode\"\n"},
        {"\\\\Preset\\RoomEQ\\SV\\Flatten", "get", "error \n"},
        {"\\\\Preset\\RoomEQ\\SV\\Flatten\\f", "get", "error \n"},
        {"\\\\Preset\\RoomEQ\\AT", "get Class_Name", "error \"Class_Name\"\n"},
    };
    std::vector<Console*> placed;
    for (const Case& c : cases) {
        placed.push_back(&admin());
        const std::string cd = "cd " + Console::quoteArgument(c.place);
        ASSERT_EQ(cd + "\n", run(*placed.back(), cd));
    }
    load(b, shorter);
    ASSERT_FALSE(preset().hasProcessingObject("RoomEQ", Admin, true));
    for (size_t k = 0; k < placed.size(); ++k)
        EXPECT_EQ(cases[k].reply, run(*placed[k], cases[k].line)) << cases[k].place << " " << cases[k].line;
}

// A reload may bring the object's name back at its number as another kind
// of block, whose SVs are not this one's even where their names are the
// same: the path reaches it no more than another object.
TEST_F(ConsolePathReload, ASameNamedObjectOfAnotherClassAtTheNumberIsNotThePathsObject)
{
    Console& a = admin();
    Console& b = admin();
    const std::string original = value(b, kLoaded);
    const std::string tunora = "CLASS,TarvoxPelkoTunoraPEQ,RoomEQ,NumBands,8,NumChans,2,";
    const size_t at = original.find(tunora);
    ASSERT_NE(std::string::npos, at);
    std::string plain = original;
    plain.replace(at, tunora.size(), "CLASS,TarvoxPEQ,RoomEQ,NumBands,8,NumChans,2,PEQType,2,");
    const uint32_t roomNumber = objectNumber("RoomEQ");

    ASSERT_EQ("cd \"\\\\Preset\\RoomEQ\"\n", run(a, "cd \"\\\\Preset\\RoomEQ\""));
    ASSERT_EQ(0u, run(a, "get SV\\Flatten").rfind("get \"\\\\Preset\\RoomEQ\\SV\\Flatten\" \"", 0));
    load(b, plain);
    // The fault needs the same name at the same number, of another class
    // that has an SV of the same name.
    ASSERT_EQ(roomNumber, objectNumber("RoomEQ"));
    ASSERT_EQ("Peq", value(b, "\\\\Preset\\RoomEQ\\AT\\Class_Name"));
    const std::string flatten = value(b, "\\\\Preset\\RoomEQ\\SV\\Flatten");
    ASSERT_EQ(std::string::npos, flatten.find("error")) << "the other class has the SV too";

    struct Case {
        const char* line;
        const char* reply;
    };
    const Case stale[] = {
        {"get AT\\Class_Name", "error \"AT\\Class_Name\"\n"},
        {"get SV\\Flatten", "error \"SV\\Flatten\"\n"},
        {"set SV\\Flatten 1", "error \"SV\\Flatten\"\n"},
        {"sub SV\\Flatten", "error \"SV\\Flatten\"\n"},
        {"ls SV", "error \"SV\"\n"},
        {"ls", "error \n"},
    };
    for (const Case& c : stale)
        EXPECT_EQ(c.reply, run(a, c.line)) << c.line;
    EXPECT_EQ(flatten, value(b, "\\\\Preset\\RoomEQ\\SV\\Flatten"));
    EXPECT_EQ("endsubs\n", run(a, "subs"));
    // Named again, the new block is reached.
    EXPECT_EQ("cd \"\\\\Preset\\RoomEQ\"\n", run(a, "cd \"\\\\Preset\\RoomEQ\""));
    EXPECT_EQ("get \"\\\\Preset\\RoomEQ\\AT\\Class_Name\" \"Peq\"\n", run(a, "get AT\\Class_Name"));
}

// The object a console is in keeps its name but takes another number, and an
// object of the same class (the same SV names) takes its old one: the path's
// number no longer belongs to its name, and the path reaches neither.
TEST_F(ConsolePathReload, AnObjectThatTookAnotherNumberIsNotReachedAtItsOldOne)
{
    Console& a = admin();
    Console& b = admin();
    const std::string original = value(b, kLoaded);
    const std::string swapped = withNamesSwapped(original, "Back Line Delay", "High Outputs Delay");
    ASSERT_NE(original, swapped);
    const uint32_t backLine = objectNumber("Back Line Delay");
    const uint32_t highOutputs = objectNumber("High Outputs Delay");

    ASSERT_EQ("cd \"\\\\Preset\\Back Line Delay\"\n", run(a, "cd \"\\\\Preset\\Back Line Delay\""));
    load(b, swapped);
    ASSERT_EQ(highOutputs, objectNumber("Back Line Delay"));
    ASSERT_EQ(backLine, objectNumber("High Outputs Delay"));
    const std::string other = value(b, "\\\\Preset\\High Outputs Delay\\SV\\Delay");
    ASSERT_EQ(std::string::npos, other.find("error")) << "both objects have the SV";

    EXPECT_EQ("error \"SV\\Delay\"\n", run(a, "get SV\\Delay"));
    EXPECT_EQ("error \"SV\\Delay\"\n", run(a, "set SV\\Delay 1"));
    EXPECT_EQ(other, value(b, "\\\\Preset\\High Outputs Delay\\SV\\Delay"));
    EXPECT_EQ("cd \"\\\\Preset\\Back Line Delay\"\n", run(a, "cd \"\\\\Preset\\Back Line Delay\""));
    EXPECT_EQ(0u, run(a, "get SV\\Delay").rfind("get \"\\\\Preset\\Back Line Delay\\SV\\Delay\" \"", 0));
}

} // namespace
