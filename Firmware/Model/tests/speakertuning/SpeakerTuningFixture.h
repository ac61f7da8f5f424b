/*
 * Builds the XML texts of tunings and amplifiers in layers and stores them where a wizard can read
 * them back. Input texts go into cabinets and cabinets into a tuning, while setting texts go into
 * an amplifier; the storing methods then hand the finished text to the base fixture with a file
 * name and, for some files, a storage form. A second group of helpers fills the structs and record
 * texts that tests use as choices. Tests depend on the exact numbers and on the order of entries
 * in these files, so a changed value here shows up as a failed expectation elsewhere.
 */
#ifndef MODEL_TESTS_SPEAKERTUNINGFIXTURE_H
#define MODEL_TESTS_SPEAKERTUNINGFIXTURE_H

// A wizard with its own flash root holding tuning and amplifier files made
// with checksumFile, as the unit's tools make them.

#include <string>

#include "records/AmplifierData.h"
#include "tunings/tests/database/TuningFolderFixture.h"
#include "wizard/VellWizard.h"

namespace OV2 {

// The text helpers only concatenate. Attribute values stand in single quotes and are not escaped,
// so an apostrophe or an ampersand in an argument would make the XML malformed.
class SpeakerTuningFixture : public TuningFolderFixture {
protected:
    // One input: its attributes and child elements.
    static std::string input(const std::string& attributes, const std::string& children)
    {
        return "<Input " + attributes + ">" + children + "</Input>";
    }

    // The count is written as passed and is not taken from the inputs text, so the caller keeps
    // the two in step: an HF and an LF input go with 2.
    static std::string cabinet(const std::string& type, const std::string& series, const std::string& model,
                               const std::string& inputs, unsigned inputCount)
    {
        return "<Cabinet Type='" + type + "' Brand='Tessik' Series='" + series + "' Model='" + model +
               "' InputCount='" + std::to_string(inputCount) + "'>" + inputs + "</Cabinet>";
    }

    // As with the inputs, the cabinet count is the caller's: 2 for a main with its sub, 1 for a
    // main alone. The source argument changes SourceProduct only; TargetProduct is fixed.
    static std::string tuning(const std::string& series, unsigned count, const std::string& cabinets,
                              const std::string& source = "TarvoxPelko")
    {
        return "<?xml version='1.0'?>\n<SpeakerTuning Version='1' Brand='Tessik' Series='" + series +
               "' SourceProduct='" + source + "' TargetProduct='TarvoxPelko' CabinetCount='" + std::to_string(count) +
               "'>" + cabinets + "</SpeakerTuning>";
    }

    // Takes one or more setting() results joined together. PoweredSpeaker is fixed to False, so a
    // powered speaker's amplifier needs a text of its own.
    static std::string amplifier(const std::string& brand, const std::string& series, const std::string& model,
                                 const std::string& settings)
    {
        return "<?xml version='1.0'?>\n<AmplifierData Brand='" + brand + "' Series='" + series + "' Model='" + model +
               "' PoweredSpeaker='False'>" + settings + "</AmplifierData>";
    }

    // One sensitivity setting with its data entries.
    static std::string setting(const std::string& attributes, const std::string& data)
    {
        // The element name comes from the record class, so these files follow it if the name
        // changes.
        const std::string element = OV2::AmpSpecs::ElementName;
        return "<" + element + " " + attributes + ">" + data + "</" + element + ">";
    }

    // Pair file X: two-way main A12 (lowest input high-passed at 80 Hz, gain
    // -3) with sub S15 at 8 ohms, 98 dB, gain -2.
    void storePairX(const std::string& source = "TarvoxPelko")
    {
        // The two pair files write frequencies both as '1kHz' and as '80', and delays both as
        // '1.5' and as '2000us'. Making the spellings uniform would drop one form from the test
        // data.
        store(tunings, "Tessik_Alpha_Pair_2026_01_01_10_00.hdf",
              tuning("Alpha", 2,
                     cabinet("2Way", "Alpha", "A12",
                             input("Type='HF'", "<HighPassFilter Frequency='1kHz' Shape='LR24'/>") +
                                 input("Type='LF'", "<HighPassFilter Frequency='80' Shape='LR24'/><Gain Level='-3'/>"),
                             2) +
                         cabinet("Subwoofer", "Alpha", "S15",
                                 input("Type='Sub' Impedance='8' Sensitivity='98'",
                                       "<HighPassFilter Frequency='30' Shape='BW12'/><LowPassFilter Frequency='100' "
                                       "Shape='LR24'/><Gain Level='-2'/><Delay Time='1.5'/>"),
                                 1),
                     source),
              Form::Scrambled);
    }

