#include "configstring/ConfigObject.h"

namespace OV2 {

uint8_t countProperty(const ConfigProperties& properties, const char* name, uint8_t fallback)
{
    const auto found = properties.find(name);
    return found == properties.end() ? fallback : found->second.get<uint8_t>();
}

PyxValue ConfigObject::getProperty(const PyxString& name, const PyxValue& fallback) const
{
    const auto found = properties.find(name);
    return found == properties.end() ? fallback : found->second;
}

namespace {
// Hands out the counter's next value while it is below count.
int takeNext(int32_t& counter, int count)
{
    if (counter >= count)
        return -1;
    return counter++;
}
} // namespace

int ConfigObject::getNextAvailableInput()
{
    const char* countName = "NumChans";
    if (classId == 1706)
        countName = "NumSlots";
    else if (classId == 1707)
        countName = "NumInputs";
    return takeNext(nextInput, countProperty(properties, countName, 0));
}

int ConfigObject::getNextAvailableOutput()
{
    int count = 0;
    switch (classId) {
    case 1708: // the analyser and the input meters only listen
    case 1720: return -1;
    case 1706: {
        const uint8_t bands =
            static_cast<uint8_t>(countProperty(properties, "NumSlots", 2) * countProperty(properties, "NumBands", 3));
        count = static_cast<uint8_t>(bands + countProperty(properties, "MonoSub", 0));
        break;
    }
    case 1707: count = countProperty(properties, "NumOutputs", 2); break;
    case 1713:
    case 1714: count = 2; break;
    case 1725: count = 1; break;
    default: count = countProperty(properties, "NumChans", 0);
    }
    return takeNext(nextOutput, count);
}

void RowConfig::setPO(unsigned slot, const ConfigObject& entry)
{
    if (size() <= slot)
        resize(static_cast<std::size_t>(slot) + 1);
    (*this)[slot] = entry;
}

} // namespace OV2
