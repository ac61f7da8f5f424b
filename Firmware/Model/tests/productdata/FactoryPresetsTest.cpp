// The shipped factory presets: each reads as a preset file, names its chain
// with every structural property, and holds only values that the product's
// design accepts for SVs that belong in presets, at the addresses of the
// chain its own configuration string builds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "laws/ControlLawStringFormat.h"
#include "presets/PresetFile.h"
#include "presets/PresetNames.h"
#include "presets/PresetStorageConfiguration.h"
#include "presets/tools/FactoryPresetSettings.h"
#include "statevars/ISVDefinition.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace productdata {
namespace {

std::string factoryPresetPath(unsigned position)
{
    return usrFolder() + "/factorypresets/Preset_" + std::to_string(position) + ".preset";
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(FactoryPresets, TheShippedFilesAreTheListedOnesWithTheFileHeader)
{
    std::set<unsigned> listed;
    for (const FactoryPreset& preset : factoryPresets())
        listed.insert(preset.position);
    std::set<unsigned> shipped;
    for (unsigned k = 1; k <= 30; ++k)
        if (exists(factoryPresetPath(k)))
            shipped.insert(k);
    EXPECT_EQ(listed, shipped);
    ASSERT_FALSE(shipped.empty());

    // Stream header: properties follow, three of them: format 9, strings as
    // count and bytes, preset version 2.
    std::ifstream in(factoryPresetPath(*shipped.begin()), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<uint8_t> header = {0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0,  0, 0, 0, 9,
                                         0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 2};
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_EQ(header, std::vector<uint8_t>(bytes.begin(), bytes.begin() + header.size()));
}

TEST(FactoryPresets, EveryPresetHoldsValuesTheDesignAccepts)
{
    PresetNames names({});
    ASSERT_TRUE(PresetNames::load(usrFolder() + "/factorypresets/presetNames.txt", names));
    for (const FactoryPreset& preset : factoryPresets()) {
        const std::string where = "factory preset " + std::to_string(preset.position);
        PresetFile file;
        ASSERT_NO_THROW(file.read(factoryPresetPath(preset.position))) << where;
        EXPECT_EQ(Pelko_PRESET_VERSION, file.version) << where;
        EXPECT_EQ(names.nameAt(preset.position), std::string(file.scene.getName())) << where;
        EXPECT_EQ(preset.position, file.scene.getNumber()) << where;
        const std::string text = file.configString;
        EXPECT_NE(std::string::npos, text.find("CLASS,TarvoxCrossover,Crossover,MonoSub,")) << where;
        EXPECT_NE(std::string::npos, text.find("NumBands,")) << where;

        ProductModel model(usrFolder());
        ASSERT_NO_THROW(model.loadChain(file.configString)) << where;
        Node& node = model.node();
        ASSERT_FALSE(file.scene.empty()) << where;
        for (const auto& [address, value] : file.scene) {
            const std::string at = where + " SV " + std::to_string(address.getSVId()) + " of object " +
                                   std::to_string(address.getObjectNumber()) + " in VD " +
                                   std::to_string(address.getVirtualDevice());
            EXPECT_LE(address.getVirtualDevice(), 2u) << at;
            ASSERT_TRUE(node.svExists(address, Admin)) << at;
            SVBase* sv = node.findSV(address, Admin);
            EXPECT_TRUE(file.scene.passesFilter(sv->getDefinition()->getFlags()))
                << at << " does not belong in presets";
            EXPECT_NE("Password", std::string(sv->getName())) << at;
            PyxValue kept = value;
            ASSERT_NO_THROW(sv->peekSetValueFromPyxValue(kept, Admin)) << at << " has another type";
            EXPECT_TRUE(kept == value) << at << " is out of range";
        }
        // The settings the preset is made of are in it, as their texts give them.
        std::set<std::string> made;
        for (const FactoryPresetSetting& setting : preset.settings) {
            PyxObject* object = node.findVD(1, Admin)->findChildObject(PyxString(setting.object), Admin, true);
            SVBase* sv = object->findSV(object->findSV(PyxString(setting.sv), Admin, true), Admin);
            const auto entry = file.scene.find(sv->getLocalSVAddress());
            ASSERT_NE(entry, file.scene.end()) << where << " lacks " << setting.object << "/" << setting.sv;
            EXPECT_TRUE(entry->second == sv->getPyxValueFromString(PyxString(setting.text)))
                << where << " " << setting.object << "/" << setting.sv << " is not " << setting.text;
            made.insert(std::string(setting.object) + "/" + setting.sv);
        }
        // Everything else holds the product's defaults: a preset made before
        // a class file changed (an enumeration reordered, a default moved)
        // does not, and has to be made again.
        for (const auto& [address, value] : file.scene) {
            SVBase* sv = node.findSV(address, Admin);
            PyxObject* owner = node.findVD(address.getVirtualDevice(), Admin)
                                   ->findChildObject(address.getObjectNumber(), Admin);
            if (owner == nullptr || made.count(std::string(owner->getName()) + "/" + std::string(sv->getName())))
                continue;
            EXPECT_TRUE(value == sv->getValueAsPyxValue(Admin, false))
                << where << " " << owner->getName() << "/" << sv->getName() << " is not the default "
                << sv->getValueAsString(Admin, ControlLawStringFormat(), false) << ": run make-factory-presets";
        }
    }
}

} // namespace
} // namespace productdata
} // namespace OV2
