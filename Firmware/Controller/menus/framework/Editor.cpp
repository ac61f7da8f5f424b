#include "menus/framework/Editor.h"

void Editor::Activate()
{
    if (active)
        return;
    active = 1;
    ActivateEditor();
}

void Editor::Deactivate()
{
    if (!active)
        return;
    DeactivateEditor();
    active = 0;
}
