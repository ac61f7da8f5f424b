#include <gtest/gtest.h>

#include <algorithm>

#include "TuningFolderFixture.h"
#include "exceptions/OV2Exception.h"

using namespace OV2;

namespace {
std::string cabinet(const std::string& type, const std::string& brand, const std::string& series,
                    const std::string& model, unsigned inputs = 2)
{
    return "<Cabinet Type='" + type + "' Brand='" + brand + "' Series='" + series + "' Model='" + model +
           "' InputCount='" + std::to_string(inputs) + "'><Input Type='HF'/></Cabinet>";
}

std::string tuning(const std::string& brand, const std::string& cabinets)
{
    return "<?xml version='1.0'?>\n<SpeakerTuning Version='1' Brand='" + brand + "'>" + cabinets + "</SpeakerTuning>";
}

std::string amplifier(const std::string& brand, const std::string& model, bool powered = false,
                      const std::string& settings = "")
{
    return "<?xml version='1.0'?>\n<AmplifierData Brand='" + brand + "' Series='S' Model='" + model +
           "' PoweredSpeaker='" + (powered ? "True" : "False") + "'>" + settings + "</AmplifierData>";
}

// The brand and model of each record text of a list, "Brand/Model".
template <class Record> std::vector<std::string> names(const std::vector<PyxString>& list)
{
    std::vector<std::string> out;
    for (PyxString text : list) {
        Record record;
        EXPECT_TRUE(record.parseStringXML(text));
        out.push_back(record.Brand + "/" + record.Model);
    }
    return out;
}

template <class Record> bool equivalent(const Record& a, const Record& b) { return !(a < b) && !(b < a); }

CabinetInfo cab(const char* brand, const char* series, const char* model = "M")
{
    CabinetInfo c;
    c.Brand = brand;
    c.Series = series;
    c.Model = model;
    return c;
}

AmplifierInfo amp(const char* brand, const char* series, const char* model = "M")
{
    AmplifierInfo a;
    a.Brand = brand;
    a.Series = series;
    a.Model = model;
    return a;
}
} // namespace

class WizardDatabase : public TuningFolderFixture {
protected:
    // The test files: every form, bad and superseded files among them.
    void storeAll()
    {
        store(tunings, "Custom.xml", tuning("Custom", cabinet("Main", "Custom", "", "Own")));
        store(tunings, "Tessik_2024_01_01_00_00.hdf", tuning("Tessik", cabinet("Main", "Tessik", "T", "Old")),
              Form::Scrambled); // superseded
        store(tunings, "Tessik_2024_02_01_00_00.hdf", tuning("Tessik", cabinet("Main", "Tessik", "T", "T1")),
              Form::Scrambled);
        store(tunings, "Pair.hdf",
              tuning("beta", cabinet("Main", "beta", "B", "Top", 3) + cabinet("Subwoofer", "beta", "B", "Sub")),
              Form::Container);
        store(tunings, "Alpha.xml", tuning("Alpha", cabinet("subwoofer", "Alpha", "A", "Lower")));
        store(tunings, "Kelvo.xml", tuning("Kelvo", cabinet("Main", "Kelvo", "K", "K1", 1)));
        store(tunings, "Kelvo2.xml", tuning("Kelvo", cabinet("Main", "Kelvo", "K", "K1", 2)));
        store(tunings, "Renamed.hdf", tuning("Renamed", cabinet("Main", "Renamed", "R", "R1")), Form::Container,
              "Original.hdf");
        store(tunings, "BadNumber.xml", tuning("Bad", "<Cabinet Brand='Bad' InputCount='x'/>"));
        store(tunings, "Broken.xml", "<SpeakerTuning");
        store(tunings, "OtherRoot.xml", "<AmplifierData Brand='Wrong'/>");
        store(tunings, "Ignored.txt", tuning("Txt", cabinet("Main", "Txt", "", "X")));

        store(amps, "Custom1.xml", amplifier("Custom", "Mine"));
        store(amps, "Ambrel.hdf", amplifier("Ambrel", "A1", false, settings), Form::Scrambled);
        store(amps, "Zeta.hdf", amplifier("Zeta", "Z1"), Form::Container);
        store(amps, "Powered.xml", amplifier("Kelvo", "P1", true));
        store(amps, "Zeta_2020_01_01_00_00.xml", amplifier("Zeta", "Gone")); // superseded
        store(amps, "Zeta_2021_01_01_00_00.xml", amplifier("Zeta", "Z2"));
        store(amps, "Gt.xml", "<AmplifierData Brand='x>y' Model='G'/>");
        store(amps, "NoRoot.xml", "<Amplifier Brand='N'/>");
        store(amps, "BadCheck.hdf", amplifier("Bad", "B"), Form::Container, "Else.hdf");
    }

