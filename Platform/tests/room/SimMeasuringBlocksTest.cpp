// The simulated DSP's measuring blocks on their own: the level-assist and
// Tunora blocks' states, commands and readings over a room, and the Fenrix
// block's ring-out and filters. Time is given by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/SimFenrixBlock.h"
#include "sim/SimFilterShapes.h"
#include "sim/SimLevelAssistBlock.h"
#include "sim/SimRoom.h"
#include "sim/SimTunoraBlock.h"
#include "tests/room/RoomFile.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Shared by the level-assist and Tunora tests. Nothing here waits: a test hands the block a time
// with each call, so a chirp of any length passes in an instant and the result never depends on
// the machine's speed.
class Measuring : public ::testing::Test {
protected:
    // Can also be called while a SimRoom on this file is in use. The tests below do so without
    // refreshing the room themselves and expect the next chirp to hear the new text.
    void Room(const std::string& text) { roomFile.Write(text); }
    Clock::time_point At(int ms) const { return start + milliseconds(ms); }

    test::RoomFile roomFile;
    // Refers into roomFile, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const std::string& file = roomFile.path();
    const Clock::time_point start{};
};

using LevelAssist = Measuring;

// A speaker of `gainDb` whose sound reaches the microphone flat.
SimLevelAssistBlock::Heard flat(double gainDb)
{
    // An amplitude factor, hence the 20: -6 dB gives about 0.5, 0 dB gives 1. The frequency is
    // ignored, which makes the speaker flat.
    return [gainDb](double) { return std::pow(10.0, gainDb / 20.0); };
}

TEST_F(LevelAssist, AChirpRunsForItsTimeThenWaitsForTheAcknowledge)
{
    Room("noise -70\n");
    SimRoom room(file);
    SimLevelAssistBlock block;
    EXPECT_EQ(SimLevelAssistBlock::kIdle, block.state(At(0)));
    block.set("Chirp Gain", -48.0f, At(0), room, flat(0));
    block.set("Level Assist Command", 1.0f, At(0), room, flat(0));
    struct Case {
        int ms;
        int state;
    };
    // The times below derive from the block's own constant, so the test holds for another chirp
    // length. The end is exclusive: one millisecond before it the chirp still runs, at it the
    // block waits, and it goes on waiting ten chirps later because only a command ends that state.
    const int chirp = static_cast<int>(SimLevelAssistBlock::kChirp.count());
    for (const Case& c : {Case{0, 1}, Case{chirp - 1, 1}, Case{chirp, 2}, Case{chirp * 10, 2}})
        EXPECT_EQ(c.state, block.state(At(c.ms))) << c.ms;
    EXPECT_TRUE(block.playing(At(chirp - 1)));
    EXPECT_FALSE(block.playing(At(chirp)));
    // The -40 dB speaker makes a wrongly accepted start visible: its chirp would arrive at -88 dB,
    // under the noise, and the Signal Level checked below would lie near -70 instead of -48.
    block.set("Level Assist Command", 1.0f, At(chirp), room, flat(-40)); // ignored: not idle
    block.set("Level Assist Command", 3.0f, At(chirp), room, flat(0));
    EXPECT_EQ(SimLevelAssistBlock::kIdle, block.state(At(chirp)));
    // Powers add, so noise 22 dB below lifts -48 by about 0.027 dB to -47.973. The tolerance of
    // 0.01 is tight enough to notice if the noise were left out.
    EXPECT_NEAR(simPowerSum(-48.0, -70.0), *block.meter("Signal Level", At(chirp)), 0.01)
        << "the first chirp's reading, with the noise under it";

    // An acknowledge while running, or a stop, leave it idle at once; a stop
    // drops the chirp's readings.
    block.set("Level Assist Command", 1.0f, At(5000), room, flat(-6));
    block.set("Level Assist Command", 3.0f, At(5001), room, flat(0));
    EXPECT_EQ(SimLevelAssistBlock::kRunning, block.state(At(5001))) << "an acknowledge before the end is ignored";
    // Unlike the acknowledge, a stop works in the middle of a chirp. The reading falls back to
    // -120, the value for silence, and does not keep the one from the chirp before.
    block.set("Level Assist Command", 2.0f, At(5002), room, flat(0));
    EXPECT_EQ(SimLevelAssistBlock::kIdle, block.state(At(5002)));
    EXPECT_EQ(-120.0f, *block.meter("Signal Level", At(5002)));
    // An unknown meter name gives an empty optional, not a number. The other checks dereference
    // the result directly, so they must use names the block knows.
    EXPECT_EQ(std::nullopt, block.meter("Volume", At(5002)));
}

