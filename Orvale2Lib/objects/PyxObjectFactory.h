#ifndef OV2_PYXOBJECTFACTORY_H
#define OV2_PYXOBJECTFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class PyxObject;
class PyxObjectStructure;

// The process-wide registry of processing-object classes by class id (their
// structures, creators and names), and the interface of a creator of one
// class. A class id without a creator still yields a plain PyxObject that
// takes its whole shape from the registered structure.
//
// Ownership: the registry owns its structures (copies). It destroys at
// shutdown only the creators made with deleteOnShutdown, which were handed
// over on the heap; creators the program owns (static objects) carry false
// and are only forgotten.
class PyxObjectFactory {
public:
    explicit PyxObjectFactory(bool deleteOnShutdown = false) : m_deleteOnShutdown(deleteOnShutdown) {}
    PyxObjectFactory(const PyxObjectFactory&) = delete;
    PyxObjectFactory& operator=(const PyxObjectFactory&) = delete;
    virtual ~PyxObjectFactory() = default;

    // An object of the class built from the structure (the object copies it).
    virtual PyxObject* create(uint32_t objectId, uint16_t classId, const PyxString& name,
                              const PyxObjectStructure& structure) = 0;
    // An empty object of the class, to be filled from a stream.
    virtual PyxObject* create(uint16_t classId) = 0;
    // A new empty structure for the class; the caller owns it.
    virtual PyxObjectStructure* createStructure() = 0;

    static std::map<uint16_t, PyxObjectStructure*>& getStructuresMap();
    static std::map<uint16_t, PyxObjectFactory*>& getCreatorsMap();
    static std::map<PyxString, uint16_t>& getNameMap();

    // Registers a copy of the structure under the class id (replacing one
    // there) and the name for the id; the caller keeps its structure.
    static void addStructure(uint16_t classId, const PyxString& className, const PyxObjectStructure& structure);
    // Destroys the class's structure and forgets one name of the class.
    static void removeStructure(uint16_t classId);
    // BadProcessingObjectTypeException for a name not registered.
    static uint16_t getClassID(const PyxString& className);

    // The creators below: BadProcessingObjectTypeException for a class id
    // registered with a null creator; without a creator entry, plain objects
    // and empty structures.
    static PyxObjectStructure* createStructure(uint16_t classId);
    static PyxObject* createProcessingObject(uint16_t classId);
    static PyxObject* createProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                                             const PyxObjectStructure& structure);
    // With the registered structure of the class; without one, an empty
    // structure, or BadProcessingObjectTypeException when mustBeKnown.
    static PyxObject* createProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                                             bool mustBeKnown);
    static void startup();
    // Destroys the creators marked for it (a shared one once), forgets all
    // creators and destroys every structure; the names stay.
    static void shutdown();

private:
    // The creator entry of the class id: null when there is none;
    // BadProcessingObjectTypeException when it is registered as null.
    static PyxObjectFactory* findCreator(uint16_t classId);

    bool m_deleteOnShutdown;
};

// The creator of one program type T of objects.
template <class T, class Structure> class PyxObjectCreator : public PyxObjectFactory {
public:
    explicit PyxObjectCreator(bool deleteOnShutdown = false) : PyxObjectFactory(deleteOnShutdown) {}

    PyxObject* create(uint32_t objectId, uint16_t classId, const PyxString& name,
                      const PyxObjectStructure& structure) override
    {
        return new T(objectId, classId, name, structure);
    }
    PyxObject* create(uint16_t classId) override { return new T(classId); }
    PyxObjectStructure* createStructure() override { return new Structure(); }
};

} // namespace OV2

#endif
