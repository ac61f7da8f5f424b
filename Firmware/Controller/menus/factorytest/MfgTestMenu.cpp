/*
 * Builds the static menu tree of the manufacturing tests and hosts it on an editor stack.
 * MenuMfgTest creates the list; its rows pair a label generator with a factory for one test
 * screen. Keys, encoder turns and events go straight to the stack, and its answer is returned
 * unchanged. initialize has to run before the others, since it pushes the list they work on.
 */
#include "menus/factorytest/MfgTestMenu.h"

#include <functional>
#include <string>

#include "menus/factorytest/MfgAudioTestEditor.h"
#include "menus/factorytest/MfgButtonTestEditor.h"
#include "menus/factorytest/MfgCPUTestEditor.h"
#include "menus/factorytest/MfgDSPTestEditor.h"
#include "menus/factorytest/MfgEncoderTestEditor.h"
#include "menus/factorytest/MfgEngineerTestEditor.h"
#include "menus/factorytest/MfgEthernetTestEditor.h"
#include "menus/factorytest/MfgLCDTestEditor.h"
#include "menus/factorytest/MfgLEDTestEditor.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditor.h"
#include "menus/framework/NameGenerators.h"

namespace {

// The text is copied into a std::string held by the binding, so the generator does not rely on the
// caller's pointer later.
std::function<std::string()> FixedText(const char* text) { return std::bind(StaticNameGenerator, std::string(text)); }

} // namespace

// Defined in this order; the list below takes copies in its own row order.
sMenuItem MenuLCDTest{FixedText("LCD TEST"), EditorNew1<MfgLCDTestEditor>};
sMenuItem MenuLEDTest{FixedText("LED TEST"), EditorNew1<MfgLEDTestEditor>};
sMenuItem MenuButtonTest{FixedText("BUTTON TEST"), EditorNew1<MfgButtonTestEditor>};
sMenuItem MenuEncoderTest{FixedText("ENCODER TEST"), EditorNew1<MfgEncoderTestEditor>};
sMenuItem MenuEthernetTest{FixedText("ETHERNET TEST"), EditorNew1<MfgEthernetTestEditor>};
sMenuItem MenuAudioTest{FixedText("AUDIO TEST"), EditorNew1<MfgAudioTestEditor>};
sMenuItem MenuDSPTest{FixedText("DSP TEST"), EditorNew1<MfgDSPTestEditor>};
sMenuItem MenuCPUTest{FixedText("CPU TEST"), EditorNew1<MfgCPUTestEditor>};
// Objects in one source file are initialised from top to bottom, so a new row has to be defined
// above the array that copies it.
sMenuItem MenuEngineerTest{FixedText("ENGINEER TEST"), EditorNew1<MfgEngineerTestEditor>};

// The production order: CPU right after the LCD, DSP before audio.
sMenuItem MenuMfgTestItems[9] = {MenuLCDTest,     MenuCPUTest,      MenuLEDTest,
                                 MenuButtonTest,  MenuEncoderTest,  MenuEthernetTest,
                                 MenuDSPTest,     MenuAudioTest,    MenuEngineerTest};

// All arguments but the host are bound here; factory(host) fills _1 and creates the list.
// std::bind stores the array as a pointer, so the list uses the global rows themselves, and 9u
// must match their number.
sMenuItem MenuMfgTest{FixedText("MANUFACTURING TESTS"),
                      std::bind(EditorNew5<GenericMenuEditor, std::string, sMenuItem*, unsigned int, unsigned char>,
                                std::placeholders::_1, std::string("Manufacturing Tests"), MenuMfgTestItems, 9u,
                                static_cast<unsigned char>(7))};

sMenuItem* MfgTestMenu::GetRootMenu() { return &MenuMfgTest; }

void CMfgTestMenu::initialize(IModeEventHandler* mode)
{
    m_mode = mode;
    // Cleared before the push so that a test left open by an earlier run does not stay underneath
    // the list.
    m_stack.Clear();
    OnEditorCreated(MenuMfgTest.factory(this));
}

void CMfgTestMenu::OnEntry()
{
    m_stack.Activate();
    m_stack.Draw();
}

void CMfgTestMenu::OnExit() { m_stack.Deactivate(); }
void CMfgTestMenu::OnDraw() { m_stack.Draw(); }
int CMfgTestMenu::OnBackKeyPressed() { return m_stack.BackKeyPressed(); }
int CMfgTestMenu::OnSelectKeyPressed() { return m_stack.SelectKeyPressed(); }
int CMfgTestMenu::OnSelectKeyHeld() { return m_stack.SelectKeyHeld(); }
int CMfgTestMenu::OnMenuKeyPressed() { return m_stack.MenuKeyPressed(); }
int CMfgTestMenu::OnMenuKeyHeld() { return m_stack.MenuKeyHeld(); }
int CMfgTestMenu::OnMainEncoder(int steps, unsigned long ms) { return m_stack.MainEncoder(steps, ms); }
int CMfgTestMenu::OnEvent(unsigned int event, std::any const& data) { return m_stack.Event(event, data); }
void CMfgTestMenu::OnEditorCreated(IEditor* editor) { m_stack.Push(editor); }
// The asking editor is passed along so that the stack can compare it with its top one.
void CMfgTestMenu::OnDrawEditor(IEditor* editor) { m_stack.DrawIfTop(editor); }
Variables* CMfgTestMenu::GetVariables() { return &m_variables; }