TEST_F(LevelAssist, ReadingsComeFromTheRoomAndTheReference)
{
    // Two noise values are used up in turn, one per chirp: the first chirp below hears -70, the
    // second -66.
    Room("noise -70 -66\n");
    SimRoom room(file);
    SimLevelAssistBlock block;
    // One whole measurement, from idle back to idle. The acknowledge comes 1000 ms after the start
    // and is ignored if the chirp has not ended by then, so a chirp longer than that would leave
    // the block busy and the next start refused.
    const auto chirp = [&](int ms, double gainDb, const SimLevelAssistBlock::Heard& heard) {
        block.set("Chirp Gain", static_cast<float>(gainDb), At(ms), room, heard);
        block.set("Level Assist Command", 1.0f, At(ms), room, heard);
        block.set("Level Assist Command", 3.0f, At(ms + 1000), room, heard);
    };
    // Read at a time later than all the chirps in this test, so what it returns are the finished
    // readings.
    const auto meter = [&](const char* name) { return *block.meter(name, At(100000)); };

    chirp(0, -40, flat(-5)); // a reference speaker 5 dB quiet
    // -40 through a speaker of -5 dB is -45, and the noise lifts it to about -44.986. From this
    // follow an SNR of about 25.01 and a missing gain of about 4.986 dB.
    const double reference = simPowerSum(-45.0, -70.0);
    EXPECT_EQ(-70.0f, meter("Noise Floor"));
    EXPECT_NEAR(reference, meter("Signal Level"), 0.01);
    EXPECT_NEAR(reference + 70.0, meter("SNR"), 0.01);
    EXPECT_EQ(0.0f, meter("Clip"));
    EXPECT_NEAR(-40.0 - reference, meter("Single Speaker Adjust Amount"), 0.01) << "the gain it lacks";
    EXPECT_EQ(0.0f, meter("Adjust Amount")) << "no reference yet";
    // Accepting takes the level of the chirp already acknowledged as the reference. The speaker
    // passed here plays no part, although it differs from the one measured.
    block.set("Level Assist Command", 4.0f, At(2000), room, flat(0)); // accept: the reference
    EXPECT_NEAR(reference, meter("Reference Level"), 0.01);

    chirp(3000, -40, flat(-8));
    EXPECT_EQ(-66.0f, meter("Noise Floor")) << "the room's next noise value";
    // The second chirp reads about -47.93, since the louder noise lifts it a little more, so the
    // adjustment is about 2.95 dB and not exactly 3. Positive means the speaker must be turned up.
    EXPECT_NEAR(reference - simPowerSum(-48.0, -66.0), meter("Adjust Amount"), 0.01) << "3 dB below the reference";

    block.set("Level Assist Command", 5.0f, At(6000), room, flat(0)); // reset
    EXPECT_EQ(0.0f, meter("Adjust Amount"));
    EXPECT_EQ(-120.0f, meter("Reference Level"));

    // A chirp whose loudest point reaches full scale clips.
    const auto mode = [](double hz) { return hz > 100 && hz < 200 ? 100.0 : 1.0; };
    // A factor of 100 is 40 dB, so between 100 and 200 Hz the chirp reaches +10 dB. Clip looks at
    // the loudest point, and the next chirp without the mode clears it again.
    chirp(7000, -30, mode);
    EXPECT_EQ(1.0f, meter("Clip"));
    chirp(9000, -30, flat(0));
    EXPECT_EQ(0.0f, meter("Clip"));

    Room("microphone clipping\n");
    // At -60 dB over a flat speaker nothing comes near full scale, so the clip can only come from
    // the rewritten room file.
    chirp(11000, -60, flat(0));
    EXPECT_EQ(1.0f, meter("Clip"));
    Room("microphone missing\n");
    chirp(13000, -30, flat(0));
    EXPECT_LT(meter("Noise Floor"), -80.0f) << "no microphone: nothing at its input";
    EXPECT_EQ(-120.0f, meter("Signal Level"));
}

