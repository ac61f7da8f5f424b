/*
 * Constant tables tie each key number to a name and a bit of the key image, and each LED name to a
 * byte and mask of the 12-byte LED image. Keys and LEDs meet only through their names: a key's LED
 * is the one whose name equals the key's, so renaming an entry in one table alone cuts that link.
 * Nothing here changes after start-up, so the functions need no order of calls.
 */
#include "sim/panel/PanelKeys.h"

#include <cctype>

namespace Platform {
namespace {

// Lookups index this table by key number, so row n must hold id n: panelKeyBit(0) reads row 0 and
// gives 17. The bits must differ and stay below 24, as the key image travels in three bytes.
const std::array<PanelKey, kPanelKeyCount> kKeys = {{
    {0, "Select", 17},      {1, "Back", 3},       {2, "Wizard", 2},     {3, "Recall", 20},    {4, "Store", 1},
    {5, "Utility", 0},      {6, "GEQ", 7},        {7, "XOVER", 5},      {8, "PEQ", 11},       {9, "Fenrix", 6},
    {10, "Compressor", 4},  {11, "Delay", 10},    {12, "Subharmonic", 21}, {13, "Limiter", 9}, {14, "RTA", 8},
    {15, "MuteLowL", 15},   {16, "MuteLowR", 14}, {17, "MuteMidL", 13}, {18, "MuteMidR", 12}, {19, "MuteHighL", 19},
    {20, "MuteHighR", 18},
}};

struct LedBit {
    const char* name;
    unsigned byte;
    // Every bit of the mask must be set for the LED to count as lit.
    uint8_t mask;
};

// LED 0 (Wizard) lights bits 0 and 1 of every odd byte; byte 1 shows it.
const LedBit kLeds[] = {
    {"Wizard", 1, 0x03},     {"Recall", 1, 0x04},     {"Store", 1, 0x10},      {"Utility", 1, 0x40},
    {"GEQ", 1, 0x08},        {"XOVER", 1, 0x20},      {"PEQ", 1, 0x80},        {"Fenrix", 3, 0x04},
    {"Compressor", 3, 0x10}, {"Delay", 3, 0x40},      {"Subharmonic", 3, 0x08}, {"Limiter", 3, 0x20},
    {"RTA", 3, 0x80},        {"MuteLowL", 9, 0x04},   {"MuteLowR", 9, 0x08},   {"MuteMidL", 9, 0x10},
    {"MuteMidR", 9, 0x20},   {"MuteHighL", 9, 0x40},  {"MuteHighR", 9, 0x80},  {"ClipL", 11, 0x08},
    {"ClipR", 11, 0x04},
};

struct Place {
    const char* name;
    unsigned byte;
};

// Each dual LED shares its byte with the meter of the same name: the colour is in bits 0 and 1,
// the segments are in bits 2 to 7. InL and InR are meters without a dual LED.
const Place kDualLeds[] = {{"LowL", 10}, {"LowR", 0}, {"MidL", 2}, {"MidR", 4}, {"HighL", 6}, {"HighR", 8}};
const Place kMeters[] = {{"InL", 5},  {"InR", 7},   {"LowL", 10}, {"LowR", 0},
                         {"MidL", 2}, {"MidR", 4}, {"HighL", 6}, {"HighR", 8}};

bool sameName(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // std::tolower takes only values of unsigned char (or EOF), so a negative char must be
        // cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both names must end together, or "Mute" would match "MuteLowL".
    return i == a.size() && b[i] == '\0';
}

} // namespace

const std::array<PanelKey, kPanelKeyCount>& panelKeys() { return kKeys; }

int panelKeyBit(int id) { return id >= 0 && id < kPanelKeyCount ? static_cast<int>(kKeys[id].bit) : -1; }

int panelKeyIdByName(const std::string& name)
{
    for (const PanelKey& key : kKeys) {
        if (sameName(name, key.name))
            return key.id;
    }
    return -1;
}

bool panelKeyLedLit(const std::array<uint8_t, 12>& image, int id)
{
    // Callers may pass -1 for a line that names no key.
    if (id < 0 || id >= kPanelKeyCount)
        return false;
    for (const LedBit& led : kLeds) {
        if (sameName(kKeys[id].name, led.name))
            return (image[led.byte] & led.mask) == led.mask;
    }
    return false;
}

bool panelKeyTogglesItsLed(int id)
{
    const std::string name = id >= 0 && id < kPanelKeyCount ? kKeys[id].name : "";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return name.rfind("Mute", 0) == 0;
}

std::string describeLedImage(const std::array<uint8_t, 12>& image)
{
    std::string text = "LEDs:";
    for (const LedBit& led : kLeds) {
        if ((image[led.byte] & led.mask) == led.mask)
            text += std::string(" ") + led.name;
    }
    text += "\nDual LEDs:";
    static const char* const kColours[] = {"off", "red", "green", "yellow"};
    for (const Place& led : kDualLeds)
        text += std::string(" ") + led.name + "=" + kColours[image[led.byte] & 0x03];
    text += "\nMeters:";
    for (const Place& meter : kMeters) {
        text += std::string(" ") + meter.name + "=";
        // The highest segment comes first: a byte of 0xC0 prints as "##....".
        for (int segment = 7; segment >= 2; --segment)
            text += (image[meter.byte] >> segment & 1) != 0 ? '#' : '.';
    }
    return text + "\n";
}

} // namespace Platform
