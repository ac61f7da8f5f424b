// The simulated DSP's audio through its protocol: meters read silence at
// rest and follow the generator and the measuring blocks through the
// design and the room; steered meters still win; the root's mute silences
// the room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "sim/SimChirpMeasure.h"
#include "sim/SimMeterReadings.h"
#include "tests/room/RoomRig.h"

namespace Platform {
namespace {

using test::RoomRig;

// The normal chain in small: the generator into a 1-in, 2-out mixer, its
// outputs through a limiter and two gains to outputs 1 and 2, a level meter
// on output 1's gain and one on line input 1; the microphone (input 3) into
// an analyser; a compressor and a sub-harmonic synthesiser on the mixer's
// output 0 too; a Fenrix between line input 1 and the mixer, whose second
// channel takes the generator to a meter of its own.
void NormalChain(RoomRig& rig)
{
    rig.Design({{"CSignalGenerator", "gen"},
                {"CMixer", "mix"},
                {"CLimiter", "lim"},
                {"CGain", "outL"},
                {"CGain", "outR"},
                {"CLevelMeter", "meterL"},
                {"CLevelMeter", "lineMeter"},
                {"CRealTimeAnalyzer", "rta"},
                {"CCompressor", "comp"},
                {"CSubSynth", "sub"},
                {"CFenrix", "fx"},
                {"CLevelMeter", "fxMeter"}},
               {{"mix", "inputs", 2}, {"mix", "outputs", 2}, {"lim", "channels", 2}},
               {"gen:0>mix:0", "{Input}:0>fx:0", "fx:0>mix:1", "mix:0>lim:0", "mix:1>lim:1", "lim:0>outL:0",
                "lim:1>outR:0", "outL:0>{Output}:0", "outR:0>{Output}:1", "outL:0>meterL:0",
                "{Input}:0>lineMeter:0", "{Input}:2>rta:0", "mix:0>comp:0", "mix:0>sub:0", "gen:0>fx:1",
                "fx:1>fxMeter:0"});
}

TEST(SimDspAudio, AtRestEveryMeterReadsSilenceAndTheAnalyserTheRoomsNoise)
{
    RoomRig rig("noise -60\n");
    NormalChain(rig);
    EXPECT_EQ(-120.0f, rig.Read("OA/meterL/Level"));
    EXPECT_EQ(-120.0f, rig.Read("OA/lineMeter/Level"));
    for (const char* meter : {"Subsynth Level", "Lower Band Level", "Upper Band Level"})
        EXPECT_EQ(-120.0f, rig.Read(std::string("OA/sub/") + meter)) << meter;
    EXPECT_EQ(-120.0f, rig.Read("OA/comp/Input Level"));
    EXPECT_EQ(0.0f, rig.Read("OA/comp/Gain Reduction"));
    EXPECT_EQ(0.0f, rig.Read("OA/lim/Threshold Meter")) << "under its threshold";
    EXPECT_EQ(0.0f, rig.Read("OA/fx/NumFilters"));
    const float band = static_cast<float>(-60.0 - 10.0 * std::log10(31.0));
    for (int b = 0; b < SimDspAudio::kBands; ++b)
        EXPECT_NEAR(band, rig.Read("OA/rta/Level", b), 1e-3) << b;
    EXPECT_EQ(-120.0f, rig.Read("OA/rta/Level", SimDspAudio::kBands)) << "past the last band";


    RoomRig deaf("microphone missing\n");
    NormalChain(deaf);
    EXPECT_EQ(-120.0f, deaf.Read("OA/rta/Level", 0)) << "no microphone, no noise";
}

TEST(SimDspAudio, TheGeneratorsNoiseReachesTheMetersThroughTheChainAndTheAnalyserThroughTheRoom)
{
    RoomRig rig("noise -100\ngain 1 -6\ngain 2 -6\nresponse 20 0\nresponse 20000 0\n");
    NormalChain(rig);
    rig.Set("OA/gen/Amplitude", -20);
    rig.Set("OA/gen/Noise/Noise Level", 0);
    rig.Set("OA/gen/Noise/Noise Type", 1); // pink
    EXPECT_EQ(-120.0f, rig.Read("OA/meterL/Level")) << "the generator is off";
    rig.Set("OA/gen/Signal Type", 2);
    EXPECT_NEAR(-20.0, rig.Read("OA/meterL/Level"), 1e-3);
    EXPECT_NEAR(-20.0, rig.Read("OA/comp/Input Level"), 1e-3);
    EXPECT_EQ(-120.0f, rig.Read("OA/lineMeter/Level")) << "the line inputs stay silent";
    // Pink: every band alike; the mixer sends it to outputs 1 and 2, each at
    // -6 dB in the room: they add up at the microphone.
    const double band = -20.0 - 10.0 * std::log10(31.0);
    const double room = 20.0 * std::log10(2 * std::pow(10.0, -6.0 / 20));
    EXPECT_NEAR(simPowerSum(band + room, -100.0 - 10.0 * std::log10(31.0)), rig.Read("OA/rta/Level", 10), 1e-3);
    // The sub-harmonic meters: 24 to 36 Hz is two bands of 31.
    EXPECT_NEAR(band + 10.0 * std::log10(2.0), rig.Read("OA/sub/Lower Band Level"), 1e-3);

    rig.Set("OA/mix/Gain", -10, 0, 0);
    EXPECT_NEAR(-30.0, rig.Read("OA/meterL/Level"), 1e-3);
    rig.Set("OA/outL/Mute", 1);
    EXPECT_EQ(-120.0f, rig.Read("OA/meterL/Level")) << "after the muted gain";

    // The limiter's and compressor's threshold meters and reductions.
    rig.Set("OA/mix/Gain", 0, 0, 0);
    rig.Set("OA/comp/Threshold", -30);
    rig.Set("OA/comp/Ratio", 4);
    rig.Set("OA/lim/Threshold", -21);
    EXPECT_EQ(2.0f, rig.Read("OA/comp/Threshold Meter"));
    EXPECT_NEAR(7.5, rig.Read("OA/comp/Gain Reduction"), 1e-3) << "10 dB over at 4:1";
    EXPECT_EQ(2.0f, rig.Read("OA/lim/Threshold Meter"));
    EXPECT_NEAR(1.0, rig.Read("OA/lim/Gain Reduction"), 1e-3);
    rig.Set("OA/lim/Threshold", -18);
    EXPECT_EQ(1.0f, rig.Read("OA/lim/Threshold Meter")) << "within 3 dB under";
    EXPECT_EQ(0.0f, rig.Read("OA/lim/Gain Reduction"));
    rig.Set("OA/comp/Bypass", 1);
    EXPECT_EQ(0.0f, rig.Read("OA/comp/Gain Reduction"));
    EXPECT_EQ(0.0f, rig.Read("OA/comp/Threshold Meter"));
    rig.Set("OA/sub/Bypass", 1);
    EXPECT_EQ(-120.0f, rig.Read("OA/sub/Subsynth Level"));
}

TEST(SimDspAudio, TheRootsMuteSilencesTheRoomAndASteeredMeterStillWins)
{
    RoomRig rig("noise -120\n");
    NormalChain(rig);
    rig.Set("OA/gen/Amplitude", -20);
    rig.Set("OA/gen/Signal Type", 2);
    const float playing = rig.Read("OA/rta/Level", 15);
    EXPECT_GT(playing, -60.0f);
    rig.Set("Mute", 1);
    EXPECT_EQ(-120.0f, rig.Read("OA/rta/Level", 15));
    EXPECT_NEAR(-20.0, rig.Read("OA/meterL/Level"), 1e-3) << "inside the DSP the signal still runs";
    rig.Set("Mute", 0);
    EXPECT_EQ(playing, rig.Read("OA/rta/Level", 15));

    const std::string steered = rig.file + ".meters";
    ASSERT_TRUE(SimMeterReadings::write(steered, {{"OA/meterL/Level", 0, 0, 3.5f}}));
    rig.server.steerMeters([readings = SimMeterReadings(steered)](const std::string& path, int32_t row,
                                                                   int32_t column) {
        return readings.reading(path, row, column);
    });
    EXPECT_EQ(3.5f, rig.Read("OA/meterL/Level"));
    EXPECT_NEAR(-20.0, rig.Read("OA/comp/Input Level"), 1e-3) << "a meter not steered";
    std::remove(steered.c_str());
}

// The measuring chain in small: the level-assist and Tunora blocks' chirps
// through a 4-in, 2-out mixer (Tunora left and level assist left to output
// 1, the right ones to output 2) and two gains; the microphone into both.
void MeasuringChain(RoomRig& rig)
{
    rig.Design({{"CTunora", "tu"}, {"CLevelAssist", "la"}, {"CMixer", "mix"}, {"CGain", "g1"}, {"CGain", "g2"},
                {"CLevelMeter", "m1"}},
               {{"mix", "inputs", 4}, {"mix", "outputs", 2}},
               {"{Input}:2>tu:0", "{Input}:2>la:0", "tu:0>mix:0", "tu:1>mix:1", "la:0>mix:2", "la:1>mix:3",
                "mix:0>g1:0", "mix:1>g2:0", "g1:0>{Output}:0", "g2:0>{Output}:1", "g1:0>m1:0"});
    for (const auto& mute : {std::pair<int, int>{0, 1}, {0, 3}, {1, 0}, {1, 2}})
        rig.Set("OA/mix/Mute", 1, mute.first, mute.second);
}

TEST(SimDspAudio, TheLevelAssistChirpReachesTheMicrophoneThroughTheOutputsThatPlay)
{
    RoomRig rig("noise -100\ngain 1 -4\ngain 2 -9\nresponse 20 0\nresponse 20000 0\n");
    MeasuringChain(rig);
    rig.Set("OA/la/Low Boundary Freq", 100);
    rig.Set("OA/la/High Boundary Freq", 10000);
    rig.Set("OA/la/Chirp Gain", -40);
    const auto chirp = [&] {
        rig.Set("OA/la/Level Assist Command", 1);
        EXPECT_EQ(1.0f, rig.Read("OA/la/Current State"));
        rig.Later(1000);
        EXPECT_EQ(2.0f, rig.Read("OA/la/Current State"));
        rig.Set("OA/la/Level Assist Command", 3);
        EXPECT_EQ(0.0f, rig.Read("OA/la/Current State"));
    };
    // Both outputs play: their sounds add at the microphone.
    chirp();
    const double both = 20.0 * std::log10(std::pow(10.0, -4.0 / 20) + std::pow(10.0, -9.0 / 20));
    EXPECT_NEAR(-40.0 + both, rig.Read("OA/la/Signal Level"), 0.01);
    EXPECT_EQ(-100.0f, rig.Read("OA/la/Noise Floor"));

    // Output 2 alone (output 1 muted): its room gain.
    rig.Set("OA/g1/Mute", 1);
    chirp();
    EXPECT_NEAR(9.0, rig.Read("OA/la/Single Speaker Adjust Amount"), 0.01);
    rig.Set("OA/la/Level Assist Command", 4); // the reference
    rig.Set("OA/g1/Mute", 0);
    rig.Set("OA/g2/Mute", 1);
    rig.Set("OA/g1/Gain", -2);
    chirp();
    EXPECT_NEAR(-3.0, rig.Read("OA/la/Adjust Amount"), 0.01) << "output 1 at -6 dB is 3 dB above the reference";

    // While it plays the level meter after gain 1 shows the chirp; then it is silent again.
    rig.Set("OA/la/Level Assist Command", 1);
    EXPECT_NEAR(-42.0, rig.Read("OA/m1/Level"), 0.01);
    rig.Later(1000);
    EXPECT_EQ(-120.0f, rig.Read("OA/m1/Level"));

    // The root's mute: the microphone hears the noise only.
    rig.Set("OA/la/Level Assist Command", 3);
    rig.Set("Mute", 1);
    chirp();
    EXPECT_NEAR(-100.0, rig.Read("OA/la/Signal Level"), 0.01);
}

TEST(SimDspAudio, TunoraHearsLeftAndRightThroughTheirOwnOutputs)
{
    RoomRig rig("noise -80\ngain 1 -50\ngain 2 0\n");
    MeasuringChain(rig);
    rig.Set("OA/tu/Chirp Gain", -30);
    rig.Set("OA/tu/Start Frequency", 40);
    rig.Set("OA/tu/Stop Frequency", 12000);
    rig.Set("OA/tu/Tunora Command", 1);
    EXPECT_EQ(1.0f, rig.Read("OA/tu/Current State"));
    rig.Later(static_cast<int>(SimTunoraBlock::kSweep.count()));
    rig.Set("OA/tu/Tunora Command", 3);
    EXPECT_EQ(3.0f, rig.Read("OA/tu/Current State"));
    EXPECT_NEAR(-30.0, rig.Read("OA/tu/Right Signal Level"), 0.01);
    EXPECT_LT(rig.Read("OA/tu/Left Signal Level") - rig.Read("OA/tu/Noise Floor"), 6.0f) << "left not detected";
    // The results read back as params.
    EXPECT_EQ(0.0f, rig.Read("OA/tu/Gain", 3, true));
    EXPECT_GT(rig.Read("OA/tu/Room Response", 0, true), -20.0f);
}

TEST(SimDspAudio, ARingOutPlacesAFilterForEachFeedbackThatRingsThroughTheUnit)
{
    RoomRig rig("feedback 1000 3\nfeedback 2000 6\nfeedback 3000 9\nraise 10 24\nresponse 20 0\nresponse 20000 0\n");
    NormalChain(rig);
    rig.Set("OA/fx/MaxFixedFilters", 6);
    rig.Set("OA/gen/Amplitude", 0);
    rig.Set("OA/gen/Noise/Noise Type", 1);
    rig.Set("OA/gen/Signal Type", 2);
    const auto ringOut = [&] {
        rig.Set("OA/fx/Bypass", 1);
        rig.Set("OA/fx/ClearAllFilters", 1);
        rig.Set("OA/fx/ClearAllFilters", 0);
        rig.Set("OA/fx/FilterMode", 0);
        rig.Set("OA/fx/Bypass", 0);
    };
    // Line input 1 reaches both outputs through the mixer: with both muted
    // no feedback at all.
    rig.Set("OA/outL/Mute", 1);
    rig.Set("OA/outR/Mute", 1);
    ringOut();
    rig.Later(10000);
    EXPECT_EQ(0.0f, rig.Read("OA/fx/NumFilters"));
    EXPECT_NEAR(0.0, rig.Read("OA/fxMeter/Level"), 1e-3) << "no notch in the generator's way";

    // Output 2 alone brings the line input to the microphone at 0 dB.
    rig.Set("OA/outR/Mute", 0);
    ringOut();
    rig.Later(650); // raised 6.5 dB
    EXPECT_EQ(2.0f, rig.Read("OA/fx/NumFilters"));
    EXPECT_EQ(2000.0f, rig.Read("OA/fx/Frequency", 1));
    rig.Later(10000);
    EXPECT_EQ(3.0f, rig.Read("OA/fx/NumFilters"));
    EXPECT_LT(rig.Read("OA/fxMeter/Level"), -0.1f) << "the three notches lie in the signal path";
    rig.Set("OA/fx/FilterMode", 1); // live: the ring-out ends, the filters stay
    EXPECT_EQ(3.0f, rig.Read("OA/fx/NumFilters"));
    EXPECT_EQ(1.0f, rig.Read("OA/fx/FilterMode", 2)) << "the meter, not the param";
    rig.Set("OA/fx/Bypass", 1);
    EXPECT_NEAR(0.0, rig.Read("OA/fxMeter/Level"), 1e-3) << "bypassed";
}

} // namespace
} // namespace Platform
