#ifndef CONTROLLER_MODES_MAINMODEKEYSTATES_H
#define CONTROLLER_MODES_MAINMODEKEYSTATES_H

#include <atomic>

// The key-state words of the main mode's menu states: whether the release
// (or hold) of a key that tells a short press from a hold should reach the
// menu. 1: the key's press opened the state or its last release or hold
// was handled, so its release does nothing; 0: a press inside the state,
// whose release acts; 2: held, so its release does nothing. Each state sets
// its own words to 1 on entry. They are written under the state mutex and
// read by tests, hence atomic.
extern std::atomic<int> PresetRecallMenuKeyState;
extern std::atomic<int> PresetStoreSelectKeyState;
extern std::atomic<int> PresetStoreMenuKeyState;
extern std::atomic<int> UtilitySelectKeyState;
extern std::atomic<int> GEQMenuKeyState;
extern std::atomic<int> FenrixMenuKeyState;
extern std::atomic<int> SubHMenuKeyState;
extern std::atomic<int> CrossoverMenuKeyState;
extern std::atomic<int> CompMenuKeyState;
extern std::atomic<int> LimiterMenuKeyState;
extern std::atomic<int> PEQMenuKeyState;
extern std::atomic<int> DelayMenuKeyState;
extern std::atomic<int> RTAMenuKeyState;

#endif
