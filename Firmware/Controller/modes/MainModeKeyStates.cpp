/*
 * Defines the words through which a key's press, hold and release handlers agree on what the
 * release does; starting at 1, they ignore a release that no press came before.
 */
#include "modes/MainModeKeyStates.h"

std::atomic<int> PresetRecallMenuKeyState{1};
std::atomic<int> PresetStoreSelectKeyState{1};
std::atomic<int> PresetStoreMenuKeyState{1};
std::atomic<int> UtilitySelectKeyState{1};
std::atomic<int> GEQMenuKeyState{1};
std::atomic<int> FenrixMenuKeyState{1};
std::atomic<int> SubHMenuKeyState{1};
std::atomic<int> CrossoverMenuKeyState{1};
std::atomic<int> CompMenuKeyState{1};
std::atomic<int> LimiterMenuKeyState{1};
std::atomic<int> PEQMenuKeyState{1};
std::atomic<int> DelayMenuKeyState{1};
std::atomic<int> RTAMenuKeyState{1};
