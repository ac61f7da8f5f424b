#include "menus/utility/PasswordEditor.h"

#include <exception>

#include "mailbox/IModelDriver.h"
#include "net/NetPath.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "values/PyxValue.h"

std::shared_ptr<Junctra::GuiSV> PasswordEditor::_svPassword;
int32_t PasswordEditor::_initialized = 0;

PasswordEditor::PasswordEditor(IEditorHost* editorHost)
    : NodeTextEditor(editorHost, "Edit Password", "save the new password")
{
    editWindow.SetMasked(true);
}

void PasswordEditor::ActivateEditor()
{
    if (_initialized == 0) {
        _initialized = 1;
        Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
        path.setVD("Node");
        path.setSV("Password");
        // A text handle with no callback: a reconnection subscribes nothing
        // of it either.
        if (const std::shared_ptr<IModelDriver> driver = getModelDriver())
            _svPassword = driver->getSV(path, false, OV2::PyxStringType);
    }
    text.clear();
    InitEditWindow();
}

bool PasswordEditor::Send(std::string const& value)
{
    if (!_svPassword)
        return true; // no model: nothing to send, the page closes as specified
    try {
        _svPassword->setValue(Junctra::SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString(value)));
        return true;
    } catch (std::exception const& error) {
        // The reason only: the text itself is a secret.
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      std::string("Password not sent: ") + error.what() + "\n");
        return false;
    }
}
