#ifndef MODEL_PRESETFILE_H
#define MODEL_PRESETFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "flash/DurableFile.h"
#include "statevars/Scene.h"
#include "text/PyxString.h"

// One preset file: the stream header (format version 9, String encoding 2,
// preset version), the configuration string of the processing chain and the
// scene of SV values. User presets, factory presets and the current settings
// share the layout.
struct PresetFile {
    PresetFile() : scene("", 0) {}

    OV2::PyxString configString;
    OV2::Scene scene;
    // Property 10 of the file read; 0xFFFFFFFF when it has none.
    uint32_t version = 0;

    // The whole file as bytes, with the given preset version in the header.
    static std::vector<uint8_t> encode(const OV2::PyxString& configString, const OV2::Scene& scene, uint32_t version);

    // Reads and checks the whole file before anything is used: a file that is
    // missing, short, of a refused stream format or announcing more than it
    // holds raises the framework's stream exception, and the content is then
    // not to be used. The scene's filter stays as it was.
    void read(const std::string& path);

    // Writes the bytes over the file durably (Platform::replaceFile), with
    // the permission bits of mode; a failed step raises an OV2Exception
    // naming it, and the old file stays.
    static void write(const std::string& path, const std::vector<uint8_t>& bytes, Platform::FileOperations& operations,
                      const std::string& keepPreviousAs = {}, unsigned mode = Platform::FILE_MODE_SHARED);
};

#endif
