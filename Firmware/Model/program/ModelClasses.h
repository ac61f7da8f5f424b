#ifndef PELKO_MODELCLASSES_H
#define PELKO_MODELCLASSES_H

#include <cstdint>
#include <vector>

namespace OV2 {
class PyxObjectFactory;
class VDFactory;
} // namespace OV2

// One class of the product that the model program builds with its own code:
// a processing-object class (objectCreator) or the node class (vdCreator).
struct ModelClass {
    uint16_t classId;
    const char* className;
    OV2::PyxObjectFactory* (*objectCreator)();
    OV2::VDFactory* (*vdCreator)();
};

// The product's class registry, in registration order.
const std::vector<ModelClass>& modelClasses();

// Registers every class of the table with the framework's factories: its
// creator under the class id (replacing one there) and its name with an
// empty structure, which the class files fill later.
void registerModelClasses();

#endif
