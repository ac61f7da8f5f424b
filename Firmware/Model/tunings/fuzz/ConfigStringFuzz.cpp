// Fuzz target of the configuration-string reader as model and controller use
// it: any text either reads or fails with the framework's error, and a text
// that reads gives a sound grid (named, unique objects; references to objects
// of earlier rows; byte-sized properties) that the writer, the look-ups and
// the wiring's source search handle. libFuzzer target with PELKO_LIBFUZZER,
// else a random-mutation run: tunings_config_fuzz [rounds] [seed].

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/OV2Exception.h"
#include "fuzz/RandomMutationDriver.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkGrid(OV2::VellWizardGuiHelper& helper)
{
    std::set<std::string> names;
    const auto& rows = helper.getRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const OV2::ConfigObject& entry : rows[r]) {
            for (const auto& property : entry.properties)
                require(property.second.getPyxDataType() == OV2::PyxUByte);
            if (entry.isEmpty())
                continue;
            require(!entry.instanceName.empty());
            if (entry.isReference == 0) {
                require(names.insert(entry.instanceName).second);
                continue;
            }
            const OV2::ConfigObject* object = helper.pcFindPoFromName(entry.instanceName);
            require(object != nullptr && object->isReference == 0 && object->row < static_cast<int32_t>(r));
        }
    }
}

void exercise(OV2::VellWizardGuiHelper& helper)
{
    OV2::PyxString text;
    helper.getConfigString(text);
    require(text.rfind("PRESET,", 0) == 0 && text.back() == ',');
    const auto& rows = helper.getRows();
    for (unsigned r = 0; r < rows.size(); ++r) {
        for (unsigned s = 0; s <= rows[r].size(); ++s) {
            OV2::PyxString className;
            OV2::PyxString instanceName;
            OV2::ConfigProperties properties;
            OV2::ConfigSVValues svValues;
            helper.queryPO(r, s, className, instanceName, properties, svValues);
        }
    }
    helper.pcFindPoFromClassID(1700, 1);
    // Hand out every output once, column by column, as the wiring does.
    for (int column = 1; column <= 101; ++column) {
        int row = 0;
        int output = 0;
        while (helper.pcGetNextSourceObject(row, column, output) != nullptr)
            require(output >= 0 && output < 256);
    }
    OV2::VellWizardGuiHelper again;
    try {
        again.setConfigString(text); // may fail: names that are keywords do not read back everywhere
    } catch (const OV2::OV2Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OV2::VellWizardGuiHelper helper;
    try {
        helper.setConfigString(OV2::PyxString(reinterpret_cast<const char*>(data), size));
    } catch (const OV2::OV2Exception&) {
        checkGrid(helper); // the rows read before the failure stay sound too
        return 0;
    }
    checkGrid(helper);
    exercise(helper);
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "PRESET,Default,AUDIOPATH,CLASS,TarvoxRTA,RTA,AUDIOPATH,CLASS,TarvoxSignalGenerator,SignalGenerator,CLASS,"
        "TarvoxMixer,StereoMixer,NumInputs,3,NumOutputs,2,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,AUDIOPATH,EMPTY,"
        "StereoMixer,StereoGEQ,AUDIOPATH,EMPTY,StereoMixer,SV,StereoGEQ,Gain,3,Band 1,-2 dB,",
        "PRESET,X,AUDIOPATH,CLASS,TarvoxCrossover,Crossover,MonoSub,1,NumBands,3,NumSlots,2,AUDIOPATH,Crossover,"
        "AUDIOPATH,Crossover,SV,Crossover,A,1,AUDIOPATH,Crossover,CLASS,TarvoxPEQ,P,NumChans,2,PEQType,1",
        "PRESET,Y,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,AUDIOPATH,empty,G,SV,G,AUDIOPATH,G",
    };
    const std::string alphabet = ",,,,  \r\n\t-+0123456789GAEMPTYSV\x01\xff";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
