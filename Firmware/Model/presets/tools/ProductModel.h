#ifndef MODEL_PRODUCTMODEL_H
#define MODEL_PRODUCTMODEL_H

// The unit's own data files (DA types, class files, design) loaded into a
// device the way the model's start-up reads them, with plain objects standing
// in for the classes the program registers. The factory-preset maker builds
// its presets on it, and the product-data tests check the shipped files with it.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "config/Configuration.h"
#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/OV2Exception.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "program/ModelInit.h"
#include "security/SecurityManager.h"
#include "statevars/SVBase.h"

namespace OV2 {
namespace productdata {

// The DA files the model reads at start-up, in its order (the mixer twice),
// followed by the preset store's own file (type 1000, the store's bypass
// parameter), which no DSP block provides and which is read after them.
inline const std::vector<std::string>& daReads() { return ::modelDAFiles(); }

struct ClassFile {
    std::string file;
    unsigned classId;
    std::string className; // the registry name the model's creators use
};

inline const std::vector<ClassFile>& classFiles()
{
    static const std::vector<ClassFile> files = {
        {"vellCompressor.xml", 1701, "Compressor"},
        {"vellCrossover.xml", 1706, "TarvoxCrossover"},
        {"vellDelay.xml", 1704, "TarvoxDelay"},
        {"vellPelkoOutputGains.xml", 1711, "vellTarvoxPelkoOutputGains"},
        {"vellGraphicEQ.xml", 1700, "Geq"},
        {"vellLimiter.xml", 1702, "Limiter"},
        {"vellPelkoInputMeters.xml", 1720, "vellTarvoxPelkoInputMeters"},
        {"vellPelkoOutputMeters.xml", 1721, "vellTarvoxPelkoOutputMeters"},
        {"vellPEQ.xml", 1705, "Peq"},
        {"vellTunora.xml", 1713, "TarvoxTunora"},
        {"vellTunoraPEQ.xml", 1712, "TarvoxPelkoTunoraPEQ"},
        {"vellLevelAssist.xml", 1714, "TarvoxLevelAssist"},
        {"vellMixer.xml", 1707, "vellMixer"},
        {"vellRTA.xml", 1708, "RTA"},
        {"vellSubHarmonicSynth.xml", 1723, "TarvoxSubHarmonicSynth"},
        {"vellFenrix.xml", 1722, "TarvoxFenrix"},
        {"vellSignalGen.xml", 1725, "TarvoxSignalGenerator"},
        {"vellWire.xml", 1724, "TarvoxWire"},
        {"vellWizard.xml", 1732, "vellPelkoWizard"},
        {"vellPelkoSetupWizard.xml", 1731, "vellPelkoWizardChoices"},
        {"Preset.xml", 1710, "TarvoxPresets"},
    };
    return files;
}

// A device with the product's files read and its design activated; one at a
// time per process (the registries are process-wide).
class ProductModel {
public:
    // usrFolder is the flash tree's usr folder; the DAs come from the given
    // factory (the DSP client, say), else from a plain one. Parse and
    // activation errors pass on.
    explicit ProductModel(const std::string& usrFolder, DeviceAbstractionFactory* factory = nullptr)
        : m_ownFactory(factory == nullptr ? new DeviceAbstractionFactory : nullptr),
          m_factory(factory == nullptr ? *m_ownFactory : *factory), m_device(1, 0x1234, 0x5678, "DEV1")
    {
        OV2::startup();
        addDorrelControlLaws();
        add_vellControlLaws();
        m_device.setSecurityManager(&m_security);
        m_device.setDeviceAbstractionFactory(&m_factory);
        for (const std::string& file : daReads()) {
            std::unique_ptr<DeviceAbstractionInterface> type(
                DAParser().pParseDefinitionFile(usrFolder + "/xml/DA/" + file));
            if (m_factory.addInterface(type.get()))
                type.release();
        }
        CPOClassInfo info;
        for (const ClassFile& file : classFiles()) {
            m_classes.vParseDefinitionFile(info, usrFolder + "/xml/PO/" + file.file);
            if (info.classId != file.classId)
                throw OV2Exception(file.file + " declares class " + std::to_string(info.classId));
        }
        std::list<Configuration> configurations;
        CDesignParser(m_classes).vParseFile(usrFolder + "/xml/Config/TarvoxPelko.xml", configurations);
        if (configurations.empty())
            throw OV2Exception("The design holds no device");
        Node& node = *m_device.getNode();
        configurations.front().activate(node);
        node.initDeviceAbstractions();
        node.pushSVs();
        node.enableValidation(true);
    }
    ~ProductModel()
    {
        m_device.getNode()->destroy();
        if (m_ownFactory)
            m_ownFactory->shutdown();
        OV2::shutdown();
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
    }
    ProductModel(const ProductModel&) = delete;
    ProductModel& operator=(const ProductModel&) = delete;

    Node& node() { return *m_device.getNode(); }
    DeviceAbstractionFactory& factory() { return m_factory; }

    // The chain a configuration string describes, built into VD 1 as a chain
    // load builds it: objects with the codec's attributes, then the wires.
    void loadChain(const PyxString& configString)
    {
        VellWizardGuiHelper helper;
        helper.setConfigString(configString);
        loadChain(helper);
    }
    void loadChain(VellWizardGuiHelper& helper)
    {
        Configuration chain;
        ConfigVDInstance& preset = chain.addVD(ConfigVDInstance(1, 1101, "Preset", PyxObjectSettings()));
        helper.addChildObjectsToVd(preset);
        helper.vDoWiring(preset);
        chain.activate(node());
        node().initDeviceAbstractions();
        node().pushSVs();
    }

    // The wizard's LoadedConfigString (object 1 of VD 0, SV 20) as the design sets it.
    PyxString defaultConfigString()
    {
        PyxObject* wizard = node().findObject(LocalObjectAddress(0, 1), Admin);
        return wizard->findSV(20, Admin)->getValueAsPyxValue(Admin, false).get<PyxString>();
    }

private:
    SecurityManager m_security;
    std::unique_ptr<DeviceAbstractionFactory> m_ownFactory;
    DeviceAbstractionFactory& m_factory;
    Device m_device;
    CPOParser m_classes;
};

} // namespace productdata
} // namespace OV2

#endif
