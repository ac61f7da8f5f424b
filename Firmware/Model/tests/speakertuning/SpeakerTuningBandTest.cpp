// One output band written through the objects' private console: every value
// reaches its SV through the SV's law, defaults fill what the input lacks.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "console/ModelConsole.h"
#include "tests/speakertuning/SpeakerTuningRig.h"

namespace OV2 {
namespace {

// Each test fills one CabinetInput by hand and writes it as band 1 of the crossover and to the
// High outputs' PEQ, delay and limiter. The SVs are then read back from the objects, past the
// console that wrote them.
class SpeakerTuningBand : public SpeakerTuningRig {
protected:
    void SetUp() override
    {
        SpeakerTuningRig::SetUp();
        crossover = &rig->object("Crossover");
        peq = &rig->object("High Outputs PEQ");
        delay = &rig->object("High Outputs Delay");
        limiter = &rig->object("High Outputs Limiter");
    }

    // The crossover argument is a prefix that ends in "Band_1_", to which the SV names are added;
    // the other three are paths of whole objects. The amplifier data are taken by non-const
    // reference, so callers need a named object even when it is empty. The global lock is held
    // while the console is in use.
    void writeBand(const CabinetInput& input, const Amp& amp, AmplifierData& data)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        setUpBand(*rig->privateConsole, input, "\\\\Preset\\Crossover\\SV\\Band_1_", "\\\\Preset\\High Outputs PEQ",
                  "\\\\Preset\\High Outputs Delay", amp, data, "\\\\Preset\\High Outputs Limiter");
    }

    // Gives the name of one PEQ band's SV, such as "Band_3_Q" for 3 and "Q".
    static std::string band(unsigned n, const char* name) { return "Band_" + std::to_string(n) + "_" + name; }

    // Every SV the band writes, away from what any case below writes.
    void setEverythingElse()
    {
        for (const auto& entry : {std::make_pair("HPFrequency", "100"), std::make_pair("HPType", "BW 12"),
                                  std::make_pair("LPFrequency", "5000"), std::make_pair("LPType", "BW 12"),
                                  std::make_pair("Gain", "6"), std::make_pair("Polarity", "Inverted")})
            setText(*crossover, std::string("Band_1_") + entry.first, entry.second);
        // The PEQ is switched on and all eight bands are filled, so that a band left over from an
        // earlier tuning would be noticed where the defaults are expected.
        setText(*peq, "ParametricEQ", "On");
        for (unsigned n = 1; n <= 8; ++n) {
            setText(*peq, band(n, "Type"), "High Shelf");
            setText(*peq, band(n, "Frequency"), "300");
            setText(*peq, band(n, "Gain"), "6");
            setText(*peq, band(n, "Q"), "2");
            setText(*peq, band(n, "Slope"), "6");
        }
        setText(*delay, "Delay", "On");
        setText(*delay, "Amount", "5 ms");
        setText(*limiter, "Limiter", "Off");
        setText(*limiter, "Glidek", "2");
        setText(*limiter, "Threshold", "-30dB");
    }

    void expectDefaultPeqBand(unsigned n)
    {
        // The trace lasts until the function returns and puts the band number into each failure,
        // which the eight bands would otherwise leave open.
        SCOPED_TRACE("PEQ band " + std::to_string(n));
        EXPECT_TRUE(holds(*peq, band(n, "Type"), "Bell"));
        EXPECT_TRUE(holds(*peq, band(n, "Frequency"), "1kHz"));
        EXPECT_TRUE(holds(*peq, band(n, "Gain"), "0dB"));
        EXPECT_TRUE(holds(*peq, band(n, "Q"), "1"));
        EXPECT_TRUE(holds(*peq, band(n, "Slope"), "3"));
    }

    static InputFilter filter(const char* type, float frequency, float gain, float q, float slope)
    {
        InputFilter f;
        f.Type = type;
        f.Frequency = frequency;
        f.Gain = gain;
        f.Q = q;
        f.Slope = slope;
        // A default-constructed input counts as having no filters or band limits, so a filter made
        // by hand is marked as present together with its values.
        f.Present = true;
        return f;
    }

    static BandpassFilter bandpass(float frequency, const char* shape)
    {
        BandpassFilter f;
        f.Frequency = frequency;
        f.Shape = shape;
        f.Present = true;
        return f;
    }

    // Data with one sensitivity setting and one entry. The setting is found by the amplifier's
    // sensitivity text and the entry by its level, "0". The limiter threshold then follows from
    // MaxInput: 8 less 20 dB is -12dB.
    static AmplifierData ampData()
    {
        AmpData entry;
        entry.Selection = "0";
        entry.Gain = 26;
        entry.MaxInput = 8;
        AmpSpecs setting;
        setting.Sensitivity = "0.775V";
        setting.Data.push_back(entry);
        AmplifierData data;
        data.Specifications.push_back(setting);
        return data;
    }

