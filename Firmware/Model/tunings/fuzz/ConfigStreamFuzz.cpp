// Fuzz target of the configuration string's stream form: any bytes either
// read as one String item or fail with the framework's stream error, and the
// stored text then reads or fails with the parse error. libFuzzer target with
// PELKO_LIBFUZZER, else a random-mutation run: tunings_configstream_fuzz [rounds] [seed].

#include <cstdint>
#include <string>
#include <vector>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/OV2Exception.h"
#include "fuzz/RandomMutationDriver.h"
#include "streams/PyxMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OV2::PyxMemoryStream stream(100);
    if (size > 0)
        stream.write(data, static_cast<uint32_t>(size));
    OV2::VellWizardGuiHelper helper;
    try {
        helper.deserializeConfigString(stream);
        helper.parse();
        OV2::PyxString text;
        helper.getConfigString(text);
    } catch (const OV2::OV2Exception&) {
    }
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    OV2::PyxMemoryStream seed;
    seed.writePyxString("PRESET,S,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,AUDIOPATH,G,SV,G,Gain,1");
    const std::vector<std::string> seeds = {
        std::string(reinterpret_cast<const char*>(seed.data()), seed.getSize()),
        std::string("\x09\x00\x00\x00\x05PRESET", 11),
    };
    const std::string alphabet = std::string("\x00\x01\x7f\x80\xff,AUDIOPATH0123", 19);
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
