#include "menus/utility/DeviceNameEditor.h"

#include <exception>

#include "modes/MainMode.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "values/PyxValue.h"

CSVParam<OV2::PyxString> DeviceNameEditor::_svDeviceName;
int32_t DeviceNameEditor::_initialized = 0;

namespace {

// The page on top, for the proxy's callback; callers hold the state mutex.
DeviceNameEditor* activeDeviceNamePage = nullptr;

} // namespace

DeviceNameEditor::DeviceNameEditor(IEditorHost* editorHost)
    : NodeTextEditor(editorHost, "Edit Device Name", "save the new name")
{
}

DeviceNameEditor::~DeviceNameEditor()
{
    if (activeDeviceNamePage == this)
        activeDeviceNamePage = nullptr;
}

void DeviceNameEditor::ActivateEditor()
{
    if (_initialized == 0) {
        _initialized = 1;
        _svDeviceName.create("Node", "", "DeviceName", false, &DeviceNameEditor::DeviceNameChanged,
                             Junctra::SV_ASPECT_TEXT);
    }
    Junctra::GuiSV* sv = _svDeviceName.registration.getSV();
    const bool known = sv != nullptr && sv->isCurrentValueValid(Junctra::SV_ASPECT_TEXT);
    text = known ? std::string(_svDeviceName.GetValue(false)) : std::string();
    awaitingName = !known;
    activeDeviceNamePage = this;
    InitEditWindow();
}

void DeviceNameEditor::DeactivateEditor()
{
    awaitingName = false;
    if (activeDeviceNamePage == this)
        activeDeviceNamePage = nullptr;
}

bool DeviceNameEditor::DeviceNameChanged(OV2::PyxString name)
{
    if (activeDeviceNamePage)
        activeDeviceNamePage->TakeLateName(name);
    return false;
}

void DeviceNameEditor::TakeLateName(std::string const& name)
{
    if (!awaitingName)
        return;
    awaitingName = false;
    // Only an entry the operator has left as it opened takes the name.
    if (confirming || !editWindow.GetString().empty() || editWindow.GetCursorPos() != 0)
        return;
    text = name;
    InitEditWindow();
    if (MainMode* mode = getMainMode())
        mode->SetDisplayDirty();
}

bool DeviceNameEditor::Send(std::string const& value)
{
    if (!_svDeviceName.registration.getSV())
        return true; // no model: nothing to send, the page closes as specified
    try {
        _svDeviceName.SetValue(OV2::PyxValue(OV2::PyxString(value)), SV_ASPECT_OWN);
        return true;
    } catch (std::exception const& error) {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      std::string("Device name not sent: ") + error.what() + "\n");
        return false;
    }
}
