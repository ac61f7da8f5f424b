#ifndef OV2_OPENARCHITECTURECOMPILER_H
#define OV2_OPENARCHITECTURECOMPILER_H

#include <cstdint>
#include <vector>

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "objects/WireEnd.h"

namespace OV2 {

class PyxObject;

// Turns the wiring of an object tree (a VD) into what a DSP needs: for every
// DA in-port and every object output, the one end that finally feeds it,
// with the hops through nested object ports removed; and the DAs that carry
// signals of a port type, in address order. Keeps no state.
class OpenArchitectureCompiler {
public:
    using RunOrder = std::vector<LocalDeviceAbstractionAddress>;

    // Adds the object's internal wiring to the map (callers pass an empty
    // one), reduces it and computes the run order for the port-type mask.
    // Errors of the wiring pass through.
    void compile(PyxObject& object, WiringMap& wiring, uint32_t portTypeMask, RunOrder& runOrder);

    // Walks every entry's source back until it is a DA port, an end that
    // nothing feeds or the entry's own destination; then drops the entries
    // that end at object inputs. A chain that runs in a circle through object
    // ports is an OV2Exception naming the entry: it has no source.
    void removeNonTerminals(WiringMap& wiring);

    // The DAs with at least one wired port of every type bit of the mask, each
    // once, in ascending address order (not in signal order).
    void calculateRunOrder(const WiringMap& wiring, uint32_t portTypeMask, RunOrder& runOrder);
};

} // namespace OV2

#endif
