/*
 * Delivers a key or encoder event to the matching handler of the given mode, by table lookup for
 * keys, and drops unknown numbers with a printed line.
 */
#include "supervisor/ModeRouting.h"

#include <cstdio>

#include "modes/IModeEventHandler.h"

namespace {

using KeyHandler = bool (IModeEventHandler::*)(KEY_STATE, unsigned long);

// Indexed by key number, so the order must follow KEY_ID. Too many entries would not compile, but
// too few would leave null pointers at the end that the range check lets through.
constexpr KeyHandler kKeyHandlers[kNumberOfKeys] = {
    &IModeEventHandler::OnSelectKey,      &IModeEventHandler::OnBackKey,
    &IModeEventHandler::OnWizardKey,      &IModeEventHandler::OnRecallKey,
    &IModeEventHandler::OnStoreKey,       &IModeEventHandler::OnUtilityKey,
    &IModeEventHandler::OnGEQKey,         &IModeEventHandler::OnXOVERKey,
    &IModeEventHandler::OnPEQKey,         &IModeEventHandler::OnFenrixKey,
    &IModeEventHandler::OnCompressorKey,  &IModeEventHandler::OnDelayKey,
    &IModeEventHandler::OnSubharmonicKey, &IModeEventHandler::OnLimiterKey,
    &IModeEventHandler::OnRTAKey,         &IModeEventHandler::OnMuteLowLKey,
    &IModeEventHandler::OnMuteLowRKey,    &IModeEventHandler::OnMuteMidLKey,
    &IModeEventHandler::OnMuteMidRKey,    &IModeEventHandler::OnMuteHighLKey,
    &IModeEventHandler::OnMuteHighRKey,
};

void printLine(const char* text)
{
    // Flushed at once so the line shows even when stdout is buffered.
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

void routeKeyToMode(IModeEventHandler& mode, KEY_ID key, KEY_STATE state, unsigned long time)
{
    // Compared as int so that a number outside the enum never reaches the table.
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kNumberOfKeys) {
        printLine("unknown key");
        return;
    }
    (mode.*kKeyHandlers[index])(state, time);
}

void routeEncoderToMode(IModeEventHandler& mode, ENCODER_ID encoder, int steps, unsigned long time)
{
    if (encoder != ENCODER_MAIN) {
        printLine("unknown encoder");
        return;
    }
    mode.OnMainEncoder(steps, time);
}
