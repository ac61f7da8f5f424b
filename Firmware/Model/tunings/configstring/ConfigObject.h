#ifndef OV2_CONFIGOBJECT_H
#define OV2_CONFIGOBJECT_H

// One slot of a chain description and one row of slots: the grid that the
// configuration string describes, the wizard builds and the chain builder wires.

#include <cstdint>
#include <map>
#include <vector>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

using ConfigProperties = std::map<PyxString, PyxValue>;
using ConfigSVValues = std::map<PyxString, PyxString>;

// One keyword of a keyword table; a table ends with an empty keyword and id 0.
struct DictEntry {
    PyxString keyword;
    int32_t id;
};

// One slot: an object entry (classId set, not a reference), a reference entry
// (the further channel of an object of an earlier row) or an empty entry.
class ConfigObject {
public:
    // A copy of the property of that name, whatever its type, or of fallback.
    PyxValue getProperty(const PyxString& name, const PyxValue& fallback) const;

    // The next free input or output port, or -1 once every port is handed
    // out; counted per entry and never reset, so a description is wired once.
    // Counts are read as UByte (PyxValueTypeException for another type).
    int getNextAvailableInput();
    int getNextAvailableOutput();

    bool isEmpty() const { return classId == 0; }

    PyxString instanceName;
    uint16_t classId = 0;
    ConfigProperties properties;
    ConfigSVValues svValues;
    int32_t row = 0;
    int32_t slot = 0;
    int32_t isReference = 0;
    int32_t nextInput = 0;
    int32_t nextOutput = 0;
};

// One row (audio path) of the grid, slot 0 first.
class RowConfig : public std::vector<ConfigObject> {
public:
    void vAddToRow(const ConfigObject& entry) { push_back(entry); }
    // Grows the row with empty entries to slot + 1 entries, then stores a copy at slot.
    void setPO(unsigned slot, const ConfigObject& entry);
};

// A UByte property (count) of the entry, or fallback when absent;
// PyxValueTypeException when the stored value has another type.
uint8_t countProperty(const ConfigProperties& properties, const char* name, uint8_t fallback);

} // namespace OV2

#endif
