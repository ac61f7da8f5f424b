// Building a chain description into a configuration's VD instance: one
// object instance per object entry, then the wires along the rows. This is
// the codec's only part that needs the design layer, so only the model links it.

#include <set>
#include <string>

#include "config/Configuration.h"
#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectSettings.h"
#include "objects/Wire.h"

namespace OV2 {

namespace {
// Row 2, slot 0 gives 102 and row 0, slot 1 gives 200. The row has the last two digits to itself,
// so the ids are unique as long as there are at most 100 rows.
uint32_t objectIdOf(std::size_t row, std::size_t slot) { return static_cast<uint32_t>(100 * (slot + 1) + row); }

// Only builds the exception; the caller throws it. The step names the pass that met the class,
// creating or wiring.
OV2Exception unrecognisedClass(uint16_t classId, const char* step)
{
    return OV2Exception("Unrecognised Class ID : " + std::to_string(classId) + ", " + step + " new config\n");
}

// The fallback is used when the entry does not give the property itself. The name is a bare
// pointer, so it has to be a string literal or live as long.
struct Attribute {
    const char* name;
    PyxValue fallback;
};

// The attributes each class's object is created with, and their defaults;
// false for a class id that no table lists.
bool attributesOf(uint16_t classId, std::vector<Attribute>& attributes)
{
    // Makes the default a uint8_t value; a plain 2 would be an int.
    const auto byte = [](uint8_t value) { return PyxValue(value); };
    switch (classId) {
    case 1700:
    case 1701:
    case 1702:
    case 1722:
    case 1723:
    case 1724: attributes = {{"NumChans", byte(2)}}; return true;
    case 1704: attributes = {{"NumChans", byte(2)}, {"MaxDelay", PyxValue(10.0f)}}; return true;
    case 1705: attributes = {{"NumChans", byte(2)}, {"NumBands", byte(6)}, {"PEQType", byte(0)}}; return true;
    case 1706: attributes = {{"NumSlots", byte(2)}, {"NumBands", byte(3)}, {"MonoSub", byte(0)}}; return true;
    case 1707: attributes = {{"NumInputs", byte(2)}, {"NumOutputs", byte(3)}}; return true;
    case 1712:
    case 1713: attributes = {{"NumChans", byte(2)}, {"NumBands", byte(6)}}; return true;
    case 1708:
    case 1711:
    case 1714:
    case 1720:
    case 1721:
    // The caller passes the same vector for every entry, so without the clear these classes would
    // inherit the attributes of the object before them.
    case 1725: attributes.clear(); return true;
    default: return false;
    }
}

// The classes whose inputs vDoWiring connects by searching for sources. 1711 and 1721 have
// branches of their own there. A class missing from all three is accepted only in slot 0;
// elsewhere the wiring pass throws.
bool isChainClass(uint16_t classId)
{
    switch (classId) {
    case 1700:
    case 1701:
    case 1702:
    case 1704:
    case 1705:
    case 1706:
    case 1707:
    case 1712:
    case 1722:
    case 1723:
    case 1724: return true;
    default: return false;
    }
}

bool definesObject(const ConfigObject& entry) { return entry.isReference == 0 && !entry.isEmpty(); }

void wireFromVD(ConfigVDInstance& vd, uint32_t vdInput, const ConfigObject& to, uint32_t input)
{
    // The flags tell whether an end is an output (true) or an input (false). The VD's end has no
    // instance name and counts as an input here, because the signal enters the VD there.
    vd.addWire(Wire(PyxString(), vdInput, false, to.instanceName, input, false));
}

void wireBetween(ConfigVDInstance& vd, const ConfigObject& from, uint32_t output, const ConfigObject& to,
                 uint32_t input)
{
    vd.addWire(Wire(from.instanceName, output, true, to.instanceName, input, false));
}

// The wires from the VD's inputs into an object that heads its row.
void wireHead(ConfigVDInstance& vd, const ConfigObject& entry)
{
    // A head has no object to its left, so its VD inputs are fixed by its class. 1712 takes one
    // per channel, two when NumChans is not given, while 1708, 1713 and 1714 take just VD input 2.
    // Classes not listed get no wire.
    switch (entry.classId) {
    case 1707:
        for (uint32_t k = 0; k < 3; ++k)
            wireFromVD(vd, k, entry, k);
        break;
    case 1708:
    case 1713:
    case 1714: wireFromVD(vd, 2, entry, 0); break;
    case 1712:
        for (uint32_t k = 0; k < countProperty(entry.properties, "NumChans", 2); ++k)
            wireFromVD(vd, k, entry, k);
        break;
    case 1720:
        wireFromVD(vd, 0, entry, 0);
        wireFromVD(vd, 1, entry, 1);
        break;
    default: break;
    }
}
} // namespace

void VellWizardGuiHelper::addChildObjectsToVd(ConfigVDInstance& vd)
{
    // From row 100 on the ids repeat (row 100, slot 0 and row 0, slot 1 both
    // give 200): such a description is refused before anything is created.
    std::set<uint32_t> ids;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t s = 0; s < rows[r].size(); ++s) {
            // insert reports false in second when the id is already there. Empty entries and
            // references are skipped first, as they create no object and so use no id.
            if (definesObject(rows[r][s]) && !ids.insert(objectIdOf(r, s)).second)
                throw OV2Exception("Duplicate object ID : " + std::to_string(objectIdOf(r, s)) +
                                   ", creating new config\n");
        }
    }
    std::vector<Attribute> attributes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t s = 0; s < rows[r].size(); ++s) {
            const ConfigObject& entry = rows[r][s];
            if (!definesObject(entry))
                continue;
            PyxObjectSettings settings;
            for (const auto& value : entry.svValues)
                settings.addSVValue(value.first, PyxValue(value.second));
            // An unknown class is noticed only here, when the objects of earlier entries are
            // already in the VD.
            if (!attributesOf(entry.classId, attributes))
                throw unrecognisedClass(entry.classId, "creating");
            for (const Attribute& attribute : attributes)
                settings.addAttributeValue(attribute.name, entry.getProperty(attribute.name, attribute.fallback));
            // The instance name given here is the one vDoWiring uses for the ends of its wires.
            vd.createChild(objectIdOf(r, s), entry.classId, entry.instanceName, settings);
        }
    }
}

