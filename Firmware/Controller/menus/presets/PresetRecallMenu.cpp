#include "menus/presets/PresetRecallMenu.h"

#include "menus/framework/EditorNew.h"
#include "menus/presets/PresetRecallEditor.h"
#include "menus/utility/Name.h"

namespace {

// The factory makes a text of its title argument.
IEditor* NewPresetRecallEditor(IEditor::IEditorHost* host, char const* title, bool selectRecalls)
{
    return EditorNew3<PresetRecallEditor, std::string, bool>(host, std::string(title), selectRecalls);
}

} // namespace

sMenuItem MenuPresetRecall{Name("RECALL PRESET"),
                           std::bind(NewPresetRecallEditor, std::placeholders::_1, "RECALL PRESET", true)};

CPresetRecallMenu _PresetRecallMenu;

sMenuItem& PresetRecallMenu::GetRootMenu() { return MenuPresetRecall; }

void CPresetRecallMenu::initialize(IModeEventHandler* mainMode)
{
    mode = mainMode;
    stack.Clear();
    OnEditorCreated(PresetRecallMenu::GetRootMenu().factory(this));
}

void CPresetRecallMenu::OnEntry()
{
    stack.Activate();
    stack.Draw();
}

void CPresetRecallMenu::OnExit() { stack.Deactivate(); }
void CPresetRecallMenu::OnDraw() { stack.Draw(); }
int CPresetRecallMenu::OnBackKeyPressed() { return stack.BackKeyPressed(); }
int CPresetRecallMenu::OnSelectKeyPressed() { return stack.SelectKeyPressed(); }
int CPresetRecallMenu::OnSelectKeyHeld() { return stack.SelectKeyHeld(); }
int CPresetRecallMenu::OnMenuKeyPressed() { return stack.MenuKeyPressed(); }
int CPresetRecallMenu::OnMenuKeyHeld() { return stack.MenuKeyHeld(); }
int CPresetRecallMenu::OnMainEncoder(int steps, unsigned long ms) { return stack.MainEncoder(steps, ms); }
int CPresetRecallMenu::OnEvent(unsigned int event, std::any const& data) { return stack.Event(event, data); }
void CPresetRecallMenu::OnEditorCreated(IEditor* editor) { stack.Push(editor); }
void CPresetRecallMenu::OnDrawEditor(IEditor* editor) { stack.DrawIfTop(editor); }
Variables* CPresetRecallMenu::GetVariables() { return &variables; }
