#ifndef MODEL_TESTS_CHOICETREE_H
#define MODEL_TESTS_CHOICETREE_H

// A node whose VD 0 holds a wizard object and a choice store of free-text
// SVs, so every text reaches the applier as written (the product's choice
// store takes only the texts of its lists).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "statevars/SVDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "wizard/VellWizard.h"

namespace OV2 {

class ChoiceTree {
public:
    ChoiceTree() : device(1, 0x1234, 0x5678, "DEV1")
    {
        VD* node = new VD(0, 1100, PyxString("Node"));
        device.getNode()->addVD(node);
        wizard = new VellWizard(1, VellWizard::kClassId, "Wizard", PyxObjectStructure());
        node->addChildPO(wizard);
        store = new PyxObject(2, 1731, "SetupWizardCurrentChoices", PyxObjectStructure());
        node->addChildPO(store);
        // The wizard's user message.
        addText(*wizard, VellWizard::kLastLoadStatus, "LastLoadStatus");
        uint16_t id = 1;
        for (const char* name :
             {"InputMixing", "GEQSetup", "MainSpeaker", "MainSpeakerMode", "UsingSubSpeaker", "SubSpeaker",
              "SubSpeakerMode", "HighAmplifier", "HighAmplifierSensitivity", "HighAmplifierLevel", "MidAmplifier",
              "MidAmplifierSensitivity", "MidAmplifierLevel", "LowAmplifier", "LowAmplifierSensitivity",
              "LowAmplifierLevel", "LowAmplifierBridgeMode"}) {
            addText(*store, id, name);
            ++id;
        }
    }

    void addText(PyxObject& object, uint16_t id, const char* name)
    {
        auto definition = std::make_unique<SVDefinition<PyxString>>(id, 0xDFFF, name, "", 0, 0x7, PyxString(),
                                                                    PyxString(), PyxString());
        uint32_t counter = 1;
        definition->initializeDefinitions(&object, counter);
        object.addSV(definition->createSV(id, name, ""), name);
        definitions.push_back(std::move(definition));
    }

    std::string message() { return wizard->getSvValue<PyxString>(VellWizard::kLastLoadStatus); }

    void set(const std::string& name, const std::string& text)
    {
        store->findSV(store->findSV(name, Admin, true), Admin)->setValueFromString(text, Admin, true);
    }

    // The definitions outlive the SVs made from them.
    std::vector<std::unique_ptr<SVDefinition<PyxString>>> definitions;
    Device device;
    VellWizard* wizard = nullptr;
    PyxObject* store = nullptr;
};

} // namespace OV2

#endif
