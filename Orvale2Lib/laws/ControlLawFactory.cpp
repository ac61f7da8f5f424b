#include "laws/ControlLawFactory.h"

#include <set>
#include <vector>

#include "exceptions/Exceptions.h"
#include "laws/ControlLawBase.h"

namespace OV2 {

namespace {

// Laws replaced under their id. State-variable definitions may still hold
// them, so they live until shutdown.
std::vector<ControlLawBase*>& getReplacedLaws()
{
    static std::vector<ControlLawBase*> replaced;
    return replaced;
}

} // namespace

ControlLawFactory::IDMap& ControlLawFactory::getIDMap()
{
    // Made with the map, at start-up: shutdown walks both, also from an exit
    // handler registered after start-up (statics made later go first).
    getReplacedLaws();
    static IDMap controlLawsMap;
    return controlLawsMap;
}

ControlLawFactory::NameMap& ControlLawFactory::getNameMap()
{
    static NameMap controlLawsNameMap;
    return controlLawsNameMap;
}

void ControlLawFactory::addControlLaw(uint16_t id, ControlLawBase* law)
{
    ControlLawBase*& slot = getIDMap()[id];
    if (slot == law)
        return;
    if (slot != nullptr)
        getReplacedLaws().push_back(slot);
    slot = law;
}

void ControlLawFactory::addControlLaw(uint16_t id, ControlLawBase* law, const PyxString& name)
{
    addControlLaw(id, law);
    getNameMap()[name] = id;
}

ControlLawBase* ControlLawFactory::getControlLaw(uint16_t id)
{
    const IDMap& laws = getIDMap();
    auto found = laws.find(id);
    if (found == laws.end())
        throw BadSVTypeException(id);
    return found->second;
}

uint16_t ControlLawFactory::getSVClassID(const PyxString& name)
{
    const NameMap& names = getNameMap();
    auto found = names.find(name);
    if (found == names.end())
        throw BadSVTypeException(name);
    return found->second;
}

ControlLawBase* ControlLawFactory::getControlLaw(const PyxString& name) { return getControlLaw(getSVClassID(name)); }

void ControlLawFactory::shutdown()
{
    // Ascending id order, then the replaced laws; a law entered under two ids
    // is deleted once.
    std::vector<ControlLawBase*> doomed;
    std::set<ControlLawBase*> seen;
    auto collect = [&](ControlLawBase* law) {
        if (law != nullptr && seen.insert(law).second)
            doomed.push_back(law);
    };
    for (const auto& entry : getIDMap())
        collect(entry.second);
    for (ControlLawBase* law : getReplacedLaws())
        collect(law);
    getReplacedLaws().clear();
    getIDMap().clear();
    getNameMap().clear();
    for (ControlLawBase* law : doomed)
        delete law;
}

} // namespace OV2
