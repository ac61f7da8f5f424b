#ifndef CONTROLLER_MENUS_MFGTESTMENU_H
#define CONTROLLER_MENUS_MFGTESTMENU_H

#include <any>

#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

class IModeEventHandler;

// The technician mode's one screen: the "Manufacturing Tests" list and,
// on top of it while one runs, a test screen. A test completed with SELECT
// answers 4, which opens the next row's test at once, so the production
// tests run as one chain from the first row. Callers hold the mode locks.
class CMfgTestMenu : public EditorHost {
public:
    CMfgTestMenu() = default;
    CMfgTestMenu(const CMfgTestMenu&) = delete;
    CMfgTestMenu& operator=(const CMfgTestMenu&) = delete;

    // Keeps the mode and starts over with the list alone.
    void initialize(IModeEventHandler* mode);
    // The menu binds nothing to the model.
    void reconfig(IModeEventHandler*) {}

    void OnEntry() override;
    void OnExit() override;
    void OnDraw() override;
    int OnBackKeyPressed() override;
    int OnSelectKeyPressed() override;
    int OnSelectKeyHeld() override;
    int OnMenuKeyPressed() override;
    int OnMenuKeyHeld() override;
    int OnMainEncoder(int steps, unsigned long ms) override;
    int OnEvent(unsigned int event, std::any const& data) override;
    void OnEditorCreated(IEditor* editor) override;
    void OnDrawEditor(IEditor* editor) override;
    Variables* GetVariables() override;

    // The list, and the screen above it while a test is open.
    IEditor* Top() const { return m_stack.Top(); }
    std::size_t Depth() const { return m_stack.Size(); }
    IModeEventHandler* Mode() const { return m_mode; }

private:
    EditorStack m_stack;
    Variables m_variables;
    IModeEventHandler* m_mode = nullptr;
};

// The menu tree: the root opens the list of the nine test rows.
extern sMenuItem MenuMfgTest;
extern sMenuItem MenuMfgTestItems[9];
extern sMenuItem MenuLCDTest;
extern sMenuItem MenuLEDTest;
extern sMenuItem MenuButtonTest;
extern sMenuItem MenuEncoderTest;
extern sMenuItem MenuEthernetTest;
extern sMenuItem MenuAudioTest;
extern sMenuItem MenuDSPTest;
extern sMenuItem MenuCPUTest;
extern sMenuItem MenuEngineerTest;

namespace MfgTestMenu {
sMenuItem* GetRootMenu();
}

#endif