    void build()
    {
        testing::internal::CaptureStdout();
        info.buildInfo();
        testing::internal::GetCapturedStdout();
    }

    const std::string settings = "<Specification Sensitivity='1.4V' Selections='2'><Data Selection='Lo' Gain='20'/>"
                                 "<Data Selection='Hi' Gain='26'/></Specification>"
                                 "<Specification MaxAnalogInput='+4dBu'><Data Selection='X'/></Specification>";
    WizardInfo info;
};

TEST_F(WizardDatabase, TestFilesGiveTheFourSortedLists)
{
    storeAll();
    build();
    using V = std::vector<std::string>;
    EXPECT_EQ(names<CabinetInfo>(info.mainSpeakerList),
              (V{"Tessik/T1", "Alpha/Lower", "beta/Top", "Kelvo/K1", "Custom/Own"}));
    EXPECT_EQ(names<CabinetInfo>(info.subSpeakerList), (V{"beta/Sub"}));
    EXPECT_EQ(names<AmplifierInfo>(info.ampList), (V{"Ambrel/A1", "Zeta/Z1", "Zeta/Z2", "Custom/Mine"}));
    EXPECT_EQ(names<AmplifierInfo>(info.poweredAmpList), (V{"Kelvo/P1"}));
    EXPECT_EQ(info.speakerTunings.size(), 6u);
    EXPECT_EQ(info.ampFiles.size(), 5u);
    EXPECT_FALSE(exists(tunings + "/Tessik_2024_01_01_00_00.hdf"));
    EXPECT_FALSE(exists(amps + "/Zeta_2020_01_01_00_00.xml"));
    for (const SpeakerTuningInfo& t : info.speakerTunings)
        EXPECT_EQ(t.FilePath.rfind(tunings + "/", 0), 0u) << t.FilePath;
}

TEST_F(WizardDatabase, MissingFoldersGiveEmptyLists)
{
    std::filesystem::remove_all(root + "/pelkoftp");
    EXPECT_NO_THROW(build());
    EXPECT_TRUE(info.mainSpeakerList.empty() && info.subSpeakerList.empty());
    EXPECT_TRUE(info.ampList.empty() && info.poweredAmpList.empty());
}

TEST_F(WizardDatabase, EquivalentCabinetsAreOneEntryWithTheTextReadLast)
{
    store(tunings, "a.xml", tuning("Brand", cabinet("Main", "Brand", "Series", "Model", 1)));
    store(tunings, "b.xml", tuning("BRAND", cabinet("Main", "BRAND", "series", "MODEL", 2)));
    build();
    ASSERT_EQ(info.mainSpeakerList.size(), 1u);
    CabinetInfo last = info.speakerTunings.back().Cabinets.front();
    PyxString expected;
    last.createXML(expected);
    EXPECT_EQ(info.mainSpeakerList[0], expected);
}

TEST_F(WizardDatabase, MaxSpeakerInputs)
{
    storeAll();
    build();
    EXPECT_EQ(info.getMaxSpeakerInputs(cab("Kelvo", "any", "K1")), 2u);
    EXPECT_EQ(info.getMaxSpeakerInputs(cab("kelvo", "K", "K1")), 0u); // brand compared exactly
    EXPECT_EQ(info.getMaxSpeakerInputs(cab("Nobody", "K", "K1")), 0u);
    EXPECT_EQ(info.getMaxSpeakerInputs(cab("beta", "B", "Sub")), 0u); // subwoofers do not count
}

