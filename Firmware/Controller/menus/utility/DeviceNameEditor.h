#ifndef CONTROLLER_MENUS_DEVICENAMEEDITOR_H
#define CONTROLLER_MENUS_DEVICENAMEEDITOR_H

#include <cstdint>

#include "menus/framework/CSVParam.h"
#include "menus/utility/NodeTextEditor.h"

// The page of the utility item "DEVICE NAME": edits the unit's device name.
// It opens with the name the proxy holds. Its activation runs under the
// state mutex, so it never waits for the model: without a value yet it opens
// with an empty entry, and the first name the model then reports is put in,
// as long as the operator has not changed the entry.
class DeviceNameEditor : public NodeTextEditor {
public:
    explicit DeviceNameEditor(IEditorHost* host);
    ~DeviceNameEditor() override;

    void ActivateEditor() override;
    void DeactivateEditor() override;

    // The proxy's change callback.
    static bool DeviceNameChanged(OV2::PyxString name);

    static CSVParam<OV2::PyxString> _svDeviceName;
    static int32_t _initialized;

protected:
    bool Send(std::string const& value) override;

private:
    // Puts a name reported later into an entry still untouched.
    void TakeLateName(std::string const& name);

    bool awaitingName = false;
};

#endif
