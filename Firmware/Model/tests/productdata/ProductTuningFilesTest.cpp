// The speaker tunings and amplifier data shipped in the flash tree: the
// factory and working copies are the containers of the XML sources in
// tools/productdata/tunings, byte for byte; every crossover shape and filter
// type is a text the preset's SVs take; and the database built over the
// shipped folders offers what the setup wizard needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/WizardInfo.h"
#include "files/TuningContainer.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "settings/HostSettings.h"
#include "tests/productdata/ProductDataSupport.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace productdata {
namespace {

namespace fs = std::filesystem;

std::string flashFolder() { return usrFolder().substr(0, usrFolder().rfind("/usr")); }
std::string sourceFolder()
{
    // <repository>/Firmware/Model/flash -> <repository>/tools/productdata/tunings
    const std::string flash = flashFolder();
    return flash.substr(0, flash.rfind("/Firmware/Model/flash")) + "/tools/productdata/tunings";
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const std::string& folder, const std::string& extension)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.insert(entry.path().stem().string());
    return names;
}

struct Kind {
    const char* source;
    const char* root;
    std::vector<const char*> folders; // below the flash root
};
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"SpeakerTunings", "SpeakerTuning", {"usr/factorytunings", "pelkoftp/SpeakerTunings"}},
        {"AmplifierData", "AmplifierData", {"usr/factoryAmpData", "pelkoftp/AmplifierData"}},
    };
    return all;
}

TEST(ProductTuningFiles, FactoryAndWorkingCopiesAreTheCheckedContainersOfTheSources)
{
    for (const Kind& kind : kinds()) {
        const std::string source = sourceFolder() + "/" + kind.source;
        const std::set<std::string> stems = namesIn(source, ".xml");
        ASSERT_FALSE(stems.empty()) << source;
        for (const char* folder : kind.folders) {
            const std::string target = flashFolder() + "/" + folder;
            SCOPED_TRACE(target);
            // Only containers: the controller's restore copies "*.hdf".
            EXPECT_EQ(namesIn(target, ".hdf"), stems);
            EXPECT_TRUE(namesIn(target, ".xml").empty());
            for (const std::string& stem : stems) {
                const std::string path = target + "/" + stem + ".hdf";
                const std::string text = readTuningText(path, "check failed");
                EXPECT_EQ(text, readFile(source + "/" + stem + ".xml")) << stem << ": run make-tuning-files";
                ticpp::Document document;
                document.Parse(text);
                EXPECT_EQ(document.FirstChildElement()->Value(), kind.root) << stem;
                std::string base;
                unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
                EXPECT_TRUE(WizardInfo::decodeFileName(stem, base, year, month, day, hour, minute)) << stem;
            }
        }
    }
}

// The enumeration texts of an SV of a class file.
std::vector<std::string> enumTexts(const std::string& classFile, const std::string& svName)
{
    ticpp::Document document(poPath(classFile));
    document.LoadFile();
    std::vector<std::string> texts;
    std::vector<ticpp::Element*> pending = {document.FirstChildElement()};
    while (!pending.empty()) {
        ticpp::Element* element = pending.back();
        pending.pop_back();
        if (element->GetAttribute("Name") == svName) {
            ticpp::Iterator<ticpp::Element> text("Enum");
            for (text = text.begin(element); text != text.end(); ++text)
                texts.push_back(text->GetText());
            return texts;
        }
        ticpp::Iterator<ticpp::Element> child;
        for (child = child.begin(element); child != child.end(); ++child)
            pending.push_back(&*child);
    }
    return texts;
}

// Every element of the given name below element, at any depth.
void collect(ticpp::Element& element, const std::string& name, std::vector<ticpp::Element*>& found)
{
    ticpp::Iterator<ticpp::Element> child;
    for (child = child.begin(&element); child != child.end(); ++child) {
        if (child->Value() == name)
            found.push_back(&*child);
        collect(*child, name, found);
    }
}

TEST(ProductTuningFiles, EveryShapeAndFilterTypeIsATextTheChainTakes)
{
    const std::vector<std::string> shapes = enumTexts("vellCrossover.xml", "HPType");
    const std::vector<std::string> types = enumTexts("vellPEQ.xml", "Type");
    ASSERT_EQ(shapes.size(), 12u);
    ASSERT_FALSE(types.empty());
    std::set<std::string> shapesUsed;
    const std::string folder = sourceFolder() + "/SpeakerTunings";
    for (const std::string& stem : namesIn(folder, ".xml")) {
        SCOPED_TRACE(stem);
        ticpp::Document document(folder + "/" + stem + ".xml");
        document.LoadFile();
        std::vector<ticpp::Element*> filters;
        collect(*document.FirstChildElement(), "HighPassFilter", filters);
        collect(*document.FirstChildElement(), "LowPassFilter", filters);
        for (ticpp::Element* filter : filters) {
            const std::string shape = filter->GetAttribute("Shape");
            EXPECT_NE(std::find(shapes.begin(), shapes.end(), shape), shapes.end()) << shape;
            shapesUsed.insert(shape);
        }
        std::vector<ticpp::Element*> eqs;
        collect(*document.FirstChildElement(), "Filter", eqs);
        for (ticpp::Element* eq : eqs) {
            const std::string type = eq->GetAttribute("Type");
            EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
        }
    }
    EXPECT_GE(shapesUsed.size(), 6u); // the set tries more than one or two shapes
}

