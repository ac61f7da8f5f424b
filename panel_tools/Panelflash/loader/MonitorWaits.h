#ifndef PANELTOOLS_MONITORWAITS_H
#define PANELTOOLS_MONITORWAITS_H

#include <chrono>
#include <cstdint>

class PanelLine;

// The waits on the boot monitor's answers, each bounded in time.

// True after a read that holds the character.
bool waitForPrompt(PanelLine& line, char wanted, std::chrono::milliseconds bound);

// Sends the status-register read in terminal mode until the answer shows the
// ready digit "1" before its prompt ">" (true), or until the time is up. The
// answer's prompt is taken with it.
bool waitForFlashReady(PanelLine& line, std::chrono::milliseconds perAnswer, std::chrono::milliseconds bound);

// Four single raw bytes, the first lowest; a byte that does not come within
// the bound counts as 0.
uint32_t waitForLong(PanelLine& line, std::chrono::milliseconds perByte);

// One raw byte, or 0 when none comes within the bound.
unsigned char getOneUnsignedChar(PanelLine& line, std::chrono::milliseconds bound);
char getOneChar(PanelLine& line, std::chrono::milliseconds bound);

#endif
