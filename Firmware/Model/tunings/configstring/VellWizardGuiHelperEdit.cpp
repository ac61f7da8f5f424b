// Editing a chain description entry by entry and the source search of the
// wiring: what the wizard's chain building needs besides the design layer.

#include "configstring/VellWizardGuiHelper.h"

#include <algorithm>

namespace OV2 {

namespace {
// The limit itself is allowed: addPO accepts rows and slots 0 to 100 and refuses 101.
const unsigned kLastIndex = 100;

// The number of rows an object of the class spans (its channels); 0 or 1
// keeps it in its own row. Counts are read as UByte.
unsigned rowsSpanned(uint16_t classId, const ConfigProperties& properties)
{
    // For class 1706 the count is a product: NumSlots 2 and NumBands 3 span 6 rows. Some classes
    // have a fixed span whatever their properties say.
    switch (classId) {
    case 1706: return countProperty(properties, "NumSlots", 0) * countProperty(properties, "NumBands", 0);
    case 1707: return countProperty(properties, "NumInputs", 0);
    case 1708:
    case 1713:
    case 1714: return 1;
    case 1711:
    case 1721: return 6;
    case 1720: return 2;
    case 1725: return 0;
    default: return countProperty(properties, "NumChans", 0);
    }
}

void growRows(std::vector<RowConfig>& rows, unsigned row)
{
    // Grows only, never shrinks. The resize may move the rows, so a RowConfig reference taken
    // earlier must not be used afterwards; addPO therefore indexes rows afresh after each call.
    if (rows.size() <= row)
        rows.resize(static_cast<std::size_t>(row) + 1);
}
} // namespace

int VellWizardGuiHelper::addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
                               ConfigProperties* properties, ConfigSVValues* svValues)
{
    if (className.empty() || instanceName.empty() || row > kLastIndex || slot > kLastIndex)
        return 0;
    const int classId = findInDictionary(classDictionary(), className);
    if (classId == 0)
        return 0;
    // All refusals come before this point, so a refused call leaves the grid unchanged. Null
    // properties count as an empty map.
    const unsigned span = rowsSpanned(static_cast<uint16_t>(classId), properties ? *properties : ConfigProperties());
    growRows(rows, row);
    ConfigObject entry;
    entry.instanceName = instanceName;
    entry.classId = static_cast<uint16_t>(classId);
    entry.row = static_cast<int32_t>(row);
    entry.slot = static_cast<int32_t>(slot);
    if (properties != nullptr)
        entry.properties = *properties;
    if (svValues != nullptr)
        entry.svValues = *svValues;
    rows[row].setPO(slot, entry);
    // The same entry is reused for the further channels: its properties are cleared, while name,
    // class id and SV values go along. With row 2 and a span of 6, references are placed in rows 3
    // to 7.
    if (span > 1) {
        entry.properties.clear();
        entry.isReference = 1;
        for (unsigned further = row + 1; further < row + span; ++further) {
            growRows(rows, further);
            rows[further].setPO(slot, entry);
        }
    }
    return 1;
}

int VellWizardGuiHelper::addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
                               ConfigSVValues* svValues)
{
    return addPO(className, instanceName, row, slot, nullptr, svValues);
}

int VellWizardGuiHelper::addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
                               ConfigProperties* properties)
{
    return addPO(className, instanceName, row, slot, properties, nullptr);
}

int VellWizardGuiHelper::addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot)
{
    return addPO(className, instanceName, row, slot, nullptr, nullptr);
}

int VellWizardGuiHelper::deletePO(const PyxString& instanceName)
{
    int found = 0;
    for (RowConfig& row : rows) {
        for (ConfigObject& entry : row) {
            // References carry the name of their object, so they are emptied in the same pass.
            // Entries are reset rather than erased, which keeps the slot positions of their
            // neighbours.
            if (entry.instanceName == instanceName) {
                entry = ConfigObject();
                found = 1;
            }
        }
    }
    return found;
}

ConfigObject* VellWizardGuiHelper::pcFindPoInEarlierRows(const ConfigObject* entry)
{
    if (entry == nullptr || entry->slot < 0)
        return nullptr;
    const std::size_t slot = static_cast<std::size_t>(entry->slot);
    // The minimum keeps the start inside the grid when the entry's row lies beyond it. An entry in
    // row 4 looks at rows 3, 2 and 1, and the nearest non-empty one wins.
    for (int32_t row = std::min<int32_t>(entry->row, static_cast<int32_t>(rows.size())) - 1; row >= 1; --row) {
        RowConfig& above = rows[static_cast<std::size_t>(row)];
        if (slot < above.size() && !above[slot].isEmpty())
            return &above[slot];
    }
    return nullptr;
}

ConfigObject* VellWizardGuiHelper::pcGetNextSourceObject(int& row, int column, int& outputIndex)
{
    outputIndex = -1;
    // The row is not advanced on success, so a further call starts at the same row and can take
    // another output there. When nothing is found, a non-negative row ends past the last row.
    for (; row >= 0 && static_cast<std::size_t>(row) < rows.size(); ++row) {
        RowConfig& current = rows[static_cast<std::size_t>(row)];
        ConfigObject* candidate = nullptr;
        // Column 1 reads slot 0; column 0 has nothing before it and gives no candidate.
        if (column >= 1 && static_cast<std::size_t>(column - 1) < current.size()) {
            ConfigObject& entry = current[static_cast<std::size_t>(column - 1)];
            if (entry.isReference != 0)
                candidate = pcFindPoFromName(entry.instanceName);
            else if (entry.isEmpty())
                candidate = pcFindPoInEarlierRows(&entry);
            else
                candidate = &entry;
        }
        if (candidate != nullptr) {
            outputIndex = candidate->getNextAvailableOutput();
            if (outputIndex != -1)
                return candidate;
        }
    }
    outputIndex = -1;
    return nullptr;
}

} // namespace OV2
