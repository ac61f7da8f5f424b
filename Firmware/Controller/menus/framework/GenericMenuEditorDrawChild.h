#ifndef CONTROLLER_MENUS_GENERICMENUEDITORDRAWCHILD_H
#define CONTROLLER_MENUS_GENERICMENUEDITORDRAWCHILD_H

#include <memory>
#include <mutex>

#include "menus/framework/GenericMenuEditor.h"

// A list that also shows the editor of its highlighted item as a live
// preview (drawn into the preview's own window, never on the host's stack,
// never activated). The list's window is visibleRows rows of 8 pixels from
// windowTop. The preview lock keeps a Draw from using a preview that a key
// or encoder step is replacing.
class GenericMenuEditorDrawChild : public GenericMenuEditor {
public:
    GenericMenuEditorDrawChild(IEditorHost* host, std::string title, sMenuItem* items, unsigned int count,
                               unsigned char visibleRows, unsigned char windowTop);

    eEditorRc MenuKeyPressed() override;
    int MainEncoder(int steps, unsigned long ms) override;
    void Draw() override;

    std::shared_ptr<IEditor> Preview() const;

private:
    // A new preview from the highlighted item's factory, also when the
    // highlight did not move.
    void ReplacePreview();

    mutable std::mutex m_previewLock;
    std::shared_ptr<IEditor> m_preview;
};

#endif
