/*
 * Converts a preset between memory and its file bytes. encode and read must agree on the order,
 * configuration string first and scene second, with the version carried as a stream property.
 */
#include "presets/PresetFile.h"

#include "exceptions/OV2Exception.h"
#include "flash/DurableFile.h"
#include "presets/PresetStorageConfiguration.h"
#include "streams/PyxFileInputStream.h"
#include "streams/PyxMemoryPropertyStream.h"

std::vector<uint8_t> PresetFile::encode(const OV2::PyxString& configString, const OV2::Scene& scene, uint32_t version)
{
    OV2::PyxMemoryPropertyStream stream(
        {{PROPERTY_PRESET_VERSION_ID, version}, {OV2::PROPERTY_TYPE_ID, OV2::STRING_ENCODING_UTF8_BYTEWISE}}, 4096);
    stream.writePyxString(configString);
    scene.serialize(stream);
    return std::vector<uint8_t>(stream.data(), stream.data() + stream.getSize());
}

void PresetFile::read(const std::string& path)
{
    OV2::PyxFileInputStream stream(path.c_str());
    OV2::PyxString text;
    stream.readPyxString(text);
    // Deserialized into a copy that starts with the member's filter, so an exception up to here
    // leaves configString and scene untouched.
    OV2::Scene read = scene;
    read.deserialize(stream);
    configString = std::move(text);
    scene = std::move(read);
    version = stream.getProperty(PROPERTY_PRESET_VERSION_ID);
}

void PresetFile::write(const std::string& path, const std::vector<uint8_t>& bytes, Platform::FileOperations& operations,
                       const std::string& keepPreviousAs, unsigned mode)
{
    std::string failure;
    // A false return becomes an exception, which stops PresetStorage::storeInto before it clears
    // Changed.
    if (!Platform::replaceFile(path, bytes.data(), bytes.size(), failure, operations, keepPreviousAs, mode))
        throw OV2::OV2Exception("Preset file not written: " + failure);
}