TEST_F(LevelAssist, TheLevelIsTheMedianOverTheBand)
{
    SimRoom room("");
    SimLevelAssistBlock block;
    // A 12 dB mode over a fifth of the band's octaves leaves the level alone.
    const auto heard = [](double hz) { return hz > 400 && hz < 700 ? 4.0 : 1.0; };
    // 100 to 1600 Hz is four octaves and 400 to 700 Hz about 0.81 of one. A mean in dB would rise
    // by some 2.4 dB, while the median stays at -40.
    block.set("Low Boundary Freq", 100.0f, At(0), room, heard);
    block.set("High Boundary Freq", 1600.0f, At(0), room, heard);
    block.set("Chirp Gain", -40.0f, At(0), room, heard);
    block.set("Level Assist Command", 1.0f, At(0), room, heard);
    // Read at the very moment of the start: the level is there as soon as the chirp begins, not
    // only after it ends.
    EXPECT_NEAR(-40.0, *block.meter("Signal Level", At(0)), 0.01);
}

using Tunora = Measuring;

TEST_F(Tunora, StatesFollowCommandsAndTime)
{
    SimRoom room("");
    SimTunoraBlock block;
    const auto heard = [](int, double) { return 1.0; };
    const auto command = [&](int code, int ms) { block.set("Tunora Command", 0, static_cast<float>(code), At(ms), room, heard); };
    const int sweep = static_cast<int>(SimTunoraBlock::kSweep.count());
    const int calculation = static_cast<int>(SimTunoraBlock::kCalculation.count());
    struct Step {
        int code; // 0: no command, only the time
        int ms;
        int state;
    };
    // The rows run in order on one block, so each starts from the state the row before left;
    // inserting or moving a row changes what the later ones test.
    const Step steps[] = {
        {3, 0, 0},                      // nothing to acknowledge
        {6, 0, 4},                      // a calculation from idle
        {0, calculation - 1, 4},        //
        {0, calculation, 5},            //
        {1, calculation, 5},            // no start while done
        {7, calculation, 0},            // reset
        {1, 5000, 1},                   // a measurement
        {3, 5000 + sweep - 1, 1},       // an acknowledge before its end is ignored
        {0, 5000 + sweep, 2},           //
        {3, 5000 + sweep, 3},           // acknowledged: the result
        {1, 5000 + sweep, 3},           //
        {4, 5000 + sweep, 0},           // accepted
        {1, 9000, 1},                   //
        {2, 9001, 0},                   // stopped
        {1, 10000, 1},                  //
        {0, 10000 + sweep, 2},          //
        {3, 10000 + sweep, 3},          //
        {5, 10000 + sweep, 0},          // discarded
        {5, 10000 + sweep, 0},          //
    };
    for (const Step& step : steps) {
        // A row without a command only asks for the state, which shows that time alone moves a
        // calculation to done and a sweep to waiting.
        if (step.code != 0)
            command(step.code, step.ms);
        EXPECT_EQ(step.state, block.state(At(step.ms))) << "command " << step.code << " at " << step.ms;
    }
}

