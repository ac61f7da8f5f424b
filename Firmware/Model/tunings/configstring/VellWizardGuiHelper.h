#ifndef OV2_VELLWIZARDGUIHELPER_H
#define OV2_VELLWIZARDGUIHELPER_H

// The configuration-string codec: one chain description as a grid of rows
// (audio paths) and slots, read from and written to the one-line text that the
// model's wizard and the controller exchange, and edited entry by entry.
// Model and controller share it; building objects and wires from the grid
// (addChildObjectsToVd, vDoWiring) lives with the model's design layer and is
// linked only by the model.
//
// Text: fields separated by commas, empty fields dropped:
//   PRESET,<name>, then per row AUDIOPATH and one item per slot:
//   CLASS,<class keyword>,<instance name>[,<property>,<0..255>]...
//   | <instance name of an object of an earlier row> | EMPTY
//   then per object with SV values: SV,<instance name>[,<SV name>,<value>]...

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "configstring/ConfigObject.h"

namespace OV2 {

class ConfigVDInstance;
class PyxStream;

class VellWizardGuiHelper {
public:
    VellWizardGuiHelper() = default;

    // The keyword tables (row keywords, class keywords with their class ids,
    // structural property names).
    static const DictEntry* rowDictionary();
    static const DictEntry* classDictionary();
    static const DictEntry* propertyDictionary();

    // Stores the text without CR and LF and without surrounding white space
    // and parses it; an empty text changes nothing. Parse failures pass on.
    void setConfigString(const PyxString& text);
    // Replaces the description by the one of configString; OV2Exception
    // "Error parsing config : ..." on malformed text (rows read before the
    // failing point stay; callers that need all or nothing clear afterwards).
    void parse();
    // The text of the description; returns 1.
    int getConfigString(PyxString& out) const;
    void setConfigurationName(const PyxString& name) { configName = name; }
    void vClearConfiguration();

    void serializeConfigString(PyxStream& stream) const;
    // Reads the stored text only; it is not parsed.
    void deserializeConfigString(PyxStream& stream);

    // Lookups in row and slot order.
    ConfigObject* pcFindPoFromName(const PyxString& name);
    // The n-th (from 1) object entry of that class; references do not count.
    ConfigObject* pcFindPoFromClassID(uint16_t classId, int n);
    // 1 with the instance name and class keyword of a named entry at
    // (row, slot) (a reference answers for its object); 0 otherwise.
    int queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName);
    int queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName,
                ConfigProperties& properties);
    int queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName,
                ConfigProperties& properties, ConfigSVValues& svValues);
    // The UByte value of name in the map, or fallback; PyxValueTypeException
    // for a value of another type.
    PyxValue getProperty(ConfigProperties& properties, const PyxString& name, const PyxValue& fallback) const;
    const DictEntry* findDictionaryKeyword(const DictEntry* table, int id) const;
    int findInDictionary(const DictEntry* table, const PyxString& keyword) const;

    // Editing: 1 when added (and its further channels placed as references
    // in the rows below), 0 when refused (empty names, row or slot above 100,
    // an unknown class keyword). Count properties are read as UByte.
    int addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
              ConfigProperties* properties, ConfigSVValues* svValues);
    int addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
              ConfigSVValues* svValues);
    int addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot,
              ConfigProperties* properties);
    int addPO(const PyxString& className, const PyxString& instanceName, unsigned row, unsigned slot);
    // Empties every entry of that name; 1 when one was found.
    int deletePO(const PyxString& instanceName);

    // The next object in slot column - 1 with a free output, scanning from
    // row downwards; row and outputIndex are in-out.
    ConfigObject* pcGetNextSourceObject(int& row, int column, int& outputIndex);
    // The first non-empty entry above the entry's own row in its slot (row 0 is never searched).
    ConfigObject* pcFindPoInEarlierRows(const ConfigObject* entry);

    // Creates the objects and wires of the description in a configuration's
    // VD instance (the model's design layer; not linked by the controller).
    void addChildObjectsToVd(ConfigVDInstance& vd);
    void vDoWiring(ConfigVDInstance& vd);

    const std::vector<RowConfig>& getRows() const { return rows; }
    std::vector<RowConfig>& getRows() { return rows; }
    const PyxString& getConfigurationName() const { return configName; }
    const PyxString& getStoredConfigString() const { return configString; }

private:
    void parseTokens();
    void parseClassItem(RowConfig& pending);
    void parseRowItem(RowConfig& pending);
    void parseSVPairs();
    void vGetNextToken();
    bool atEnd() const { return tokenIndex >= tokens.size(); }
    [[noreturn]] void fail(const std::string& text) const;
    std::string audioPathText() const;

    PyxString configString;
    std::vector<RowConfig> rows;
    PyxString configName;
    int32_t currentRow = -1;
    int32_t currentSlot = 0;
    ConfigObject* svTarget = nullptr;
    std::vector<std::string> tokens;
    std::size_t tokenIndex = 0;
    PyxString currentToken;
};

// The model's wizard knows the codec by this name.
using VellWizardHelper = VellWizardGuiHelper;

} // namespace OV2

#endif
