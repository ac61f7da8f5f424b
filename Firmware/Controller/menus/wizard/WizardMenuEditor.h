#ifndef CONTROLLER_MENUS_WIZARD_WIZARDMENUEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDMENUEDITOR_H

#include <string>

#include "menus/framework/GenericMenuEditor.h"

// The wizard menu's lists: a menu list that, while it is on top, opens the
// running wizard on itself as soon as the model reports a wizard state
// other than 0, so a wizard started elsewhere takes over the screen.
class WizardMenuEditor : public GenericMenuEditor {
public:
    WizardMenuEditor(IEditorHost* host, std::string title, sMenuItem* items, unsigned int count,
                     unsigned char visibleRows, unsigned char windowTop = 0);

    // Event 0 carries the new wizard state (an unsigned int). Always 0.
    eEditorRc Event(unsigned int event, std::any const& data) override;
};

#endif