TEST_F(Tunora, MeasurementsHearLeftAndRightApartAndTheCalculationCutsTheRoomMode)
{
    Room("noise -70\nresponse 20 0\nresponse 100 0\nresponse 160 10\nresponse 250 0\nresponse 20000 0\n");
    SimRoom room(file);
    SimTunoraBlock block;
    // The right speaker is 20 dB down so that swapped or mixed channels show up in the levels.
    double leftDb = 0, rightDb = -20;
    // Port 0 is left and anything else right. The room's response is part of what is heard, so the
    // mode at 160 Hz reaches both channels.
    const auto heard = [&](int port, double hz) {
        return std::pow(10.0, ((port == 0 ? leftDb : rightDb) + room.responseDb(hz)) / 20.0);
    };
    const auto command = [&](int code, int ms) { block.set("Tunora Command", 0, static_cast<float>(code), At(ms), room, heard); };
    block.set("Chirp Gain", 0, -40.0f, At(0), room, heard);
    block.set("Start Frequency", 0, 40.0f, At(0), room, heard);
    block.set("Stop Frequency", 0, 12000.0f, At(0), room, heard);

    const auto reading = [&](const char* name, int column = 0) { return *block.reading(name, column, At(100000)); };
    int ms = 0;
    for (int position = 0; position < 2; ++position, ms += 5000) {
        // The acknowledge follows 2000 ms later and counts only if the sweep has ended by then.
        command(1, ms);
        command(3, ms + 2000);
        EXPECT_EQ(-70.0f, reading("Noise Floor"));
        // The 10 dB mode spans about 1.3 of the sweep's 8.2 octaves and would raise a mean by
        // roughly 0.8 dB; the level must not follow it.
        EXPECT_NEAR(-40.0, reading("Left Signal Level"), 0.05);
        EXPECT_NEAR(simPowerSum(-60.0, -70.0), reading("Right Signal Level"), 0.05) << "the noise under it";
        // The left level over the noise, -40 against -70. The right channel alone would give only
        // about 10.4 dB.
        EXPECT_NEAR(30.0, reading("SNR"), 0.1);
        EXPECT_EQ(0.0f, reading("Clip"));
        command(4, ms + 2000);
    }
    // Before a calculation every filter is flat.
    for (int f = 0; f < SimTunoraBlock::kFilters; ++f)
        EXPECT_EQ(0.0f, reading("Gain", f));
    command(6, ms);
    ASSERT_EQ(SimTunoraBlock::kDone, block.state(At(ms + 1000)));

    // The largest filter cuts within a third of an octave of 160 Hz; the
    // room response read back shows the mode.
    int largest = 0;
    // Cuts are negative, so the largest cut is the lowest gain.
    for (int f = 0; f < SimTunoraBlock::kFilters; ++f)
        if (reading("Gain", f) < reading("Gain", largest))
            largest = f;
    EXPECT_LT(reading("Gain", largest), -6.0f);
    // A third of an octave either side of 160 Hz is about 127 to 202 Hz.
    EXPECT_LT(std::fabs(std::log2(reading("Frequency", largest) / 160.0)), 1.0 / 3);
    EXPECT_GT(reading("Q", largest), 0.4f);
    double top = -100;
    for (int i = 0; i < SimTunoraBlock::kPoints; ++i)
        top = std::max(top, static_cast<double>(reading("Room Response", i)));
    // The response is relative to the measured level: the mode reads as 10 dB, not as the -30 dB
    // at which it arrives.
    EXPECT_NEAR(10.0, top, 0.5);
    EXPECT_EQ(std::nullopt, block.reading("Gain", SimTunoraBlock::kFilters, At(0)));

    // The target asks for the same mode: nothing is left to correct.
    for (int i = 0; i < SimTunoraBlock::kPoints; ++i) {
        // Spreads the points evenly on a log scale over the sweep set above: point 0 at 40 Hz,
        // point 671 at 12000 Hz.
        const double hz = 40.0 * std::pow(12000.0 / 40.0, i / 671.0);
        block.set("Target Curve", i, static_cast<float>(room.responseDb(hz)), At(ms), room, heard);
    }
    // The target curve written just before must survive this reset, or the last calculation would
    // cut the mode again.
    command(7, ms); // a reset drops the measurements
    command(6, ms);
    for (int f = 0; f < SimTunoraBlock::kFilters; ++f)
        EXPECT_EQ(0.0f, reading("Gain", f)) << "no measurement accepted";
    command(7, ms);
    for (int position = 0; position < 2; ++position) {
        command(1, ms += 5000);
        command(3, ms += 2000);
        command(4, ms);
    }
    command(6, ms);
    // Flat filters would also result from a refused command, so first make sure that the
    // calculation has really begun.
    ASSERT_EQ(SimTunoraBlock::kCalculating, block.state(At(ms)));
    for (int f = 0; f < SimTunoraBlock::kFilters; ++f)
        EXPECT_NEAR(0.0f, reading("Gain", f), 1e-6) << f;
    command(7, ms += 5000);

    Room("microphone missing\n");
    // These times come to 59000 and 61000 ms, still before the 100000 ms at which the readings are
    // taken.
    command(1, ms + 30000);
    command(3, ms + 32000);
    EXPECT_LT(reading("Noise Floor"), -80.0f);
}