    // Pair file Y: main B10 (lowest input high-passed at 60 Hz) with sub S18
    // at 4 ohms, 100 dB, inverted, with its own EQ.
    void storePairY()
    {
        // The main cabinet carries no gain and its HF input has no children at all, so this file
        // also covers absent elements. It is stored in another form than pair X.
        store(
            tunings, "Tessik_Beta_Pair_2026_01_01_10_00.hdf",
            tuning("Beta", 2,
                   cabinet("2Way", "Beta", "B10",
                           input("Type='HF'", "") + input("Type='LF'", "<HighPassFilter Frequency='60' Shape='LR48'/>"),
                           2) +
                       cabinet("Subwoofer", "Beta", "S18",
                               input("Type='Sub18' Impedance='4' Sensitivity='100'",
                                     "<HighPassFilter Frequency='25' Shape='LR48'/><LowPassFilter Frequency='90' "
                                     "Shape='LR48'/><Gain Level='5'/><Delay Time='2000us'/>"
                                     "<Polarity Invert='True'/><Filter Frequency='40' Gain='3' Q='2' Type='Bell'/>"),
                               1)),
            Form::Container);
    }

    // A single-cabinet two-way main whose lowest input has gain -3.
    void storeTwoWayMain()
    {
        // A12 stands here without a sub. The plan tests rely on that: asking for A12 together with
        // S15 finds no match when this is the only file.
        store(tunings, "Tessik_Alpha_A12_2026_01_01_10_00.xml",
              tuning("Alpha", 1,
                     cabinet("2Way", "Alpha", "A12", input("Type='HF'", "<Gain Level='-3'/>") + input("Type='LF'", ""),
                             2)));
    }

    // Ambrel P26 (26 dB at level "0" of "0.775V"), Kelvo K32 (32 dB at
    // level "0" of the setting named "+4 dBu"), Ambrel P30 (30 dB).
    void storeAmplifiers()
    {
        // From level 0 to -6 the gain falls from 26 to 20 while MaxInput rises from 8 to 14, so
        // their sum stays 34. The tests of the default choices expect the P26 as first stand-alone
        // amplifier, with 0.775V and 0 as its first entries, so the order inside this text
        // matters.
        store(amps, "Ambrel_Pro_P26_2026_01_01_10_00.hdf",
              amplifier("Ambrel", "Pro", "P26",
                        setting("Sensitivity='0.775V'", "<Data Selection='0' Gain='26' MaxInput='8'/>"
                                                        "<Data Selection='-6' Gain='20' MaxInput='14'/>") +
                            setting("Sensitivity='1.4V'", "<Data Selection='0' Gain='21' MaxInput='12'/>")),
              Form::Scrambled);
        // Has the same Sensitivity texts as the P26 but adds MaxAnalogInput, so a setting can be
        // told apart by either attribute.
        store(amps, "Kelvo_Kelvo_K32_2026_01_01_10_00.xml",
              amplifier("Kelvo", "Kelvo", "K32",
                        setting("Sensitivity='0.775V' MaxAnalogInput='+4 dBu'",
                                "<Data Selection='0' Gain='32' MaxInput='4'/>") +
                            setting("Sensitivity='1.4V' MaxAnalogInput='+9 dBu'",
                                    "<Data Selection='0' Gain='27' MaxInput='9'/>")));
        // Shares brand and series with the P26, so only the model separates the two.
        store(amps, "Ambrel_Pro_P30_2026_01_01_10_00.xml",
              amplifier("Ambrel", "Pro", "P30",
                        setting("Sensitivity='0.775V'", "<Data Selection='0' Gain='30' MaxInput='6'/>")));
    }

    // The brand is fixed to the one that the cabinet and tuning texts use, so the struct can match
    // a stored file.
    static Speaker speaker(const char* series, const char* model, const char* mode, const char* role)
    {
        Speaker s;
        s.brand = "Tessik";
        s.series = series;
        s.model = model;
        s.mode = mode;
        s.role = role;
        return s;
    }

    // With the defaults this is an unbridged amplifier at level "0", an entry that every setting
    // in storeAmplifiers() has.
    static Amp amp(const char* brand, const char* series, const char* model, const char* sensitivity,
                   const char* level = "0", int bridged = 0)
    {
        Amp a;
        a.brand = brand;
        a.series = series;
        a.model = model;
        a.sensitivity = sensitivity;
        a.level = level;
        a.bridged = bridged;
        return a;
    }

    // The record texts the wizard offers as speaker and amplifier choices.
    static std::string cabinetRecord(const char* type, const char* series, const char* model)
    {
        // The text comes from the record class itself, not from a literal, so it keeps to the
        // format that the class writes. Fields not set here keep the defaults of CabinetInfo.
        CabinetInfo cabinet;
        cabinet.Type = type;
        cabinet.Brand = "Tessik";
        cabinet.Series = series;
        cabinet.Model = model;
        PyxString text;
        cabinet.createXML(text);
        return text;
    }

    static std::string ampRecord(const char* brand, const char* series, const char* model)
    {
        AmplifierInfo amp;
        amp.Brand = brand;
        amp.Series = series;
        amp.Model = model;
        PyxString text;
        amp.createXML(text);
        return text;
    }

    // Must stay declared before the reference below, which is initialised from it; members are
    // initialised in order of declaration.
    VellWizard wizard{VellWizard::kClassId};
    // Belongs to the wizard above only. A derived fixture that works on another wizard has to
    // reach that one's tuner through its own accessor.
    vellSpeakerTuning& tuner = wizard.getSpeakerTuning();
};

} // namespace OV2

#endif
