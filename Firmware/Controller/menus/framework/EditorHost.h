#ifndef CONTROLLER_MENUS_EDITORHOST_H
#define CONTROLLER_MENUS_EDITORHOST_H

#include "menus/framework/IEditor.h"

// The base of every menu host.
class EditorHost : public IEditor::IEditorHost {
public:
    int OnSelectKeyHeld() override { return 0; }
};

#endif