    PyxObject* crossover = nullptr;
    PyxObject* peq = nullptr;
    PyxObject* delay = nullptr;
    PyxObject* limiter = nullptr;
};

TEST_F(SpeakerTuningBand, EveryFieldOfTheInputReachesItsSV)
{
    // Each SV gets another value first, so that what is found afterwards was written by the band
    // and was not there already.
    setEverythingElse();
    CabinetInput input;
    input.HighPassFilter = bandpass(80, "LR 24");
    input.LowPassFilter = bandpass(2500, "BW 30");
    input.Gain = -3.5f;
    input.Polarity = "Normal";
    input.Delay = 2.5f;
    // The values differ from band to band, so mixed-up bands would show. Band 1 is a Low Shelf at
    // 100 with gain -3.5, Q 0.75 and slope 2; band 8 is a Bell at 800 with gain 3.5, Q 2.5 and
    // slope 9. The unsigned n is converted to float before 4.5 is taken off, so small n give
    // negative gains and do not wrap.
    for (unsigned n = 1; n <= 8; ++n)
        input.Filters.push_back(filter(n % 2 ? "Low Shelf" : "Bell", 100.0f * n, n - 4.5f, 0.5f + 0.25f * n, 1.0f + n));
    AmplifierData data = ampData();
    writeBand(input, amp("Ambrel", "Pro", "P26", "0.775V"), data);

    EXPECT_TRUE(holds(*crossover, "Band_1_HPFrequency", "80"));
    EXPECT_TRUE(holds(*crossover, "Band_1_HPType", "LR 24"));
    EXPECT_TRUE(holds(*crossover, "Band_1_LPFrequency", "2.5kHz"));
    EXPECT_TRUE(holds(*crossover, "Band_1_LPType", "BW 30"));
    EXPECT_TRUE(holds(*crossover, "Band_1_Gain", "-3.5dB"));
    EXPECT_TRUE(holds(*crossover, "Band_1_Polarity", "Normal"));
    EXPECT_TRUE(holds(*peq, "ParametricEQ", "On"));
    for (unsigned n = 1; n <= 8; ++n) {
        SCOPED_TRACE("PEQ band " + std::to_string(n));
        const InputFilter& f = input.Filters[n - 1];
        EXPECT_TRUE(holds(*peq, band(n, "Type"), f.Type));
        // std::to_string writes six decimals, as in "100.000000", so the comparison has to accept
        // a number in another spelling than the SV's own text.
        EXPECT_TRUE(holds(*peq, band(n, "Frequency"), std::to_string(f.Frequency)));
        EXPECT_TRUE(holds(*peq, band(n, "Gain"), std::to_string(f.Gain)));
        EXPECT_TRUE(holds(*peq, band(n, "Q"), std::to_string(f.Q)));
        EXPECT_TRUE(holds(*peq, band(n, "Slope"), std::to_string(f.Slope)));
    }
    EXPECT_TRUE(holds(*delay, "Delay", "On"));
    EXPECT_TRUE(holds(*delay, "Amount", "2.5 ms"));
    EXPECT_EQ(250.0f, delay->getSvValue<float>(1)) << "2.5 ms in 10 us steps";
    // The amplifier takes 8 at this sensitivity and level: 20 dB below.
    EXPECT_TRUE(holds(*limiter, "Limiter", "On"));
    // Glidek is tied to the limiter in these tests: 4 when the limiter is on, Off when it is off.
    // The 2 set beforehand is replaced in both cases.
    EXPECT_TRUE(holds(*limiter, "Glidek", "4"));
    EXPECT_TRUE(holds(*limiter, "Threshold", "-12dB"));
}

TEST_F(SpeakerTuningBand, WhatTheInputLacksGetsTheDefaults)
{
    setEverythingElse();
    CabinetInput input; // no band limits, no filters, no delay
    AmplifierData data = ampData();
    // The sensitivity matches the entry in the data on purpose. The Custom names alone must keep
    // the band from looking up a threshold of -12dB.
    writeBand(input, amp(CustomString.c_str(), CustomString.c_str(), CustomString.c_str(), "0.775V"), data);

    // A missing high-pass or low-pass is not left out but written as the widest band used here,
    // 15.9Hz to 21kHz. Otherwise the 100 and 5000 set beforehand would go on limiting the band.
    EXPECT_TRUE(holds(*crossover, "Band_1_HPFrequency", "15.9Hz"));
    EXPECT_TRUE(holds(*crossover, "Band_1_HPType", "LR 48"));
    EXPECT_TRUE(holds(*crossover, "Band_1_LPFrequency", "21kHz"));
    EXPECT_TRUE(holds(*crossover, "Band_1_LPType", "LR 48"));
    EXPECT_TRUE(holds(*crossover, "Band_1_Gain", "0dB"));
    // Without filters the PEQ is switched off, and its bands are still set back one by one. Old
    // filters would otherwise return as soon as the PEQ was switched on by hand.
    EXPECT_TRUE(holds(*peq, "ParametricEQ", "Off"));
    for (unsigned n = 1; n <= 8; ++n)
        expectDefaultPeqBand(n);
    EXPECT_TRUE(holds(*delay, "Delay", "Off"));
    EXPECT_TRUE(holds(*delay, "Amount", "0.0 ms"));
    // A "Custom" amplifier has no data to limit by, whatever the data hold.
    EXPECT_TRUE(holds(*limiter, "Limiter", "Off"));
    EXPECT_TRUE(holds(*limiter, "Glidek", "Off"));
    EXPECT_TRUE(holds(*limiter, "Threshold", "0.0dB"));
}

TEST_F(SpeakerTuningBand, OneFilterSwitchesThePeqOnAndLeavesTheOtherBandsAtTheDefaults)
{
    setEverythingElse();
    CabinetInput input;
    input.Filters.push_back(filter("Low Shelf", 250, -4, 0.7f, 6));
    input.Delay = -1; // no delay
    // The empty data hold no entry at all, so the look-up for this named amplifier has to fail.
    AmplifierData none;
    writeBand(input, amp("Ambrel", "Pro", "P99", "0.775V"), none);

    EXPECT_TRUE(holds(*peq, "ParametricEQ", "On"));
    EXPECT_TRUE(holds(*peq, band(1, "Type"), "Low Shelf"));
    EXPECT_TRUE(holds(*peq, band(1, "Frequency"), "250"));
    EXPECT_TRUE(holds(*peq, band(1, "Gain"), "-4"));
    EXPECT_TRUE(holds(*peq, band(1, "Q"), "0.7"));
    // The input lists one filter, and the bands beyond the end of that list get the defaults
    // instead of keeping the High Shelf set beforehand.
    for (unsigned n = 2; n <= 8; ++n)
        expectDefaultPeqBand(n);
    // A negative delay is treated as none: the block is off and the amount is 0, not -1.
    EXPECT_TRUE(holds(*delay, "Delay", "Off"));
    EXPECT_TRUE(holds(*delay, "Amount", "0 ms"));
    // An amplifier whose data hold no entry for its choice: limited at 0 dB.
    EXPECT_TRUE(holds(*limiter, "Limiter", "On"));
    EXPECT_TRUE(holds(*limiter, "Glidek", "4"));
    EXPECT_TRUE(holds(*limiter, "Threshold", "0dB"));
}

TEST_F(SpeakerTuningBand, AValueThatCannotBeSentLeavesItsSVAndTheBandGoesOn)
{
    setEverythingElse();
    CabinetInput input;
    // A line break would end the line and start another command; a text
    // with both quotes cannot be quoted at all.
    input.HighPassFilter = bandpass(90, "LR 24\nset \"\\\\Preset\\Crossover\\SV\\Band_1_Gain\" \"-40\"");
    // The text contains a double and a single quote, so neither kind can enclose it.
    input.Polarity = "\"Inverted'";
    input.Gain = -2;
    AmplifierData data;
    writeBand(input, amp(CustomString.c_str(), CustomString.c_str(), CustomString.c_str(), ""), data);

    EXPECT_TRUE(holds(*crossover, "Band_1_HPFrequency", "90"));
    // BW 12 is the type from setEverythingElse. The refused text leaves the SV as it was and is
    // not replaced by the default LR 48.
    EXPECT_TRUE(holds(*crossover, "Band_1_HPType", "BW 12"));
    // The gain is the input's own -2 and not the -40 inside the shape's text. It also shows that
    // values after a refused one are still sent.
    EXPECT_TRUE(holds(*crossover, "Band_1_Gain", "-2dB"));
    EXPECT_TRUE(holds(*crossover, "Band_1_Polarity", "Inverted"));
    // The low-pass is absent, not refused, so it gets the default. An absent value is filled in,
    // while a refused one leaves the old value.
    EXPECT_TRUE(holds(*crossover, "Band_1_LPFrequency", "21kHz"));
    EXPECT_TRUE(holds(*limiter, "Threshold", "0.0dB"));
}

} // namespace
} // namespace OV2
