#include "objects/OpenArchitectureCompiler.h"

#include <set>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/PyxObject.h"

namespace OV2 {

namespace {

std::string describe(const WireEnd& end)
{
    static const char* const kinds[] = {"input", "output", "DA port"};
    const std::string kind = end.getType() <= WireEndDA ? kinds[end.getType()] : "end";
    return kind + " " + std::to_string(end.type == WireEndDA ? end.parameterId : end.portIndex) + " of object " +
           std::to_string(end.object.getVirtualDevice()) + "." + std::to_string(end.object.getObjectNumber());
}

} // namespace

void OpenArchitectureCompiler::compile(PyxObject& object, WiringMap& wiring, uint32_t portTypeMask, RunOrder& runOrder)
{
    object.getInternalWiring(wiring);
    removeNonTerminals(wiring);
    calculateRunOrder(wiring, portTypeMask, runOrder);
}

void OpenArchitectureCompiler::removeNonTerminals(WiringMap& wiring)
{
    for (auto& entry : wiring) {
        // Every source met on this walk: meeting one again means the chain
        // turned in a circle that never reaches a DA port or a free end.
        std::set<WireEnd> visited;
        for (;;) {
            WireEnd& source = entry.second;
            if (source.getType() == WireEndDA || source == entry.first) {
                break;
            }
            const auto feeder = wiring.find(source);
            if (feeder == wiring.end()) {
                break;
            }
            if (!visited.insert(source).second) {
                throw OV2Exception("Wiring loop through object ports at " + describe(entry.first));
            }
            source = feeder->second;
        }
    }
    for (auto entry = wiring.begin(); entry != wiring.end();) {
        entry = entry->first.getType() == WireEndInput ? wiring.erase(entry) : std::next(entry);
    }
}

void OpenArchitectureCompiler::calculateRunOrder(const WiringMap& wiring, uint32_t portTypeMask, RunOrder& runOrder)
{
    runOrder.clear();
    std::set<LocalDeviceAbstractionAddress> blocks;
    const auto consider = [&](const WireEnd& end) {
        if (end.getType() == WireEndDA && (end.portType & portTypeMask) == portTypeMask) {
            blocks.insert(LocalDeviceAbstractionAddress(end.object, end.daId));
        }
    };
    for (const auto& entry : wiring) {
        consider(entry.first);
        consider(entry.second);
    }
    runOrder.assign(blocks.begin(), blocks.end());
}

} // namespace OV2
