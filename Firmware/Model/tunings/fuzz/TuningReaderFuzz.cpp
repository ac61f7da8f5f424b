// Fuzz target of the readers of outside input: the record texts and the
// ".hdf" container check. Built as a libFuzzer target (LLVMFuzzerTestOneInput)
// or, without libFuzzer, as a program that mutates built-in seeds at random
// for a given number of rounds: tunings_fuzz [rounds] [seed].

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/WizardInfo.h"
#include "fuzz/RandomMutationDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const OV2::PyxString text(reinterpret_cast<const char*>(data), size);
    OV2::PyxString copy = text;
    OV2::CabinetInfo cabinet;
    cabinet.parseStringXML(copy);
    OV2::AmplifierInfo amp;
    amp.parseStringXML(text);
    amp.parseAmplifierDataElement(text);
    OV2::SpeakerTuningInfo info;
    info.parseStringXML(copy);
    OV2::PyxString out;
    cabinet.createXML(out);
    OV2::CabinetInfo back;
    if (!back.parseStringXML(out) || (cabinet < back) || (back < cabinet))
        std::abort(); // a written record text must read back as the same cabinet

    std::vector<unsigned char> bytes(data, data + size);
    unsigned int offset = 0;
    OV2::WizardInfo::checkData(bytes.data(), static_cast<unsigned int>(bytes.size()), offset, "fuzz.hdf");
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "<Cabinet Version = '1' Brand='B' Series='S' Model='M' Type='Subwoofer' InputCount='2' Powered='True'/>",
        "<AmplifierInfo Brand='A&amp;B' PoweredSpeaker='False' DSP='True' Version='1'/>",
        "<?xml version='1.0'?><AmplifierData Brand='A' Model='M'><Specification/></AmplifierData>",
        "<SpeakerTuning Brand='T' CabinetCount='1'><Cabinet Brand='T' InputCount='1'/></SpeakerTuning>",
        std::string("\x01\x83\x8f\x30\x17\x2b\x3a\x1b\x22", 9)};
    const std::string alphabet = "<>/='\"&;# \x01\x80\xff"
                                 "CabinetBrand0123456789-.";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
