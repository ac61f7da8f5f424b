#ifndef OV2_PYXOBJECTFACTORY_H
#define OV2_PYXOBJECTFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class PyxObject;
class PyxObjectStructureBase;

// The process-wide registry of processing-object classes by class id, and
// the interface of a creator of one class. A class id without a creator
// still yields a plain PyxObject of that class id. (Class structures join
// with the structure work.)
class PyxObjectFactory {
public:
    explicit PyxObjectFactory(bool deleteOnShutdown = false) : m_deleteOnShutdown(deleteOnShutdown) {}
    PyxObjectFactory(const PyxObjectFactory&) = delete;
    PyxObjectFactory& operator=(const PyxObjectFactory&) = delete;
    virtual ~PyxObjectFactory() = default;

    // An empty object of the class, to be filled from a stream.
    virtual PyxObject* create(uint16_t classId) = 0;
    // The class structure an object of the class read from a stream starts
    // from (owned by the caller); null when the class has none.
    virtual PyxObjectStructureBase* createStructure(uint16_t classId);

    static std::map<uint16_t, PyxObjectFactory*>& getCreatorsMap();
    static std::map<PyxString, uint16_t>& getNameMap();

    // BadProcessingObjectTypeException for a registered id without a creator.
    static PyxObject* createProcessingObject(uint16_t classId);
    // The registered creator's structure for the class, or null.
    static PyxObjectStructureBase* createClassStructure(uint16_t classId);
    static void startup();
    // Destroys the creators marked for it (a shared one once) and forgets all.
    static void shutdown();

private:
    bool m_deleteOnShutdown;
};

} // namespace OV2

#endif
