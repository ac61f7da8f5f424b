#ifndef CONTROLLER_MENUS_MFGBUTTONTESTEDITOR_H
#define CONTROLLER_MENUS_MFGBUTTONTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"
#include "ui/DisplayUI.h"

// The key test: every key's LED is lit and goes dark when its key is
// pressed; the test passes once all 21 keys have been seen. BACK is one of
// the keys under test, so it never leaves this screen.
class MfgButtonTestEditor : public MfgTestScreen, public DisplayUI {
public:
    static constexpr uint32_t kAllKeys = (1u << kNumberOfKeys) - 1;

    explicit MfgButtonTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc Event(unsigned int event, std::any const& data) override;
    void Draw() override;

    uint32_t KeysSeen() const { return keysSeen; }
    bool Done() const { return done != 0; }

private:
    void initLEDs();
    void Seen(unsigned int key);

    uint32_t keysSeen = 1; // SELECT opened the test
    int32_t done = 0;
};

#endif
