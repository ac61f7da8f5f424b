#ifndef MODEL_TESTS_SUPPORT_WIZARDRIG_H
#define MODEL_TESTS_SUPPORT_WIZARDRIG_H

// The product rig with the model's own classes registered, so that the node
// VD holds the real wizard object and its two choice stores. A test may put
// a subclass of the wizard in its place (registered after the model's
// classes) to make a state action throw or record.

#include <mutex>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "program/ModelClasses.h"
#include "tests/support/ProductRig.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace wizardtest {

class WizardRig {
public:
    static constexpr uint16_t kNodeClassId = 1100;

    explicit WizardRig(const objecttest::ProductRig::Registration& extra = nullptr,
                       const objecttest::ProductRig::Chain& chain = nullptr)
        : rig(
              [extra] {
                  registerClasses();
                  if (extra)
                      extra();
              },
              chain)
    {
    }

    // The model's own classes but the node's: the product's node class would
    // hand the design's empty password to the rig's user, and the wizard
    // needs none of its behaviour, so the node VD stays a plain one.
    static void registerClasses()
    {
        registerModelClasses();
        VDFactory::getCreatorsMap().erase(kNodeClassId);
    }

    // An object of the node VD by name.
    PyxObject& nodeObject(const std::string& name) const
    {
        return *rig.node().findVD(0, Admin)->findChildObject(name, Admin, true);
    }
    VellWizard& wizard() const { return dynamic_cast<VellWizard&>(nodeObject("Wizard")); }

    static std::string path(const std::string& objectName, const std::string& svName)
    {
        return "\\\\Node\\" + objectName + "\\SV\\" + svName;
    }
    // The wizard's SVs as the controller reaches them over its console.
    std::string set(const std::string& svName, const std::string& value)
    {
        return rig.set(*rig.user, path("Wizard", svName), value);
    }
    std::string get(const std::string& svName) { return rig.get(*rig.user, path("Wizard", svName)); }

    // One device tick, as the model's main loop runs it.
    void tick(uint32_t ms = 50)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.device.timerTick(ms);
    }

    objecttest::ProductRig rig;
};

} // namespace wizardtest
} // namespace OV2

#endif
