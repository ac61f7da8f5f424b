// Writes the unit's factory presets (Preset_<k>.preset in the flash tree's
// factorypresets folder). Each preset is made the way a user store makes one:
// the product's design is loaded, the default chain of the wizard's
// LoadedConfigString is built into the processing VD, the preset's settings
// are set as text through the SVs' own laws (a refused text stops the tool),
// and every preset SV of VDs 0 to 2 is collected into the scene.
//
// Usage: make-factory-presets <flash usr folder>
// Run it after regenerating the XML data and commit its output with it.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "exceptions/OV2Exception.h"
#include "presets/PresetFile.h"
#include "presets/PresetNames.h"
#include "presets/PresetStorageConfiguration.h"
#include "presets/tools/FactoryPresetSettings.h"
#include "presets/tools/ProductModel.h"

namespace {

void applySetting(OV2::Node& node, const FactoryPresetSetting& setting)
{
    OV2::PyxObject* object = node.findVD(1, OV2::Admin)->findChildObject(setting.object, OV2::Admin, true);
    if (object == nullptr)
        throw OV2::OV2Exception(std::string("No object ") + setting.object + " in the default chain");
    OV2::SVBase* sv = object->findSV(object->findSV(OV2::PyxString(setting.sv), OV2::Admin, true), OV2::Admin);
    if (sv == nullptr)
        throw OV2::OV2Exception(std::string("No SV ") + setting.object + "/" + setting.sv);
    sv->setValueFromString(setting.text, OV2::Admin, true);
    if (sv->getValueAsPyxValue(OV2::Admin, false) != sv->getPyxValueFromString(setting.text))
        throw OV2::OV2Exception(std::string("Refused: ") + setting.object + "/" + setting.sv + " " + setting.text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <flash usr folder>\n", argv[0]);
        return 2;
    }
    const std::string usr = argv[1];
    try {
        PresetNames names({});
        PresetNames::load(usr + "/factorypresets/presetNames.txt", names);
        for (const FactoryPreset& preset : factoryPresets()) {
            OV2::productdata::ProductModel model(usr);
            const OV2::PyxString configString = model.defaultConfigString();
            model.loadChain(configString);
            for (const FactoryPresetSetting& setting : preset.settings)
                applySetting(model.node(), setting);
            OV2::Scene scene(names.nameAt(preset.position), static_cast<uint16_t>(preset.position));
            for (const uint8_t vdId : {0, 1, 2})
                model.node().findVD(vdId, OV2::Admin)->addToScene(scene);
            const std::vector<uint8_t> bytes = PresetFile::encode(configString, scene, Pelko_PRESET_VERSION);
            const std::string path = usr + "/factorypresets/Preset_" + std::to_string(preset.position) + ".preset";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush())
                throw OV2::OV2Exception("Cannot write " + path);
            std::printf("%s: %zu entries\n", path.c_str(), scene.size());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-factory-presets: %s\n", error.what());
        return 1;
    }
    return 0;
}
