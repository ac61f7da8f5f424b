#ifndef OV2_CONTROLLAWFACTORY_H
#define OV2_CONTROLLAWFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class ControlLawBase;

// The process-wide registry of control laws by 16-bit class id, with a name
// map for design files. It owns every law it holds. Laws are registered at
// start-up on one thread; afterwards the registry is only read.
class ControlLawFactory {
public:
    using IDMap = std::map<uint16_t, ControlLawBase*>;
    using NameMap = std::map<PyxString, uint16_t>;

    // Takes ownership. A law already registered under the id is replaced but
    // kept alive until shutdown, so pointers handed out for it stay valid.
    static void addControlLaw(uint16_t id, ControlLawBase* law);
    // As above, then the name (case-sensitive) names the id.
    static void addControlLaw(uint16_t id, ControlLawBase* law, const PyxString& name);

    // BadSVTypeException when nothing is registered under the id or name.
    static ControlLawBase* getControlLaw(uint16_t id);
    static ControlLawBase* getControlLaw(const PyxString& name);
    static uint16_t getSVClassID(const PyxString& name);

    static IDMap& getIDMap();
    static NameMap& getNameMap();

    // Registers the framework's built-in laws.
    static void startup();
    // Deletes every law, replaced ones included, and empties both maps.
    static void shutdown();
};

} // namespace OV2

#endif
