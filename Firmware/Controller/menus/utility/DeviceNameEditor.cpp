#include "menus/utility/DeviceNameEditor.h"

#include <exception>

#include "fonts/Fonts.h"

#include "modes/MainMode.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "values/PyxValue.h"

CSVParam<OV2::PyxString> DeviceNameEditor::_svDeviceName;
int32_t DeviceNameEditor::_initialized = 0;

namespace {

// The page on top, for the proxy's callback; callers hold the state mutex.
DeviceNameEditor* activeDeviceNamePage = nullptr;

const char* const kNameUnknown = "NAME UNKNOWN - NOT SAVED";

} // namespace

DeviceNameEditor::DeviceNameEditor(IEditorHost* editorHost)
    : NodeTextEditor(editorHost, "Edit Device Name", "save the new name")
{
}

DeviceNameEditor::~DeviceNameEditor()
{
    keyHold.Leave();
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
    nameUnknown = false;
    activeDeviceNamePage = this;
    InitEditWindow();
    // Keys meant for the name must not edit an entry that lacks it: the
    // main mode holds them until the name is in.
    keyHold.Begin(awaitingName, [this] { GiveUpOnName(); });
}

void DeviceNameEditor::DeactivateEditor()
{
    awaitingName = false;
    keyHold.Leave();
    if (activeDeviceNamePage == this)
        activeDeviceNamePage = nullptr;
}

void DeviceNameEditor::GiveUpOnName()
{
    awaitingName = false;
    nameUnknown = true;
    if (MainMode* mode = getMainMode())
        mode->SetDisplayDirty();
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
    keyHold.End();
    // Only an entry the operator has left as it opened takes the name (with
    // the main mode holding the keys, no key has reached it).
    if (confirming || !editWindow.GetString().empty() || editWindow.GetCursorPos() != 0)
        return;
    text = name;
    InitEditWindow();
    if (MainMode* mode = getMainMode())
        mode->SetDisplayDirty();
}

const char* DeviceNameEditor::Footer() const { return nameUnknown ? kNameUnknown : NodeTextEditor::Footer(); }

void DeviceNameEditor::Draw()
{
    NodeTextEditor::Draw();
    if (!nameUnknown || !confirming)
        return;
    m_window.SetFont(Font3x5Font);
    m_window.PutString(64, 48, kNameUnknown, window::JUSTIFY_CENTER);
}

bool DeviceNameEditor::Send(std::string const& value)
{
    // The entry never held the stored name: saving it would overwrite that
    // name with whatever the keys made of an empty one.
    if (nameUnknown)
        return true;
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