// The database over a copy of the shipped folders (a scan may delete
// superseded files, so never over the repository's own).
class ShippedDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "shipped-tuningsXXXXXX").string();
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        fs::copy(flashFolder() + "/pelkoftp", root + "/pelkoftp", fs::copy_options::recursive);
        Platform::setFlashRoot(root);
        info.buildInfo();
    }
    void TearDown() override
    {
        Platform::resetHostSettings();
        fs::remove_all(root);
    }

    static CabinetInfo cabinet(PyxString text)
    {
        CabinetInfo record;
        EXPECT_TRUE(record.parseStringXML(text));
        return record;
    }
    static AmplifierInfo amplifier(const PyxString& text)
    {
        AmplifierInfo record;
        EXPECT_TRUE(record.parseStringXML(text));
        return record;
    }
    static std::string identity(const CabinetInfo& c) { return c.Brand + " " + c.Series + " " + c.Model; }
    static std::string identity(const AmplifierInfo& a) { return a.Brand + " " + a.Series + " " + a.Model; }

    std::string root;
    WizardInfo info;
};

TEST_F(ShippedDatabase, TheBuiltInSpeakersComeFirstAndEveryFileIsListed)
{
    EXPECT_EQ(info.speakerTunings.size(), namesIn(sourceFolder() + "/SpeakerTunings", ".xml").size());
    EXPECT_EQ(info.ampFiles.size(), namesIn(sourceFolder() + "/AmplifierData", ".xml").size());
    ASSERT_FALSE(info.mainSpeakerList.empty());
    ASSERT_FALSE(info.subSpeakerList.empty());
    // The speakers the choices fall back to are the first offered.
    EXPECT_EQ(identity(cabinet(info.mainSpeakerList.front())), "Tessik Vanta V12");
    EXPECT_EQ(identity(cabinet(info.subSpeakerList.front())), "Tessik Vanta V18S");
    EXPECT_EQ(identity(cabinet(info.mainSpeakerList.back())), "Custom Custom Custom");
    EXPECT_EQ(identity(cabinet(info.subSpeakerList.back())), "Custom Custom Custom");

    // Another brand with a two-way and a three-way main, each also
    // bi-amplified (two inputs), and a powered speaker with its amplifier.
    std::map<std::string, CabinetInfo> mains;
    for (const PyxString& text : info.mainSpeakerList)
        mains[identity(cabinet(text))] = cabinet(text);
    for (const char* model : {"Corvane Arc A10", "Corvane Arc A15"}) {
        ASSERT_EQ(mains.count(model), 1u) << model;
        EXPECT_EQ(info.getMaxSpeakerInputs(mains[model]), 2u) << model;
    }
    EXPECT_EQ(mains["Corvane Arc A10"].DriverCount, 2u);
    EXPECT_EQ(mains["Corvane Arc A15"].DriverCount, 3u);
    ASSERT_EQ(mains.count("Corvane Arc P12"), 1u);
    EXPECT_TRUE(mains["Corvane Arc P12"].Powered);
    ASSERT_EQ(info.poweredAmpList.size(), 1u);
    EXPECT_EQ(identity(amplifier(info.poweredAmpList.front())), "Corvane Arc P12");
}

TEST_F(ShippedDatabase, AmplifiersCoverTheWizardsCases)
{
    ASSERT_GE(info.ampList.size(), 3u);
    // A remembered amplifier that is gone falls back to the all-"Custom" one,
    // listed last; the amplifier default is the first one.
    EXPECT_EQ(identity(amplifier(info.ampList.back())), "Custom Custom Custom");
    bool kelvo = false, single = false, several = false, bridge8Only = false, bridge4 = false;
    for (const PyxString& text : info.ampList) {
        AmplifierInfo amp = amplifier(text);
        std::vector<PyxString> names;
        info.getAmpSpecs(amp, names);
        SCOPED_TRACE(identity(amp));
        // Every amplifier, "Custom" too, has a setting to select by default.
        ASSERT_FALSE(names.empty());
        kelvo = kelvo || amp.Series == "Kelvo";
        single = single || (names.size() == 1 && amp.Brand != "Custom");
        several = several || (names.size() > 1 && amp.Series != "Kelvo");
        for (const PyxString& name : names) {
            AmpSpecs setting;
            info.getAmpSpecAttributes(amp, name, setting);
            bridge8Only = bridge8Only || (setting.Bridge8Ohms && !setting.Bridge4Ohms);
            bridge4 = bridge4 || setting.Bridge4Ohms;
            std::vector<PyxString> levels;
            info.getAmpSpecData(amp, name, levels);
            // The suggested level is one of the levels offered.
            EXPECT_NE(std::find(levels.begin(), levels.end(), setting.SuggestedSelection), levels.end()) << name;
        }
    }
    EXPECT_TRUE(kelvo);
    EXPECT_TRUE(single);
    EXPECT_TRUE(several);
    EXPECT_TRUE(bridge8Only);
    EXPECT_TRUE(bridge4);
}

} // namespace
} // namespace productdata
} // namespace OV2
