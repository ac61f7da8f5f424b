#ifndef CONTROLLER_MENUS_DEVICENAMEEDITOR_H
#define CONTROLLER_MENUS_DEVICENAMEEDITOR_H

#include <cstdint>

#include "menus/framework/CSVParam.h"
#include "menus/utility/NodeTextEditor.h"
#include "modes/PageKeyHold.h"

// The page of the utility item "DEVICE NAME": edits the unit's device name.
// It opens with the name the proxy holds. Its activation runs under the
// state mutex, so it never waits for the model: without a value yet it opens
// with an empty entry and has the main mode hold the keys that come (see
// PageKeyHold), and the first name the model then reports is put in before
// they act. When no name has come within its wait, or none can come (the
// model's link is down), the page says the name is unknown, the held keys
// act on the empty entry, and its save sends nothing, so the stored name is
// kept; a name that comes after that is the page's at its next opening.
class DeviceNameEditor : public NodeTextEditor {
public:
    explicit DeviceNameEditor(IEditorHost* host);
    ~DeviceNameEditor() override;

    void ActivateEditor() override;
    void DeactivateEditor() override;
    void Draw() override;

    // The proxy's change callback.
    static bool DeviceNameChanged(OV2::PyxString name);

    static CSVParam<OV2::PyxString> _svDeviceName;
    static int32_t _initialized;

protected:
    bool Send(std::string const& value) override;
    // "<UTILITY> - CONTINUE", or that the name is unknown and a save keeps
    // the stored one.
    const char* Footer() const override;

private:
    // Puts a name reported later into an entry still untouched.
    void TakeLateName(std::string const& name);
    // No name within the wait: the page says so and saves nothing.
    void GiveUpOnName();

    bool awaitingName = false;
    bool nameUnknown = false;
    PageKeyHold keyHold{this};
};

#endif
