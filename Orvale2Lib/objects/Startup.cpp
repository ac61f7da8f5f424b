#include "objects/Startup.h"

#include "laws/ControlLawFactory.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"
#include "scripting/ScriptManager.h"

namespace OV2 {

// The script engine starts first, so that every design expression can be
// evaluated, and stops last.
void startup()
{
    ScriptManager::getScriptManager()->startup();
    ControlLawFactory::startup();
    PyxObjectFactory::startup();
    VDFactory::startup();
}

void shutdown()
{
    ControlLawFactory::shutdown();
    PyxObjectFactory::shutdown();
    VDFactory::shutdown();
    ScriptManager::getScriptManager()->shutdown();
}

} // namespace OV2
