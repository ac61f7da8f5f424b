// What the controller reads from the model's loaded chain: the stereo mixer,
// the stereo GEQ and the crossover type from its band count and mono sub,
// with the fallbacks of missing properties and the crossover lines printed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "exceptions/OV2Exception.h"
#include "mailbox/LoadedConfiguration.h"

namespace {

// The properties are appended straight after the instance name, so a text that isn't empty has to
// begin with a comma: ",NumBands,2" makes the chain end in "Crossover,NumBands,2".
std::string crossoverChain(const std::string& properties)
{
    return "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2,"
           "CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,CLASS,TarvoxCrossover,Crossover" +
           properties;
}

// The values are passed as texts, just as they are printed, and the column spacing is part of what
// is compared.
std::string crossoverLines(const char* slots, const char* bands, const char* monoSub)
{
    return std::string("Crossover : slots    : ") + slots + "\nCrossover : bands    : " + bands +
           "\nCrossover : mono sub : " + monoSub + "\n";
}

// Bands and mono sub together choose the type: 1 band gives 0, or 1 with a sub; 2 bands give 2, or
// 3 with a sub; 3 bands give 4 either way. The counts 0 and 4 give type 0, as a missing crossover
// does.
TEST(LoadedConfigurationRead, CrossoverTypeFollowsTheBandsAndMonoSubTexts)
{
    struct Case {
        const char* name;
        std::string chain;
        int crossoverType;
        std::string printed;
    };
    // Missing properties fall back to 2 slots, 3 bands and mono sub 0, and the fallbacks are
    // printed like given values. A mono sub of 2 counts as a sub but is printed as 2. Without a
    // crossover nothing is printed, which tells that case from a crossover of type 0.
    const Case cases[] = {
        {"1 band, no sub", crossoverChain(",NumBands,1,MonoSub,0,NumSlots,2"), 0, crossoverLines("2", "1", "0")},
        {"1 band, mono sub", crossoverChain(",NumBands,1,MonoSub,1,NumSlots,2"), 1, crossoverLines("2", "1", "1")},
        {"1 band, mono sub 2", crossoverChain(",NumBands,1,MonoSub,2"), 1, crossoverLines("2", "1", "2")},
        {"2 bands, no sub", crossoverChain(",NumBands,2,MonoSub,0,NumSlots,2"), 2, crossoverLines("2", "2", "0")},
        {"2 bands, mono sub", crossoverChain(",NumBands,2,MonoSub,1,NumSlots,2"), 3, crossoverLines("2", "2", "1")},
        {"3 bands", crossoverChain(",NumBands,3,MonoSub,0,NumSlots,2"), 4, crossoverLines("2", "3", "0")},
        {"3 bands with mono sub 1", crossoverChain(",NumBands,3,MonoSub,1"), 4, crossoverLines("2", "3", "1")},
        {"2 bands without MonoSub", crossoverChain(",NumBands,2"), 2, crossoverLines("2", "2", "0")},
        {"no NumBands: 3", crossoverChain(",NumSlots,4"), 4, crossoverLines("4", "3", "0")},
        {"4 bands", crossoverChain(",NumBands,4,MonoSub,1"), 0, crossoverLines("2", "4", "1")},
        {"0 bands", crossoverChain(",NumBands,0"), 0, crossoverLines("2", "0", "0")},
        {"no crossover", "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        const LoadedConfiguration loaded = readLoadedConfiguration(c.chain, out);
        EXPECT_EQ(loaded.crossoverType, c.crossoverType);
        EXPECT_EQ(out.str(), c.printed);
    }
}

// The flags follow the instance name, not the class or the channel count: a two-channel GEQ called
// stereoGEQ is not taken, and LeftGEQ with RightGEQ does not add up to a stereo GEQ.
TEST(LoadedConfigurationRead, MixerAndGeqAreFoundByTheirInstanceNames)
{
    struct Case {
        const char* name;
        const char* chain;
        bool stereoMixer;
        bool stereoGeq;
    };
    const Case cases[] = {
        {"stereo mixer and GEQ",
         "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2",
         true, true},
        {"stereo GEQ without stereo mixer",
         "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,MonoMixer,NumInputs,1,NumOutputs,1,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2",
         false, true},
        {"left and right GEQs",
         "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2,CLASS,TarvoxGEQ,LeftGEQ,NumChans,1,"
         "AUDIOPATH,EMPTY,CLASS,TarvoxGEQ,RightGEQ,NumChans,1",
         true, false},
        {"names compared exactly", "PRESET,User,AUDIOPATH,CLASS,TarvoxGEQ,stereoGEQ,NumChans,2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        const LoadedConfiguration loaded = readLoadedConfiguration(c.chain, out);
        EXPECT_EQ(loaded.stereoMixer, c.stereoMixer);
        EXPECT_EQ(loaded.stereoGeq, c.stereoGeq);
        // None of these chains holds a crossover, so the type stays 0.
        EXPECT_EQ(loaded.crossoverType, 0);
    }
}

TEST(LoadedConfigurationRead, AMalformedStringIsTheParsersError)
{
    std::ostringstream out;
    try {
        readLoadedConfiguration("PRESET,User,AUDIOPATH,CLASS,TarvoxCrossover,Crossover,NumBands,300", out);
        // Reached only if no exception came; without it an accepted string would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const OV2::OV2Exception& error) {
        // With start 0, rfind can match only at the beginning, so this compares a prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(std::string(error.what()).rfind("Error parsing config : ", 0), 0u) << error.what();
    }
    // The error comes before the first crossover line, so a rejected chain leaves no partial
    // report.
    EXPECT_EQ(out.str(), "");
}

} // namespace
