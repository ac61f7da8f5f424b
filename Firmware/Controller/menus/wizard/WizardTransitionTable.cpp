#include "menus/wizard/WizardTransitionTable.h"

// No wizard page is built yet: the table holds no row, so a flow editor
// reports each state it is asked for and shows nothing until the pages
// join it here.
WizardEditor::Transition const* GetWizardTransitionTable() { return nullptr; }

int GetWizardTransitionTableSize() { return 0; }
