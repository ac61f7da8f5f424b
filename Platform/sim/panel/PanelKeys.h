#ifndef PLATFORM_PANELKEYS_H
#define PLATFORM_PANELKEYS_H

#include <array>
#include <cstdint>
#include <string>

namespace Platform {

// How the panel wires its keys, LEDs and meters, as the simulated
// microcontroller sees them: the controller's key numbers, their names and
// their bits in the key image; the LED image's bits by name.
struct PanelKey {
    int id;
    const char* name;
    unsigned bit;
};
constexpr int kPanelKeyCount = 21;
const std::array<PanelKey, kPanelKeyCount>& panelKeys();

// The key's image bit for a key number (0 to 20) or a name (any letter case);
// -1 when there is no such key.
int panelKeyBit(int id);
int panelKeyIdByName(const std::string& name);

// Whether the key's LED (its name's) is lit in the LED image; false for a key
// without one (Select, Back).
bool panelKeyLedLit(const std::array<uint8_t, 12>& image, int id);
// Whether a press of the key toggles what its LED shows: the output mutes,
// whose LEDs the controller lights as the model reports the mute.
bool panelKeyTogglesItsLed(int id);

// The LED image as text: the lit LEDs by name, the dual LEDs' colours and the
// meters' segments, one line each.
std::string describeLedImage(const std::array<uint8_t, 12>& image);

} // namespace Platform

#endif
