// The applier's state, its database look-ups, tuning-file resolution and
// compilation with the sub swap.
#include <gtest/gtest.h>

#include <stdexcept>

#include "exceptions/OV2Exception.h"
#include "settings/HostSettings.h"
#include "speakertuning/SpeakerTuningException.h"
#include "tests/speakertuning/SpeakerTuningFixture.h"

namespace OV2 {
namespace {

using SpeakerTuningCompile = SpeakerTuningFixture;

TEST_F(SpeakerTuningCompile, NewApplierStartsWithCustomChoices)
{
    // The numbers agree with the modes checked below: a two-way main with stereo subs gives layout
    // 4 and two subs. Choices that are never set therefore describe a consistent plan.
    EXPECT_EQ(tuner.crossoverType, 4);
    EXPECT_EQ(tuner.subMode, 2);
    EXPECT_EQ(tuner.geqType, 1);
    EXPECT_EQ(tuner.inputType, 1);
    EXPECT_EQ(tuner.highPeqType, 2);
    for (const Speaker* s : {&tuner.mainSpeaker, &tuner.subSpeaker}) {
        EXPECT_EQ(s->brand, "Custom");
        EXPECT_EQ(s->series, "Custom");
        EXPECT_EQ(s->model, "Custom");
    }
    EXPECT_EQ(tuner.mainSpeaker.mode, "2Way");
    EXPECT_EQ(tuner.mainSpeaker.role, "Main");
    EXPECT_EQ(tuner.subSpeaker.mode, "Stereo");
    EXPECT_EQ(tuner.subSpeaker.role, "Sub");
    for (const Amp* a : {&tuner.highAmp, &tuner.midAmp, &tuner.lowAmp}) {
        EXPECT_EQ(a->model, "Custom");
        EXPECT_EQ(a->level, "0");
        EXPECT_EQ(a->inputText, "20 dBu");
        EXPECT_EQ(a->sensitivity, "");
        EXPECT_EQ(a->bridged, 1);
    }
    // The applier refers to the very wizard it was built for, not to a copy, so the wizard has to
    // outlive it.
    EXPECT_EQ(&tuner.wizard, &wizard);
}

TEST_F(SpeakerTuningCompile, AmplifierLookUpsInTheDatabase)
{
    storeAmplifiers();
    wizard.getWizardInfo().buildInfo();
    AmplifierInfo info;
    EXPECT_TRUE(tuner.findAmpFile(amp("ambrel", "PRO", "p26", ""), info)); // the database's order ignores case
    EXPECT_FALSE(tuner.findAmpFile(amp("Ambrel", "Pro", "P99", ""), info));
    EXPECT_EQ(info.Model, "P99"); // filled all the same

    AmplifierData data;
    data.Model = "untouched";
    // The info still names the model that was not found. Reading its data fails and must leave the
    // caller's record as it was.
    EXPECT_FALSE(tuner.getAmpDataFromFile(data, info));
    EXPECT_EQ(data.Model, "untouched");
    // Refills the info with a model that exists. It is an ASSERT because the read below would be
    // pointless without it.
    ASSERT_TRUE(tuner.findAmpFile(amp("Ambrel", "Pro", "P26", ""), info));
    EXPECT_TRUE(tuner.getAmpDataFromFile(data, info));
    EXPECT_EQ(data.Specifications.size(), 2u);

    SpeakerTuning tuningRecord;
    EXPECT_FALSE(tuner.getTuningFromFile(tuningRecord, tunings + "/absent.xml"));
    // The database is not rebuilt here: getTuningFromFile takes a path and reads that file,
    // whether or not the database lists it.
    storeTwoWayMain();
    EXPECT_TRUE(tuner.getTuningFromFile(tuningRecord, tunings + "/Tessik_Alpha_A12_2026_01_01_10_00.xml"));
    EXPECT_EQ(tuningRecord.Cabinets.size(), 1u);
}

// Unlike the amplifier look-up above, this comparison respects case in brand, series and model.
// The mode must equal the cabinet's type for a main, and a role other than Main or Sub matches
// nothing here.
TEST_F(SpeakerTuningCompile, SpeakerMatchingIsExact)
{
    CabinetInfo main;
    main.Brand = "Tessik";
    main.Series = "Alpha";
    main.Model = "A12";
    main.Type = "2Way";
    CabinetInfo sub = main;
    sub.Model = "S15";
    sub.Type = "Subwoofer";
    struct Case {
        Speaker speaker;
        const CabinetInfo* cabinet;
        bool matches;
    } cases[] = {
        {speaker("Alpha", "A12", "2Way", "Main"), &main, true},
        {speaker("Alpha", "A12", "Passive", "Main"), &main, false},
        {speaker("alpha", "A12", "2Way", "Main"), &main, false},
        {speaker("Alpha", "a12", "2Way", "Main"), &main, false},
        {speaker("Alpha", "S15", "Stereo", "Sub"), &sub, true}, // the mode is not compared for subs
        {speaker("Alpha", "S15", "Stereo", "Other"), &sub, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tuner.speakerMatches(c.speaker, *c.cabinet), c.matches) << c.speaker.model << c.speaker.mode;
    Speaker lower = speaker("Alpha", "A12", "2Way", "Main");
    lower.brand = "tessik";
    EXPECT_FALSE(tuner.speakerMatches(lower, main));
}

TEST_F(SpeakerTuningCompile, MainAndSubFromTwoPairFilesCompileWithSubSwap)
{
    // Each pair file holds a main and a sub tuned together. The plan takes the main of the first
    // and the sub of the second, so the sub of the first has to be replaced.
    storePairX();
    storePairY();
    wizard.getWizardInfo().buildInfo();
    tuner.mainSpeaker = speaker("Alpha", "A12", "2Way", "Main");
    tuner.subSpeaker = speaker("Beta", "S18", "Stereo", "Sub");
    // Different series: no one file serves both.
    EXPECT_FALSE(tuner.findTuningFile(tuner.mainSpeaker, tuner.subSpeaker, tuner.mainTuningFile, tuner.subTuningFile));
    ASSERT_TRUE(tuner.findMainTuningFile(tuner.mainSpeaker, tuner.mainTuningFile));
    ASSERT_TRUE(tuner.findSubTuningFile(tuner.subSpeaker, tuner.subTuningFile));
    EXPECT_EQ(tuner.mainTuningFile, tunings + "/Tessik_Alpha_Pair_2026_01_01_10_00.hdf");
    EXPECT_EQ(tuner.subTuningFile, tunings + "/Tessik_Beta_Pair_2026_01_01_10_00.hdf");

    // Works from the two file names set by the finders above. They differ, so the sub of the
    // main's file is swapped for the one of the sub's file.
    ASSERT_TRUE(tuner.compileTuning());
    const Cabinet& main = tuner.mainCabinet;
    EXPECT_EQ(main.Model, "A12");
    // The main's lower band meets the sub, so its high-pass has to suit the new sub: 60 from the
    // second file in place of the 80 in its own. The upper band below is not touched.
    EXPECT_FLOAT_EQ(main.Inputs[1].HighPassFilter.Frequency, 60.0f); // from the sub's pair file
    EXPECT_EQ(main.Inputs[1].HighPassFilter.Shape, "LR48");
    EXPECT_FLOAT_EQ(main.Inputs[0].HighPassFilter.Frequency, 1000.0f);
    const Cabinet& sub = tuner.subCabinet;
    EXPECT_EQ(sub.Series, "Beta");
    EXPECT_EQ(sub.Model, "S18");
    ASSERT_EQ(sub.Inputs.size(), 1u);
    const CabinetInput& in = sub.Inputs[0];
    // X's level -2, plus 98 - 100 dB of sensitivity, and -3 dB from 8 to 4 ohms.
    EXPECT_FLOAT_EQ(in.Gain, -7.0f);
    // Apart from the gain, which is corrected from the first file's level, the sub's values are
    // those of the second file. Its impedance and sensitivity have replaced the ones the
    // correction was worked out from.
    EXPECT_FLOAT_EQ(in.Impedance, 4.0f);
    EXPECT_FLOAT_EQ(in.Sensitivity, 100.0f);
    EXPECT_FLOAT_EQ(in.HighPassFilter.Frequency, 25.0f);
    EXPECT_FLOAT_EQ(in.LowPassFilter.Frequency, 90.0f);
    EXPECT_FLOAT_EQ(in.Delay, 2.0f);
    EXPECT_EQ(in.Polarity, "Inverted");
    EXPECT_EQ(in.Type, "Sub18");
    ASSERT_EQ(in.Filters.size(), 1u);
    EXPECT_EQ(tuner.highPeqType, 2);
    EXPECT_EQ(tuner.lowPeqType, 2);

    // Gain matching on top: High P26 (26 dB), Mid K32 (32 dB), Low P30 (30 dB, bridged).
    storeAmplifiers();
    // The amplifiers were stored after the first buildInfo, so the database has to be built again
    // before they can be found.
    wizard.getWizardInfo().buildInfo();
    tuner.highAmp = amp("Ambrel", "Pro", "P26", "0.775V");
    tuner.midAmp = amp("Kelvo", "Kelvo", "K32", "+4 dBu");
    tuner.lowAmp = amp("Ambrel", "Pro", "P30", "0.775V", "0", 1);
    // Changes the gains of the compiled cabinets in place, so it has to follow compileTuning, and
    // the expected values below start from the gains checked above.
    ASSERT_TRUE(tuner.doAmpMath());
    // The highest amplifier gain, 32 dB, is the reference and the others are raised to it. High
    // gets 32 + 0 - 26 = 6 dB. The sub gets 32 - 7 - 30 = -5 dB and a further 6 dB less for the
    // bridged amplifier, which makes -11 dB.
    EXPECT_FLOAT_EQ(tuner.mainCabinet.Inputs[0].Gain, 32.0f + 0.0f - 26.0f);
    EXPECT_FLOAT_EQ(tuner.subCabinet.Inputs[0].Gain, 32.0f - 7.0f - 30.0f - 6.0f);
}

// Going from 8 to 4 or from 4 to 2 ohms takes off 3 dB, from 8 to 2 it takes off 6 dB, and the
// other way round the same is added. A pair outside these values, such as 8 and 16, gets no
// correction.
TEST_F(SpeakerTuningCompile, LevelCorrectionByImpedance)
{
    struct Case {
        float mainFileOhms;
        float subFileOhms;
        float correction;
    } cases[] = {{8, 4, -3}, {4, 8, 3}, {2, 4, 3}, {4, 2, -3}, {2, 8, 6}, {8, 2, -6}, {4, 4, 0}, {8, 16, 0}};
    for (const Case& c : cases) {
        // The first two are the mains of the main's and the sub's file, the last two the subs in
        // the same order. The third is the one that is changed: it starts as the main file's sub
        // and ends as the sub to be used.
        Cabinet a, cc, b, d;
        // The count is kept apart from the list, and the swap finds the lowest input through it,
        // so the two have to agree.
        a.InputCount = cc.InputCount = 1;
        a.Inputs.resize(1);
        cc.Inputs.resize(1);
        b.Inputs.resize(1);
        d.Inputs.resize(1);
        b.Inputs[0].Impedance = c.mainFileOhms;
        b.Inputs[0].Sensitivity = 95;
        b.Inputs[0].Gain = 1;
        d.Inputs[0].Impedance = c.subFileOhms;
        d.Inputs[0].Sensitivity = 97;
        ASSERT_TRUE(tuner.doSubSwap(a, cc, b, d));
        // Starts from a gain of 1, adds the sensitivity difference 95 - 97 = -2 and then the
        // impedance step. For 8 and 4 ohms that is 1 - 2 - 3 = -4.
        EXPECT_FLOAT_EQ(b.Inputs[0].Gain, 1 - 2 + c.correction) << c.mainFileOhms << " " << c.subFileOhms;
    }
    // A Custom sub on either side: no level correction, the rest is swapped.
    Cabinet a, cc, b, d;
    a.InputCount = cc.InputCount = 1;
    a.Inputs.resize(1);
    cc.Inputs.resize(1);
    b.Inputs.resize(1);
    d.Inputs.resize(1);
    b.Inputs[0].Gain = 1;
    b.Inputs[0].Impedance = 8;
    d.Inputs[0].Impedance = 4;
    d.Model = "Custom";
    tuner.doSubSwap(a, cc, b, d);
    // The 8 and 4 ohms would have given -3 dB. The gain stays at 1, while model and impedance are
    // taken over from the other sub.
    EXPECT_FLOAT_EQ(b.Inputs[0].Gain, 1);
    EXPECT_EQ(b.Model, "Custom");
    EXPECT_FLOAT_EQ(b.Inputs[0].Impedance, 4);
}

TEST_F(SpeakerTuningCompile, SubSwapRefusesWhatTheFilesDoNotHold)
{
    Cabinet a, c, b, d;
    a.Inputs.resize(1);
    c.Inputs.resize(1);
    b.Inputs.resize(1);
    // An empty sub is noticed by the swap itself and reported as a tuning error. The cases below
    // fail at the index into the main's inputs instead and give a range error.
    EXPECT_THROW(tuner.doSubSwap(a, c, b, d), SpeakerTuningException); // d has no inputs
    d.Inputs.resize(1);
    // The lowest input is number InputCount - 1 in 8 bits, so a count of 0 wraps to 255, far
    // beyond the one input listed.
    a.InputCount = 0; // the lowest input would be number 255
    c.InputCount = 1;
    EXPECT_THROW(tuner.doSubSwap(a, c, b, d), std::out_of_range);
    // Here the lowest input would be number 1, and the list ends at number 0.
    a.InputCount = 2; // more inputs counted than listed
    EXPECT_THROW(tuner.doSubSwap(a, c, b, d), std::out_of_range);
}

TEST_F(SpeakerTuningCompile, OnePairFileServesBothWithoutSwap)
{
    storePairX();
    wizard.getWizardInfo().buildInfo();
    tuner.crossoverType = 3;
    tuner.subMode = 1;
    tuner.mainSpeaker = speaker("Alpha", "A12", "2Way", "Main");
    tuner.subSpeaker = speaker("Alpha", "S15", "Mono", "Sub");
    ASSERT_TRUE(tuner.findTuningFile(tuner.mainSpeaker, tuner.subSpeaker, tuner.mainTuningFile, tuner.subTuningFile));
    // Equal file names are what tells compileTuning that main and sub belong together and no swap
    // is needed.
    EXPECT_EQ(tuner.mainTuningFile, tuner.subTuningFile);
    ASSERT_TRUE(tuner.compileTuning());
    // Both values are those of the pair file as stored: 80 for the main's lower band and -2 for
    // the sub. The swap test starts from the same file and ends with 60 and -7.
    EXPECT_FLOAT_EQ(tuner.mainCabinet.Inputs[1].HighPassFilter.Frequency, 80.0f);
    EXPECT_EQ(tuner.subCabinet.Model, "S15");
    EXPECT_FLOAT_EQ(tuner.subCabinet.Inputs[0].Gain, -2.0f);

    // Without a sub, a main found only in a pair file has no file.
    tuner.subMode = 0;
    // A sub count of 0 turns off the search through pair files, so the main is no longer found
    // although its file is still there.
    EXPECT_FALSE(tuner.findTuningFile(tuner.mainSpeaker, tuner.subSpeaker, tuner.mainTuningFile, tuner.subTuningFile));
    EXPECT_FALSE(tuner.findSubTuningFile(tuner.subSpeaker, tuner.subTuningFile));
    tuner.mainSpeaker.mode = "Passive";
    tuner.subMode = 1;
    // The sub is back, but no cabinet of the type Passive is listed under this model, so the pair
    // does not match.
    EXPECT_FALSE(tuner.findTuningFile(tuner.mainSpeaker, tuner.subSpeaker, tuner.mainTuningFile, tuner.subTuningFile));
}

TEST_F(SpeakerTuningCompile, TuningsOfTheEarlierProductUseTheOlderPEQ)
{
    Platform::setEarlierProductName("Older Box");
    storePairX("Older Box");
    wizard.getWizardInfo().buildInfo();
    tuner.mainSpeaker = speaker("Alpha", "A12", "2Way", "Main");
    tuner.subSpeaker = speaker("Alpha", "S15", "Stereo", "Sub");
    // The paths are set directly, so the finders play no part and each case below compiles the
    // same file.
    tuner.mainTuningFile = tuner.subTuningFile = tunings + "/Tessik_Alpha_Pair_2026_01_01_10_00.hdf";
    // Type 1 is the older PEQ and 2 the current one. High gets 1 in each case, Mid in layouts 3
    // and 4 alone, and Low in all but layout 0. The types are worked out afresh on each compile:
    // Mid is 1 after the first two cases and has to be 2 again in the third.
    struct Case {
        int crossover;
        int subMode;
        int high, mid, low;
    } cases[] = {{4, 2, 1, 1, 1}, {3, 1, 1, 1, 1}, {2, 2, 1, 2, 1}, {2, 0, 1, 2, 1}, {1, 1, 1, 2, 1}, {0, 0, 1, 2, 2}};
    for (const Case& c : cases) {
        tuner.crossoverType = c.crossover;
        tuner.subMode = c.subMode;
        ASSERT_TRUE(tuner.compileTuning());
        EXPECT_EQ(tuner.highPeqType, c.high) << c.crossover;
        EXPECT_EQ(tuner.midPeqType, c.mid) << c.crossover;
        EXPECT_EQ(tuner.lowPeqType, c.low) << c.crossover;
    }
    // The file is unchanged, but the product it names is no longer the earlier one, so the outputs
    // go back to type 2.
    Platform::setEarlierProductName("Another Box");
    tuner.crossoverType = 4;
    tuner.compileTuning();
    EXPECT_EQ(tuner.highPeqType, 2);
    EXPECT_EQ(tuner.lowPeqType, 2);
}

TEST_F(SpeakerTuningCompile, FailuresNameTheSpeakerOrTheFault)
{
    tuner.mainSpeaker = speaker("Alpha", "A12", "2Way", "Main");
    tuner.subSpeaker = speaker("Beta", "S18", "Stereo", "Sub");
    tuner.mainTuningFile = tunings + "/absent.xml";
    // One name for both speakers takes the path without a swap, so the main is the first speaker
    // to be missed, and it is the one named in the message.
    tuner.subTuningFile = tuner.mainTuningFile;
    tuner.mainCabinet.Model = "kept";
    try {
        tuner.compileTuning();
        ADD_FAILURE() << "no error";
    } catch (const MissingSpeakerTuningException& error) {
        EXPECT_STREQ(error.what(), "Missing speaker : Tessik Alpha A12");
    }
    // The exception comes before the compiled cabinet is replaced, so a failed compile leaves the
    // previous one.
    EXPECT_EQ(tuner.mainCabinet.Model, "kept");

    // This file can be read but lists no cabinet, although it counts one. That is a fault of the
    // tuning and not a missing speaker, so the message names none.
    store(tunings, "Empty_2026_01_01_10_00.xml", tuning("Alpha", 1, ""));
    tuner.mainTuningFile = tuner.subTuningFile = tunings + "/Empty_2026_01_01_10_00.xml";
    try {
        tuner.compileTuning();
        ADD_FAILURE() << "no error";
    } catch (const OV2Exception& error) {
        EXPECT_STREQ(error.what(), "Speaker tuning error!");
    }

    // A pair file that counts two cabinets but lists one: a range error.
    store(tunings, "Short_2026_01_01_10_00.xml",
          tuning("Beta", 2, cabinet("2Way", "Beta", "B10", input("Type='LF'", ""), 1)));
    wizard.getWizardInfo().buildInfo();
    // The search looks at the second cabinet because the file counts two, and the list ends after
    // the first. The finder lets this range error through and does not return false as it does for
    // a speaker it cannot find.
    EXPECT_THROW(tuner.findSubTuningFile(tuner.subSpeaker, tuner.subTuningFile), std::out_of_range);
    EXPECT_STREQ(MissingAmplifierDataException("A", "B", "C").what(), "Missing amp : A B C");
    EXPECT_STREQ(SpeakerTuningException().what(), "Speaker tuning error");
}

} // namespace
} // namespace OV2
