#include "modes/LockOutMode.h"

#include <cstdio>

#include "flash/FlashPath.h"
#include "modes/GetValueOrDefault.h"
#include "modes/ModeStepLock.h"
#include "process/ProcessObjects.h"

namespace {

void traceHandler(const char* handler)
{
    std::printf("LockOutMode %s\n", handler);
    std::fflush(stdout);
}

} // namespace

bool LockOutMode::leave(const char* handler)
{
    traceHandler(handler);
    ModeStepLock lock;
    exitPowerup();
    return false;
}

bool LockOutMode::leaveOnPress(const char* handler, KEY_STATE state)
{
    if (state != KEY_PRESS) {
        traceHandler(handler);
        return false;
    }
    return leave(handler);
}

bool LockOutMode::OnSelectKey(KEY_STATE state, unsigned long) { return leaveOnPress("OnSelectKey", state); }
bool LockOutMode::OnRTAKey(KEY_STATE state, unsigned long) { return leaveOnPress("OnRTAKey", state); }
bool LockOutMode::OnBackKey(KEY_STATE, unsigned long) { return leave("OnBackKey"); }
bool LockOutMode::OnWizardKey(KEY_STATE, unsigned long) { return leave("OnWizardKey"); }
bool LockOutMode::OnRecallKey(KEY_STATE, unsigned long) { return leave("OnRecallKey"); }
bool LockOutMode::OnStoreKey(KEY_STATE, unsigned long) { return leave("OnStoreKey"); }
bool LockOutMode::OnUtilityKey(KEY_STATE, unsigned long) { return leave("OnUtilityKey"); }
bool LockOutMode::OnGEQKey(KEY_STATE, unsigned long) { return leave("OnGEQKey"); }
bool LockOutMode::OnXOVERKey(KEY_STATE, unsigned long) { return leave("OnXOVERKey"); }
bool LockOutMode::OnPEQKey(KEY_STATE, unsigned long) { return leave("OnPEQKey"); }
bool LockOutMode::OnFenrixKey(KEY_STATE, unsigned long) { return leave("OnFenrixKey"); }
bool LockOutMode::OnCompressorKey(KEY_STATE, unsigned long) { return leave("OnCompressorKey"); }
bool LockOutMode::OnDelayKey(KEY_STATE, unsigned long) { return leave("OnDelayKey"); }
bool LockOutMode::OnSubharmonicKey(KEY_STATE, unsigned long) { return leave("OnSubharmonicKey"); }
bool LockOutMode::OnLimiterKey(KEY_STATE, unsigned long) { return leave("OnLimiterKey"); }
bool LockOutMode::OnMuteLowLKey(KEY_STATE, unsigned long) { return leave("OnMuteLowLKey"); }
bool LockOutMode::OnMuteLowRKey(KEY_STATE, unsigned long) { return leave("OnMuteLowRKey"); }
bool LockOutMode::OnMuteMidLKey(KEY_STATE, unsigned long) { return leave("OnMuteMidLKey"); }
bool LockOutMode::OnMuteMidRKey(KEY_STATE, unsigned long) { return leave("OnMuteMidRKey"); }
bool LockOutMode::OnMuteHighLKey(KEY_STATE, unsigned long) { return leave("OnMuteHighLKey"); }
bool LockOutMode::OnMuteHighRKey(KEY_STATE, unsigned long) { return leave("OnMuteHighRKey"); }

bool LockOutMode::OnMainEncoder(int, unsigned long)
{
    traceHandler("OnMainEncoder");
    return false;
}

bool LockOutMode::IsMutesLocked()
{
    std::printf("LockOutMode:: IsLockOutActive\n");
    std::fflush(stdout);
    try {
        ticpp::Document document(Platform::flashPath(kLockOutFile));
        document.LoadFile();
        const ticpp::Element* root = document.FirstChildElement(false);
        if (root == nullptr || root->Value() != "Pelko")
            return false;
        const float level = GetValueOrDefault<float>(*root, "FrontPanelLockout", 0.0f);
        return level > 0.0f && level < 3.0f;
    } catch (const ticpp::Exception&) {
        return false;
    }
}
