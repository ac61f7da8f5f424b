#ifndef PLATFORM_SIMDSPCATALOGUE_H
#define PLATFORM_SIMDSPCATALOGUE_H

#include <map>
#include <string>
#include <vector>

namespace Platform {

// One member of a DSP block as the simulated DSP creates it on a reconfigure.
struct SimMemberSpec {
    enum class Kind { Param, Meter, Module };
    Kind kind = Kind::Param;
    std::string name;
    int rows = 1;
    int columns = 1;
    std::vector<SimMemberSpec> children; // modules only
};

// The params, meters and sub-modules of a block of a DSP class, shaped by its
// POSpec properties (name to value); false for a class the DSP does not know.
bool simDspClassMembers(const std::string& className, const std::map<std::string, double>& properties,
                        std::vector<SimMemberSpec>& members);

} // namespace Platform

#endif
