#ifndef CONTROLLER_MENUS_SMENUITEM_H
#define CONTROLLER_MENUS_SMENUITEM_H

#include <functional>
#include <string>

#include "menus/framework/IEditor.h"

// One entry of a menu: the text of its row (called on every draw, so a row
// can show a current value) and the factory of the editor it opens (the
// caller owns the result).
struct sMenuItem {
    std::function<std::string()> text;
    std::function<IEditor*(IEditor::IEditorHost*)> factory;
};

#endif
