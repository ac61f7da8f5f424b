#include "menus/presets/PresetStoreMenu.h"

#include "menus/framework/EditorNew.h"
#include "menus/presets/PresetStoreEditor.h"
#include "menus/utility/Name.h"

sMenuItem MenuPresetStore{Name("STORE PRESET"),
                          std::bind(EditorNew2<PresetStoreEditor, bool>, std::placeholders::_1, true)};

CPresetStoreMenu _PresetStoreMenu;

sMenuItem& PresetStoreMenu::GetRootMenu() { return MenuPresetStore; }

void CPresetStoreMenu::initialize(IModeEventHandler* mainMode)
{
    mode = mainMode;
    stack.Clear();
    OnEditorCreated(PresetStoreMenu::GetRootMenu().factory(this));
}

void CPresetStoreMenu::OnEntry()
{
    stack.Activate();
    stack.Draw();
}

void CPresetStoreMenu::OnExit() { stack.Deactivate(); }
void CPresetStoreMenu::OnDraw() { stack.Draw(); }
int CPresetStoreMenu::OnBackKeyPressed() { return stack.BackKeyPressed(); }
int CPresetStoreMenu::OnSelectKeyPressed() { return stack.SelectKeyPressed(); }
int CPresetStoreMenu::OnSelectKeyHeld() { return stack.SelectKeyHeld(); }
int CPresetStoreMenu::OnMenuKeyPressed() { return stack.MenuKeyPressed(); }
int CPresetStoreMenu::OnMenuKeyHeld() { return stack.MenuKeyHeld(); }
int CPresetStoreMenu::OnMainEncoder(int steps, unsigned long ms) { return stack.MainEncoder(steps, ms); }
int CPresetStoreMenu::OnEvent(unsigned int event, std::any const& data) { return stack.Event(event, data); }
void CPresetStoreMenu::OnEditorCreated(IEditor* editor) { stack.Push(editor); }
void CPresetStoreMenu::OnDrawEditor(IEditor* editor) { stack.DrawIfTop(editor); }
Variables* CPresetStoreMenu::GetVariables() { return &variables; }