// A room with one deep dip: the calculation boosts it, yet the calculated
// filters together lift no frequency by more than one boost may (6 dB),
// though the dip stays the deepest point after every boost.
TEST_F(Tunora, BoostsTogetherLiftNoFrequencyByMoreThanOneBoostOverADeepDip)
{
    struct Case {
        const char* name;
        std::string room;
        float startHz;
        double dipHz;
    };
    const Case cases[] = {
        {"a narrow 20 dB dip at 100 Hz", "response 20 0\nresponse 80 0\nresponse 100 -20\nresponse 125 0\n", 40.0f,
         100},
        {"a wide 30 dB dip at 36 Hz on a low sweep", "response 20 0\nresponse 26 0\nresponse 36 -30\nresponse 55 0\n",
         20.0f, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room("noise -70\n" + c.room);
        SimRoom room(file);
        // A new block for each room, so no filters or accepted measurements carry over.
        SimTunoraBlock block;
        const auto heard = [&](int, double hz) { return std::pow(10.0, room.responseDb(hz) / 20.0); };
        int ms = 0;
        const auto command = [&](int code) {
            block.set("Tunora Command", 0, static_cast<float>(code), At(ms += 2000), room, heard);
        };
        block.set("Chirp Gain", 0, -40.0f, At(0), room, heard);
        block.set("Start Frequency", 0, c.startHz, At(0), room, heard);
        block.set("Stop Frequency", 0, 12000.0f, At(0), room, heard);
        for (int position = 0; position < 2; ++position) {
            command(1);
            command(3);
            command(4);
        }
        command(6);
        ASSERT_EQ(SimTunoraBlock::kDone, block.state(At(ms + 2000)));

        // The filters' summed response, over the audio band and beyond.
        const auto summed = [&](double hz) {
            // The filters act one after another, so their gains in dB add: two boosts of 6 dB on
            // one frequency would lift it by 12.
            double db = 0;
            for (const SimTunoraBlock::Filter& f : block.filters())
                db += 20.0 * std::log10(simPeakingMagnitude(f.hz, f.gainDb, f.q, hz));
            return db;
        };
        double top = -100;
        double topHz = 0;
        // About 600 points per octave, evenly on a log scale: step 0 is 5 Hz, step 4000 is 500 Hz,
        // step 8000 is 50 kHz.
        for (int i = 0; i <= 8000; ++i) {
            const double hz = 5.0 * std::pow(10000.0, i / 8000.0); // 5 Hz to 50 kHz
            if (summed(hz) > top) {
                top = summed(hz);
                topHz = hz;
            }
        }
        // A narrow peak could fall between two grid points, so the filters' own centres are
        // checked too.
        for (const SimTunoraBlock::Filter& f : block.filters())
            top = std::max(top, summed(f.hz));
        EXPECT_LE(top, 6.0 + 0.01) << "at " << topHz << " Hz";
        // Without this lower bound a calculation that never boosts would pass the limit above.
        EXPECT_GT(top, 5.0) << "the dip is boosted as far as one boost goes";
        EXPECT_LT(std::fabs(std::log2(topHz / c.dipHz)), 1.0 / 3) << topHz;
        // No filter is spent on a boost too small to matter.
        for (const SimTunoraBlock::Filter& f : block.filters())
            EXPECT_TRUE(f.gainDb == 0 || std::fabs(f.gainDb) >= 1.0) << f.hz << " Hz, " << f.gainDb << " dB";
    }
}

// Drives the Fenrix block with room settings filled in directly, without a room file. The raise
// counts from the time given when the ring-out starts, and ring() brings the block up to a later
// time.
class RingOut : public ::testing::Test {
protected:
    SimFenrixBlock block;
    SimRoomSettings room;
    const Clock::time_point start{};
    Clock::time_point At(int ms) const { return start + milliseconds(ms); }
    // The unit and the room bring every frequency at 0 dB.
    const SimFenrixBlock::LoopGain flat = [](double) { return 0.0; };

    void Set(const char* param, float value, int ms = 0) { block.set(param, value, At(ms)); }
    int Count() { return static_cast<int>(*block.meter("NumFilters", 0)); }
    // The wizard's way into a ring-out: off, cleared, fixed, on.
    void StartRingOut(int ms = 0)
    {
        // The order matters: the clear must come before the unit is switched on in fixed mode,
        // since it is the switching on that starts the ring-out and its clock.
        Set("Bypass", 1, ms);
        Set("ClearAllFilters", 1, ms);
        Set("ClearAllFilters", 0, ms);
        Set("FilterMode", 0, ms);
        Set("Bypass", 0, ms);
    }
};

TEST_F(RingOut, EachThresholdPassedPlacesAFixedFilterUpToTheCount)
{
    // Listed out of order on purpose: filters must come in the order the thresholds are passed,
    // not the order of this list.
    room.feedback = {{1000, 2}, {400, 1}, {2500, 5}, {6300, 9}};
    room.raiseDbPerSecond = 4; // 1 dB every 250 ms
    room.raiseTopDb = 6;
    Set("MaxFixedFilters", 3);
    StartRingOut();
    EXPECT_TRUE(block.ringing());
    struct Case {
        int ms;
        int count;
    };
    // 400 Hz at 1 dB, 1 kHz at 2 dB, 2.5 kHz at 5 dB; 9 dB lies past the top.
    for (const Case& c : {Case{0, 0}, Case{249, 0}, Case{250, 1}, Case{500, 2}, Case{1249, 2}, Case{1250, 3},
                          Case{60000, 3}}) {
        // The times may jump: ring() catches up with whatever the raise has passed since the last
        // call.
        block.ring(At(c.ms), room, flat);
        EXPECT_EQ(c.count, Count()) << c.ms;
    }
    EXPECT_EQ(400.0f, *block.meter("Frequency", 0)) << "in the order they rang";
    EXPECT_EQ(1000.0f, *block.meter("Frequency", 1));
    EXPECT_EQ(1.0f, *block.meter("FilterMode", 2)) << "fixed";
    EXPECT_EQ(static_cast<float>(SimFenrixBlock::kNotchDb), *block.meter("Magnitude", 2));
    EXPECT_EQ(static_cast<float>(SimFenrixBlock::kNotchQ), *block.meter("FilterQ", 2));
    EXPECT_EQ(0.0f, *block.meter("FilterMode", 3));
    EXPECT_EQ(3u, block.notches().size());

    // The count caps the filters: with a top above 9 dB, 6.3 kHz rings too
    // but finds the fixed filters full.
    room.raiseTopDb = 20;
    block.ring(At(60000), room, flat);
    EXPECT_EQ(3, Count());
    // A loop gain of its own moves a frequency: at -10 dB 1 kHz rings at 12 dB.
    Set("MaxFixedFilters", 6);
    StartRingOut(100000);
    const SimFenrixBlock::LoopGain quiet = [](double hz) { return hz == 1000 ? -10.0 : 0.0; };
    // 12 dB at 4 dB per second takes 3000 ms. One millisecond earlier the raise is at 11.996 dB,
    // so 1 kHz does not ring yet while the other three do.
    block.ring(At(102999), room, quiet);
    EXPECT_EQ(3, Count()) << "400, 2500 and 6300 Hz";
    block.ring(At(103000), room, quiet);
    EXPECT_EQ(4, Count());
}

TEST_F(RingOut, ItStartsOnlyWhenSwitchedOnInFixedModeAfterAClearAndEndsInLiveModeOrBypass)
{
    room.feedback = {{1000, 1}};
    Set("FilterMode", 0);
    Set("Bypass", 0);
    block.ring(At(10000), room, flat);
    EXPECT_FALSE(block.ringing()) << "on in fixed mode, never cleared";
    EXPECT_EQ(0, Count());

    // This clear is remembered: it starts nothing now, but it is the one that lets the later
    // switch to fixed mode begin a ring-out.
    Set("ClearAllFilters", 1, 20000);
    EXPECT_FALSE(block.ringing()) << "cleared while on: no one raises the mixer";
    Set("Bypass", 1, 20000);
    Set("FilterMode", 1, 20000);
    Set("Bypass", 0, 20000);
    EXPECT_FALSE(block.ringing()) << "live mode";
    Set("FilterMode", 0, 20000);
    EXPECT_TRUE(block.ringing());
    Set("FilterMode", 1, 20000);
    // Twenty seconds after the switch to live mode: had the raise gone on, 1 kHz would have had
    // time to ring and place a filter.
    block.ring(At(40000), room, flat);
    EXPECT_FALSE(block.ringing());
    EXPECT_EQ(0, Count());

    StartRingOut(50000);
    Set("Bypass", 1, 50000);
    EXPECT_FALSE(block.ringing());
    EXPECT_TRUE(block.notches().empty());
}

TEST_F(RingOut, TheHostSetsFixedFiltersAndClearsThem)
{
    Set("NewFixedFilterFreq", 250);
    Set("NewFixedFilterGain", -6);
    Set("NewFixedFilterQ", 8);
    // The three values above only prepare a filter; the change from 0 to 1 places it. Another
    // filter needs a 0 in between.
    Set("SetFixedFilter", 1);
    Set("SetFixedFilter", 1); // no new rising edge
    EXPECT_EQ(1, Count());
    Set("SetFixedFilter", 0);
    // Only the frequency changes, so the second filter takes over the gain of -6 dB and the Q of
    // 8.
    Set("NewFixedFilterFreq", 500);
    Set("SetFixedFilter", 1);
    EXPECT_EQ(2, Count());
    EXPECT_EQ(250.0f, *block.meter("Frequency", 0));
    EXPECT_EQ(500.0f, *block.meter("Frequency", 1));
    EXPECT_EQ(-6.0f, *block.meter("Magnitude", 1));
    EXPECT_EQ(8.0f, *block.meter("FilterQ", 1));
    // notches() lists what acts on the signal, while NumFilters counts what is stored: bypass
    // empties the first and leaves the second alone.
    EXPECT_TRUE(block.notches().empty()) << "bypassed";
    Set("Bypass", 0);
    EXPECT_EQ(2u, block.notches().size());
    Set("ClearLiveFilters", 1);
    EXPECT_EQ(2, Count()) << "fixed filters stay";
    Set("ClearAllFilters", 1);
    EXPECT_EQ(0, Count());
    // A row past the filters reads 0, whereas a name the block does not know gives no value at
    // all.
    EXPECT_EQ(0.0f, *block.meter("Frequency", 12)) << "beyond the filters";
    EXPECT_EQ(std::nullopt, block.meter("Level", 0));
}

} // namespace
} // namespace Platform