void VellWizardGuiHelper::vDoWiring(ConfigVDInstance& vd)
{
    // Counts over all rows: each chain input without a source takes the next VD input. Two such
    // objects with two channels each get 0 and 1, then 2 and 3. The wires of wireHead do not
    // advance it.
    uint32_t vdInput = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t s = 0; s < rows[r].size(); ++s) {
            ConfigObject& entry = rows[r][s];
            if (entry.isReference != 0)
                continue;
            if (entry.slot == 0) {
                wireHead(vd, entry);
                continue;
            }
            const int column = static_cast<int>(s);
            if (entry.isEmpty())
                continue;
            // Takes all six outputs of the entry directly to the left, number for number, without
            // a search. The entry must not be first in its row, or s - 1 would wrap around.
            if (entry.classId == 1721) {
                const ConfigObject& previous = rows[r][s - 1];
                for (uint32_t k = 0; k < 6; ++k)
                    wireBetween(vd, previous, k, entry, k);
            } else if (entry.classId == 1711) {
                // Output gains: inputs in pairs from rows r, r + 2 and r + 4.
                int scanRow = static_cast<int>(r);
                const ConfigObject* last = nullptr;
                for (uint32_t k = 0; k < 6; ++k) {
                    PyxString className;
                    PyxString instanceName;
                    // k / 2 * 2 gives 0, 0, 2, 2, 4, 4, so inputs 0 and 1 look at row r, 2 and 3
                    // at r + 2, and 4 and 5 at r + 4. An input whose row has no object in the
                    // column before stays unwired.
                    if (queryPO(static_cast<unsigned>(r + (k / 2) * 2), static_cast<unsigned>(s - 1), className,
                                instanceName) == 1) {
                        int output = -1;
                        const ConfigObject* source = pcGetNextSourceObject(scanRow, column, output);
                        if (source != nullptr) {
                            wireBetween(vd, *source, static_cast<uint32_t>(output), entry, k);
                            last = source;
                        } else if (last != nullptr) {
                            // No further source was found, so the input shares output 0 of the
                            // last one. Without an earlier source it gets no wire.
                            wireBetween(vd, *last, 0, entry, k);
                        }
                    }
                    ++scanRow;
                }
            } else if (isChainClass(entry.classId)) {
                // The property that counts inputs differs by class. The default of 2 has to agree
                // with the one in attributesOf, or the wires would not match the object created.
                const char* countName = entry.classId == 1706   ? "NumSlots"
                                        : entry.classId == 1707 ? "NumInputs"
                                                                : "NumChans";
                const int count = countProperty(entry.properties, countName, 2);
                // Negative when the entry has no free input left. Otherwise, with first 2 and
                // count 2, inputs 2 and 3 are wired.
                const int first = entry.getNextAvailableInput();
                if (first < 0)
                    continue;
                // The scan goes on below the previous input's source, so a
                // source with several free outputs feeds consecutive inputs.
                int scanRow = 0;
                for (int input = first; input < first + count; ++input) {
                    int sourceColumn = column;
                    int output = -1;
                    const ConfigObject* source = nullptr;
                    // Looks from the object's own column leftwards, restarting at row 0 for each
                    // new column. From column 3 it tries 3, 2 and 1; on reaching 0 it gives up and
                    // the input goes to the VD.
                    while (source == nullptr && sourceColumn != 0) {
                        source = pcGetNextSourceObject(scanRow, sourceColumn, output);
                        if (source == nullptr) {
                            --sourceColumn;
                            scanRow = 0;
                        }
                    }
                    if (source != nullptr)
                        wireBetween(vd, *source, static_cast<uint32_t>(output), entry, static_cast<uint32_t>(input));
                    else
                        wireFromVD(vd, vdInput++, entry, static_cast<uint32_t>(input));
                }
            } else {
                // The wires added before this entry stay in the VD when this is thrown.
                throw unrecognisedClass(entry.classId, "wiring");
            }
        }
    }
    static const char* const outputs[][2] = {{"LowLeft", "Out1"},  {"LowRight", "Out2"}, {"MidLeft", "Out3"},
                                             {"MidRight", "Out4"}, {"HighLeft", "Out5"}, {"HighRight", "Out6"}};
    // These six wires are the same for every description and do not depend on the rows. They name
    // their ends by text, so the output gains object has to be called OutputGains. Both flags are
    // true because the signal leaves the VD here.
    for (const auto& pair : outputs)
        vd.addWire(Wire(PyxString("OutputGains"), PyxString(pair[0]), true, PyxString(), PyxString(pair[1]), true));
}

} // namespace OV2
