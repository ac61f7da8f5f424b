#ifndef CONTROLLER_MENUS_MFGETHERNETTESTEDITOR_H
#define CONTROLLER_MENUS_MFGETHERNETTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The network test: passes when the unit has a usable IPv4 address, read
// once when the screen opens.
class MfgEthernetTestEditor : public MfgTestScreen {
public:
    explicit MfgEthernetTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return verified ? eEditorRcNext : eEditorRcNone; }
    void Draw() override;

    const char* Address() const { return address; }
    bool Verified() const { return verified != 0; }

private:
    char address[32] = {};
    int32_t verified = 0;
};

#endif
