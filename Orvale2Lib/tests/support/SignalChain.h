#ifndef OV2_TESTS_SIGNALCHAIN_H
#define OV2_TESTS_SIGNALCHAIN_H

#include <cstdint>

#include "devices/DAPortDefinition.h"
#include "objects/DALayout.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxObjectPort.h"
#include "objects/VD.h"
#include "objects/Wire.h"
#include "structure/LayoutDefinition.h"
#include "tests/objects/ObjectTestSupport.h"

namespace OV2::test {

// Declares an audio in-port and out-port of `width` channels on a DA type.
inline void addAudioPorts(DeviceAbstractionInterface& type, uint32_t inId, uint32_t outId, uint32_t width = 1)
{
    const PyxString none;
    type.addParameterDefinition(new DAInPortDefinition<float>(inId, "In", width, 1, none, none, 0.0f, 1.0f, 0.0f));
    type.addParameterDefinition(new DAOutPortDefinition<float>(outId, "Out", width, 1, none, none, 0.0f, 1.0f, 0.0f));
}

// A device whose VD "V" has two audio inputs and two audio outputs, and
// objects that each pass their input 0 through one DA to their output 0; the
// DAs are made by the factory given, from types that declare "In" and "Out".
struct SignalChain {
    SignalChain(DeviceAbstractionFactory& factory, uint8_t vdId) : device(1, 0x1234, 0x5678, "DEV1")
    {
        device.setDeviceAbstractionFactory(&factory);
        vd = new VD(vdId, 10, "V", TestStructure());
        device.getNode()->addVD(vd);
        vd->init(PyxObjectSettings());
        for (const char* name : {"In0", "In1"}) {
            vd->addInput(PyxObjectPort(name, 1, nullptr));
        }
        for (const char* name : {"Out0", "Out1"}) {
            vd->addOutput(PyxObjectPort(name, 1, nullptr));
        }
    }

    // An object holding one DA (class id, DA id, name); in the layout, the DA
    // port elements take the column given.
    PyxObject* addBlock(PyxObject* parent, uint32_t objectId, const char* objectName, uint32_t classId, uint32_t daId,
                        const char* daName, uint32_t column = 0)
    {
        PyxObject* object = addObject(parent, objectId, objectName);
        DeviceAbstraction* da =
            device.getDeviceAbstractionFactory()->CreateDeviceAbstraction(classId, daId, daName, nullptr);
        da->setParentPO(object);
        object->addDeviceAbstractionReference(daId, da, true);
        DALayout layout(LayoutSinglePath);
        FromInputDefinition from("In", 1);
        LayoutDADefinition via(daName, "In", "Out", 0, 0);
        ToOutputDefinition to("Out", 1);
        layout.addElement("In", from, DAParameterIndex());
        layout.addElement(daName, via, DAParameterIndex(column, 0));
        layout.addElement("Out", to, DAParameterIndex());
        object->addWiring(layout);
        return object;
    }

    // An object with one audio input "In" and one audio output "Out" and
    // nothing inside.
    static PyxObject* addObject(PyxObject* parent, uint32_t objectId, const char* objectName)
    {
        auto* object = new PyxObject(objectId, 20, objectName, TestStructure());
        object->addInput(PyxObjectPort("In", 1, nullptr));
        object->addOutput(PyxObjectPort("Out", 1, nullptr));
        parent->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    // A wire inside `holder` between two port indices; an empty object name is
    // the holder itself.
    static void wire(PyxObject* holder, const char* from, uint32_t fromPort, bool fromOutput, const char* to,
                     uint32_t toPort, bool toOutput)
    {
        holder->addWire(Wire(from, fromPort, fromOutput, to, toPort, toOutput));
    }

    Device device;
    VD* vd;
};

} // namespace OV2::test

#endif
