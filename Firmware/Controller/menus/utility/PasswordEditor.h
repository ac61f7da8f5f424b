#ifndef CONTROLLER_MENUS_PASSWORDEDITOR_H
#define CONTROLLER_MENUS_PASSWORDEDITOR_H

#include <cstdint>
#include <memory>

#include "menus/utility/NodeTextEditor.h"
#include "net/GuiSV.h"
#include "text/PyxString.h"

// The page of the utility item "SECURITY": sets a new password of the unit.
// The password only ever travels to the model: the page holds a write-only
// handle of the node's "Password" (nothing subscribed, so the model never
// sends the stored password back), opens with an empty entry and draws every
// typed character but the one under the cursor as "*".
class PasswordEditor : public NodeTextEditor {
public:
    explicit PasswordEditor(IEditorHost* host);

    void ActivateEditor() override;
    void DeactivateEditor() override {}

    // The model's changes are never read; kept for the page's twin.
    bool PasswordChanged(OV2::PyxString) { return false; }

    // The handle, bound on the first opening and kept for the program's run.
    static std::shared_ptr<Junctra::GuiSV> _svPassword;
    static int32_t _initialized;

protected:
    bool Send(std::string const& value) override;
};

#endif
