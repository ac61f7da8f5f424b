#include "objects/Startup.h"

#include "laws/ControlLawFactory.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"

namespace OV2 {

// The script manager starts first and stops last; it joins here with the
// scripting work.
void startup()
{
    ControlLawFactory::startup();
    PyxObjectFactory::startup();
    VDFactory::startup();
}

void shutdown()
{
    ControlLawFactory::shutdown();
    PyxObjectFactory::shutdown();
    VDFactory::shutdown();
}

} // namespace OV2