TEST_F(WizardDatabase, AmplifierSpecifications)
{
    storeAll();
    build();
    AmplifierInfo ambrel = amp("ambrel", "s", "a1"); // found by the order, whatever the case
    std::vector<PyxString> specNames;
    info.getAmpSpecs(ambrel, specNames);
    info.getAmpSpecs(ambrel, specNames);
    EXPECT_EQ(specNames, (std::vector<PyxString>{"1.4V", "+4dBu", "1.4V", "+4dBu"}));
    EXPECT_EQ(info.ampData.at(ambrel).Specifications.size(), 2u); // a reload does not double them

    AmpSpecs setting;
    info.getAmpSpecAttributes(ambrel, "+4dBu", setting);
    EXPECT_EQ(setting.MaxAnalogInput, "+4dBu");
    setting.Selections = 77;
    info.getAmpSpecAttributes(ambrel, "none", setting);
    EXPECT_EQ(setting.Selections, 77u);

    std::vector<PyxString> selections;
    info.getAmpSpecData(ambrel, "1.4V", selections);
    EXPECT_EQ(selections, (std::vector<PyxString>{"Lo", "Hi"}));

    AmplifierInfo unknown = amp("Nobody", "S");
    EXPECT_NO_THROW(info.parseFullAmplifier(unknown));
    EXPECT_EQ(info.ampData.count(unknown), 0u);
    info.getAmpSpecData(unknown, "1.4V", selections);
    EXPECT_EQ(selections.size(), 2u);

    std::filesystem::remove(amps + "/Zeta.hdf");
    AmplifierInfo zeta = amp("Zeta", "S", "Z1");
    try {
        info.getAmpSpecs(zeta, specNames);
        FAIL() << "no exception";
    } catch (const OV2Exception& e) {
        EXPECT_STREQ(e.what(), "Amplifier file error");
    }
}

TEST_F(WizardDatabase, FullSpeakerTuningLoads)
{
    storeAll();
    SpeakerTuning full;
    info.parseFullSpeakerTuning(full, tunings + "/Pair.hdf");
    ASSERT_EQ(full.Cabinets.size(), 2u);
    EXPECT_EQ(full.Cabinets[0].Inputs.size(), 1u);
    for (const char* bad : {"/Renamed.hdf", "/missing.xml", "/Broken.xml", "/BadNumber.xml", "/Ignored.txt"}) {
        try {
            info.parseFullSpeakerTuning(full, tunings + bad);
            ADD_FAILURE() << bad;
        } catch (const OV2Exception& e) {
            EXPECT_STREQ(e.what(), "Speaker file error") << bad;
        }
    }
}

TEST(DatabaseOrders, SpecialBrandsRankWhateverTheirCase)
{
    // A strict weak order: case variants of one brand, series and model are
    // one entry, and "Tessik" in any case ranks first.
    const CabinetInfo upper = cab("Tessik", "S2"), alpha = cab("Alpha", "S"), lower = cab("tessik", "S1");
    EXPECT_TRUE(lower < upper);
    EXPECT_TRUE(upper < alpha);
    EXPECT_TRUE(lower < alpha);
    EXPECT_TRUE(equivalent(cab("TESSIK", "s2", "m"), cab("Tessik", "S2", "M")));
    EXPECT_TRUE(equivalent(cab("Beta", "s", "m"), cab("BETA", "S", "M")));
    EXPECT_TRUE(cab("Zulu", "S") < cab("custom", "A"));
    EXPECT_TRUE(cab("Custom", "A") < cab("CUSTOM", "B"));

    EXPECT_TRUE(equivalent(amp("Custom", "A", "X"), amp("custom", "B", "Y")));
    EXPECT_TRUE(amp("Zeta", "Z") < amp("Custom", "A"));
    EXPECT_TRUE(amp("ambrel", "Z") < amp("Alpha", "A"));
    EXPECT_TRUE(amp("Ambrel", "A") < amp("AMBREL", "B"));
    EXPECT_TRUE(equivalent(amp("Ambrel", "s", "m"), amp("AMBREL", "S", "M")));

    // Sorting a mix by each order gives one consistent sequence.
    std::vector<AmplifierInfo> amps{amp("Custom", "1"), amp("zeta", "1"),   amp("ambrel", "2"),
                                    amp("Beta", "1"),   amp("Ambrel", "1"), amp("custom", "2")};
    std::stable_sort(amps.begin(), amps.end());
    std::vector<std::string> brands;
    for (const AmplifierInfo& a : amps)
        brands.push_back(a.Brand + a.Series);
    EXPECT_EQ(brands, (std::vector<std::string>{"Ambrel1", "ambrel2", "Beta1", "zeta1", "Custom1", "custom2"}));
}
