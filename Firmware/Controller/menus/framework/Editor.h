#ifndef CONTROLLER_MENUS_EDITOR_H
#define CONTROLLER_MENUS_EDITOR_H

#include "menus/framework/IEditor.h"

// The base of every concrete editor: its host and whether it is on top.
// Activate and Deactivate are idempotent; concrete editors start and stop
// what runs only while they are on top in ActivateEditor and
// DeactivateEditor.
class Editor : public IEditor {
public:
    explicit Editor(IEditorHost* editorHost) : host(editorHost) {}
    eEditorRc SelectKeyHeld() override { return eEditorRcNone; }
    void Activate() override;
    void Deactivate() override;
    virtual void ActivateEditor() {}
    virtual void DeactivateEditor() {}

protected:
    IEditorHost* const host;
    int active = 0;
};

#endif
