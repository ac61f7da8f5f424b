#include "wizard/CWizardState.h"
namespace OV2 {
CWizardState::CWizardState() = default;
CWizardState::~CWizardState() = default;
}
