#include "configstring/VellWizardGuiHelper.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "exceptions/OV2Exception.h"
#include "streams/PyxStream.h"

namespace OV2 {

namespace {
const char kWhiteSpace[] = " \t\n\v\f\r";
const char kParseError[] = "Error parsing config : ";

std::string leftTrimmed(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(kWhiteSpace);
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Every non-empty field between commas, in order.
std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

bool equalsNoCase(const std::string& text, const char* word)
{
    const std::string other(word);
    return text.size() == other.size() && std::equal(text.begin(), text.end(), other.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

// A property value: leading blanks, an optional sign and at least one digit,
// as a number from 0 to 255 (what follows the digits is ignored). Any console
// client may write a configuration string, so a value that does not fit its
// byte is refused rather than wrapped.
bool readPropertyValue(const std::string& text, uint8_t& value)
{
    std::size_t at = text.find_first_not_of(kWhiteSpace);
    if (at == std::string::npos)
        return false;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    const std::size_t digits = at;
    unsigned long number = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at)
        number = std::min(number * 10 + static_cast<unsigned long>(text[at] - '0'), 256ul);
    if (at == digits || number > 255 || (negative && number != 0))
        return false;
    value = static_cast<uint8_t>(number);
    return true;
}
} // namespace

const DictEntry* VellWizardGuiHelper::rowDictionary()
{
    static const DictEntry table[] = {{"PRESET", 1}, {"AUDIOPATH", 2}, {"CLASS", 3}, {"SV", 4}, {"", 0}};
    return table;
}

const DictEntry* VellWizardGuiHelper::classDictionary()
{
    static const DictEntry table[] = {{"TarvoxRTA", 1708},
                                      {"vellTarvoxPelkoInputMeters", 1720},
                                      {"TarvoxGEQ", 1700},
                                      {"TarvoxFenrix", 1722},
                                      {"TarvoxSubHarmonicSynth", 1723},
                                      {"TarvoxCompressor", 1701},
                                      {"TarvoxDelay", 1704},
                                      {"TarvoxCrossover", 1706},
                                      {"TarvoxPEQ", 1705},
                                      {"TarvoxPelkoTunoraPEQ", 1712},
                                      {"TarvoxLimiter", 1702},
                                      {"vellTarvoxPelkoOutputGains", 1711},
                                      {"vellTarvoxPelkoOutputMeters", 1721},
                                      {"TarvoxWire", 1724},
                                      {"TarvoxMixer", 1707},
                                      {"TarvoxTunora", 1713},
                                      {"TarvoxLevelAssist", 1714},
                                      {"TarvoxSignalGenerator", 1725},
                                      {"", 0}};
    return table;
}

const DictEntry* VellWizardGuiHelper::propertyDictionary()
{
    static const DictEntry table[] = {{"NumChans", 1},   {"NumSlots", 2}, {"NumBands", 3},
                                      {"PEQType", 4},    {"MonoSub", 5},  {"NumInputs", 6},
                                      {"NumOutputs", 7}, {"MaxDelay", 8}, {"", 0}};
    return table;
}

void VellWizardGuiHelper::setConfigString(const PyxString& text)
{
    if (text.empty())
        return;
    std::string cleaned;
    cleaned.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(cleaned), [](char c) { return c != '\r' && c != '\n'; });
    const std::size_t first = cleaned.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        cleaned.clear();
    else
        cleaned = cleaned.substr(first, cleaned.find_last_not_of(kWhiteSpace) - first + 1);
    configString = cleaned;
    parse();
}

void VellWizardGuiHelper::fail(const std::string& text) const { throw OV2Exception(kParseError + text + "\n"); }

std::string VellWizardGuiHelper::audioPathText() const { return std::to_string(currentRow + 1); }

void VellWizardGuiHelper::vGetNextToken()
{
    if (atEnd())
        fail("unexpected end of config string.");
    ++tokenIndex;
    currentToken = atEnd() ? std::string() : leftTrimmed(tokens[tokenIndex]);
}

void VellWizardGuiHelper::parse()
{
    rows.clear();
    configName.clear();
    currentRow = -1;
    currentSlot = 0;
    svTarget = nullptr;
    tokens = splitFields(configString);
    tokenIndex = 0;
    try {
        parseTokens();
    } catch (...) {
        currentRow = -1;
        currentSlot = 0;
        svTarget = nullptr;
        throw;
    }
    currentRow = -1;
    currentSlot = 0;
    svTarget = nullptr; // it points into rows and is only meaningful while reading
}

void VellWizardGuiHelper::parseTokens()
{
    RowConfig pending;
    bool hasPending = false;
    const auto closeRow = [&]() {
        if (hasPending)
            rows.push_back(pending);
        pending.clear();
    };
    while (!atEnd()) {
        currentToken = leftTrimmed(tokens[tokenIndex]);
        switch (findInDictionary(rowDictionary(), currentToken)) {
        case 1: // PRESET
            vGetNextToken();
            configName = currentToken;
            vGetNextToken();
            break;
        case 2: // AUDIOPATH; it also ends an SV part, before rows grows under the SV target
            ++currentRow;
            currentSlot = 0;
            svTarget = nullptr;
            closeRow();
            hasPending = true;
            vGetNextToken();
            break;
        case 3: // CLASS
            if (!hasPending)
                fail("Misplaced AUDIOPATH definition");
            parseClassItem(pending);
            break;
        case 4: // SV
            ++currentRow;
            currentSlot = 0;
            closeRow();
            hasPending = false;
            vGetNextToken();
            svTarget = currentToken.empty() ? nullptr : pcFindPoFromName(currentToken);
            if (svTarget == nullptr)
                fail("Unrecognised P.O. instance name '" + currentToken + "', after SV command.");
            vGetNextToken();
            break;
        default:
            if (svTarget != nullptr)
                parseSVPairs();
            else if (hasPending)
                parseRowItem(pending);
            else
                fail("Misplaced AUDIOPATH definition");
        }
    }
    closeRow();
}

void VellWizardGuiHelper::parseClassItem(RowConfig& pending)
{
    vGetNextToken();
    const int classId = findInDictionary(classDictionary(), currentToken);
    if (classId == 0)
        fail("Unrecognised class at audio path " + audioPathText() + ", near " + currentToken);
    ConfigObject entry;
    entry.row = currentRow;
    entry.slot = currentSlot;
    vGetNextToken();
    if (atEnd())
        fail("unexpected end of config string.");
    entry.instanceName = currentToken;
    entry.classId = static_cast<uint16_t>(classId);
    // An empty name would stand for the VD itself in every wire naming it, and
    // a name given twice would make references and wires ambiguous.
    if (entry.instanceName.empty())
        fail("Missing instance name at audio path " + audioPathText());
    const auto named = [&entry](const ConfigObject& other) { return other.instanceName == entry.instanceName; };
    if (pcFindPoFromName(entry.instanceName) != nullptr || std::any_of(pending.begin(), pending.end(), named))
        fail("Duplicate instance name at audio path " + audioPathText() + ", near " + entry.instanceName);
    vGetNextToken();
    while (findInDictionary(propertyDictionary(), currentToken) != 0) {
        const PyxString key = currentToken;
        vGetNextToken();
        if (atEnd())
            fail("unexpected end of config string.");
        uint8_t value = 0;
        if (!readPropertyValue(currentToken, value))
            fail("Bad value of " + key + " at audio path " + audioPathText() + ", near " + currentToken);
        entry.properties[key] = PyxValue(value);
        vGetNextToken();
    }
    pending.vAddToRow(entry);
    ++currentSlot;
}

void VellWizardGuiHelper::parseRowItem(RowConfig& pending)
{
    const ConfigObject* found = currentToken.empty() ? nullptr : pcFindPoFromName(currentToken);
    if (found != nullptr) {
        ConfigObject reference;
        reference.instanceName = found->instanceName;
        reference.classId = found->classId;
        reference.properties = found->properties;
        reference.svValues = found->svValues;
        reference.row = found->row;
        reference.slot = found->slot;
        reference.isReference = 1;
        pending.vAddToRow(reference);
    } else if (equalsNoCase(currentToken, "EMPTY")) {
        ConfigObject empty;
        empty.row = currentRow;
        empty.slot = currentSlot;
        pending.vAddToRow(empty);
    } else {
        fail("Unrecognised start of row, at audio path " + audioPathText() + ", near " + currentToken);
    }
    ++currentSlot;
    vGetNextToken();
}

void VellWizardGuiHelper::parseSVPairs()
{
    while (!atEnd() && currentToken != "SV" && currentToken != "AUDIOPATH") {
        const PyxString name = currentToken;
        vGetNextToken();
        if (currentToken == "SV" || currentToken == "AUDIOPATH")
            fail("SV '" + name + "' has missing value.");
        svTarget->svValues[name] = currentToken;
        vGetNextToken();
    }
}

int VellWizardGuiHelper::getConfigString(PyxString& out) const
{
    std::string text = "PRESET,";
    if (configName.empty())
        text += "Name of Config,";
    else
        text += configName + ",";
    for (const RowConfig& row : rows) {
        if (!row.empty())
            text += "AUDIOPATH,";
        for (const ConfigObject& entry : row) {
            if (entry.isEmpty()) {
                text += "EMPTY,";
                continue;
            }
            if (entry.isReference == 0) {
                const PyxString& keyword = findDictionaryKeyword(classDictionary(), entry.classId)->keyword;
                if (!keyword.empty())
                    text += "CLASS," + keyword + ",";
            }
            text += entry.instanceName + ",";
            if (entry.isReference != 0)
                continue; // a reference stands for its object; its properties are the object's
            for (const auto& property : entry.properties)
                text += property.first + "," + property.second.toString() + ",";
        }
    }
    for (const RowConfig& row : rows) {
        for (const ConfigObject& entry : row) {
            if (entry.isEmpty() || entry.isReference != 0 || entry.svValues.empty())
                continue;
            text += "SV," + entry.instanceName + ",";
            for (const auto& value : entry.svValues)
                text += value.first + "," + value.second + ",";
        }
    }
    out = text;
    return 1;
}

void VellWizardGuiHelper::vClearConfiguration()
{
    rows.clear();
    configName.clear();
    currentRow = -1;
    currentSlot = 0;
    svTarget = nullptr;
}

void VellWizardGuiHelper::serializeConfigString(PyxStream& stream) const { stream.writePyxString(configString); }

void VellWizardGuiHelper::deserializeConfigString(PyxStream& stream) { stream.readPyxString(configString); }

ConfigObject* VellWizardGuiHelper::pcFindPoFromName(const PyxString& name)
{
    for (RowConfig& row : rows) {
        for (ConfigObject& entry : row) {
            if (entry.instanceName == name)
                return &entry;
        }
    }
    return nullptr;
}

ConfigObject* VellWizardGuiHelper::pcFindPoFromClassID(uint16_t classId, int n)
{
    int seen = 0;
    for (RowConfig& row : rows) {
        for (ConfigObject& entry : row) {
            if (entry.classId == classId && entry.isReference == 0 && ++seen == n)
                return &entry;
        }
    }
    return nullptr;
}

int VellWizardGuiHelper::queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName)
{
    if (row >= rows.size() || slot >= rows[row].size())
        return 0;
    const ConfigObject& entry = rows[row][slot];
    instanceName = entry.instanceName;
    if (instanceName.empty())
        return 0;
    className = findDictionaryKeyword(classDictionary(), entry.classId)->keyword;
    return 1;
}

int VellWizardGuiHelper::queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName,
                                 ConfigProperties& properties)
{
    if (queryPO(row, slot, className, instanceName) == 0)
        return 0;
    properties = rows[row][slot].properties;
    return 1;
}

int VellWizardGuiHelper::queryPO(unsigned row, unsigned slot, PyxString& className, PyxString& instanceName,
                                 ConfigProperties& properties, ConfigSVValues& svValues)
{
    if (queryPO(row, slot, className, instanceName, properties) == 0)
        return 0;
    svValues = rows[row][slot].svValues;
    return 1;
}

PyxValue VellWizardGuiHelper::getProperty(ConfigProperties& properties, const PyxString& name,
                                          const PyxValue& fallback) const
{
    const auto found = properties.find(name);
    if (found == properties.end())
        return fallback;
    return PyxValue(found->second.get<uint8_t>());
}

const DictEntry* VellWizardGuiHelper::findDictionaryKeyword(const DictEntry* table, int id) const
{
    for (; !table->keyword.empty(); ++table) {
        if (table->id == id)
            return table;
    }
    return table;
}

int VellWizardGuiHelper::findInDictionary(const DictEntry* table, const PyxString& keyword) const
{
    for (; !table->keyword.empty(); ++table) {
        if (table->keyword == keyword)
            return table->id;
    }
    return 0;
}

} // namespace OV2
