/*
 * Creates the DSP blocks of a design, sends the design to the DSP and keeps the two in step.
 * CreateDeviceAbstraction enters each block in m_blockDAs, a list of borrowed pointers that
 * connect, disconnect and timerTick walk in order of creation. compile must come before connect,
 * as it gives the blocks their module paths and has the DSP build the modules that connect then
 * looks up. The browser is the link to the DSP; without one, or while disabled, compile, connect
 * and timerTick return without doing anything to the blocks.
 */
#include "dsp/OATolvaneClient.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "addresses/InternalAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "dsp/DATolvaneCompressor.h"
#include "dsp/DATolvaneDelay.h"
#include "dsp/DATolvaneFenrix.h"
#include "dsp/DATolvaneGEQ.h"
#include "dsp/DATolvaneGain.h"
#include "dsp/DATolvaneLevelAssist.h"
#include "dsp/DATolvaneLevelMeter.h"
#include "dsp/DATolvaneLimiter.h"
#include "dsp/DATolvaneMixer.h"
#include "dsp/DATolvanePeq.h"
#include "dsp/DATolvanePeqBand.h"
#include "dsp/DATolvanePeqMbyN.h"
#include "dsp/DATolvaneRealTimeAnalyzer.h"
#include "dsp/DATolvaneSignalGen.h"
#include "dsp/DATolvaneSourceMatrix.h"
#include "dsp/DATolvaneSubSynth.h"
#include "dsp/DATolvaneTunora.h"
#include "dsp/DATolvaneXOverElement.h"
#include "objects/Node.h"
#include "objects/OpenArchitectureCompiler.h"
#include "objects/VD.h"
#include "properties/PropertyCollection.h"

namespace OV2Tolvane {
namespace {

// Gives each block type a plain function to point to, as a constructor's address cannot be taken.
// The new block is not in the client's list yet.
template <class Block>
DATolvane* make(uint32_t daId, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                OV2::DeviceAbstractionDefinition* definition)
{
    return new Block(daId, name, type, definition);
}

using Maker = DATolvane* (*)(uint32_t, const OV2::PyxString&, const OV2::DeviceAbstractionInterface&,
                             OV2::DeviceAbstractionDefinition*);

// A null result sends the class to the base factory. A new block type therefore needs a case here;
// otherwise the client neither lists nor connects it.
Maker makerOf(uint32_t classId)
{
    switch (classId) {
    case DATolvaneLimiter::kClassId: return &make<DATolvaneLimiter>;
    case DATolvaneCompressor::kClassId: return &make<DATolvaneCompressor>;
    case DATolvaneGain::kClassId: return &make<DATolvaneGain>;
    case DATolvaneMixer::kClassId: return &make<DATolvaneMixer>;
    case DATolvaneSourceMatrix::kClassId: return &make<DATolvaneSourceMatrix>;
    // Filter, delay, generator and measurement blocks.
    case DATolvaneRealTimeAnalyzer::kClassId: return &make<DATolvaneRealTimeAnalyzer>;
    case DATolvaneSignalGen::kClassId: return &make<DATolvaneSignalGen>;
    case DATolvaneLevelMeter::kClassId: return &make<DATolvaneLevelMeter>;
    case DATolvaneXOverElement::kClassId: return &make<DATolvaneXOverElement>;
    case DATolvaneSubSynth::kClassId: return &make<DATolvaneSubSynth>;
    case DATolvaneDelay::kClassId: return &make<DATolvaneDelay>;
    case DATolvaneTunora::kClassId: return &make<DATolvaneTunora>;
    case DATolvaneLevelAssist::kClassId: return &make<DATolvaneLevelAssist>;
    // Equalisers and the feedback suppressor.
    case DATolvaneGEQ::kClassId: return &make<DATolvaneGEQ>;
    case DATolvanePeq::kClassId: return &make<DATolvanePeq>;
    case DATolvanePeqBand::kClassId: return &make<DATolvanePeqBand>;
    case DATolvanePeqMbyN::kClassId: return &make<DATolvanePeqMbyN>;
    case DATolvaneFenrix::kClassId: return &make<DATolvaneFenrix>;
    default: return nullptr;
    }
}

// A download request the DSP did not take ends the compile: a design with a
// block or a route missing must not look like a loaded one.
void checkSent(IModuleBrowser::RC rc, const std::string& what)
{
    if (rc != IModuleBrowser::kSuccess) {
        throw OV2::OV2Exception("DSP did not take " + what + " (result " + std::to_string(rc) + ")");
    }
}

// One end of a route: a label and a port, or nothing to route.
struct RouteEnd {
    bool routed = false;
    std::string label;
    unsigned int port = 0;
};

OV2::DeviceAbstraction& daAt(OV2::VD& vd, const OV2::LocalObjectAddress& object, uint32_t daId)
{
    return *vd.findChildObject(object.getObjectNumber(), OV2::Admin)->findDeviceAbstraction(daId);
}

// A VD input (as source) or output (as destination), or a DA port; the ports
// of inner objects have no DSP counterpart.
RouteEnd routeEnd(OV2::VD& vd, const OV2::WireEnd& end, uint32_t vdPortType)
{
    RouteEnd out;
    if (end.getType() == OV2::WireEndDA) {
        out.routed = true;
        out.label = OATolvaneClient::getDALabel(daAt(vd, end.object, end.daId));
        // The column alone picks the port: a wire end at column 1 is port 1 of that block.
        out.port = end.index.column;
    } else if (end.getType() == vdPortType && end.object.getObjectNumber() == 0) {
        // Object number 0 is the VD itself. Seen from inside, its inputs are sources and its
        // outputs destinations, so the caller passes the port type that fits the side it asks for.
        out.routed = true;
        out.label = vdPortType == OV2::WireEndInput ? "{Input}" : "{Output}";
        out.port = end.portIndex;
    }
    return out;
}

} // namespace

OATolvaneClient::OATolvaneClient(IModuleBrowser* browser) : m_browser(browser) {}

// Blocks that outlive the client are left with a null m_client rather than a dangling one.
OATolvaneClient::~OATolvaneClient() { clearDAs(); }

OV2::DeviceAbstraction* OATolvaneClient::CreateDeviceAbstraction(uint32_t classId, uint32_t daId, OV2::PyxString name,
                                                                 OV2::DeviceAbstractionDefinition* definition)
{
    const Maker maker = makerOf(classId);
    if (maker == nullptr) {
        return DeviceAbstractionFactory::CreateDeviceAbstraction(classId, daId, name, definition);
    }
    DATolvane* block = maker(daId, name, *getInterface(classId), definition);
    // The list does not own the block: nothing in the client deletes it.
    m_blockDAs.push_back(block);
    block->m_client = this;
    return block;
}

// Blocks hear of the new browser at the next connect; until then they keep what they were given.
void OATolvaneClient::reset(IModuleBrowser* browser) { m_browser = browser; }

void OATolvaneClient::clearDAs()
{
    for (DATolvane* block : m_blockDAs)
        block->m_client = nullptr;
    m_blockDAs.clear();
}

// Keeps the order of the remaining blocks; a block that is not listed changes nothing.
void OATolvaneClient::forgetBlock(DATolvane* block)
{
    m_blockDAs.erase(std::remove(m_blockDAs.begin(), m_blockDAs.end(), block), m_blockDAs.end());
}

bool OATolvaneClient::hasLink(const char* operation)
{
    if (m_browser != nullptr) {
        return true;
    }
    if (!m_reportedNoLink) {
        std::cerr << "DSP client: no DSP link, " << operation << " skipped" << std::endl;
        // A tick comes again and again, so the first one without a link silences the messages that
        // follow. Other operations leave the flag false: connect, mute, tick, tick prints three
        // lines, not four.
        m_reportedNoLink = std::string(operation) == "tick";
    }
    return false;
}

void OATolvaneClient::connect()
{
    // The enabled test comes first, so a disabled client does not report a missing link.
    if (!m_enabled || !hasLink("connect")) {
        return;
    }
    for (DATolvane* block : m_blockDAs) {
        try {
            block->connect(m_browser);
            // Comes after connect because sending a value needs the ids looked up there. The first
            // block to fail ends the loop, and later blocks are not connected.
            block->pushParameters();
        } catch (const OV2::OV2Exception& e) {
            // A path alone does not say which block failed when it was never
            // compiled (its path is then "/" and the name).
            throw OATolvaneException(std::string(e.what()) + " (block " + getDALabel(*block) + ")");
        }
    }
}

void OATolvaneClient::compile(OV2::Node& node)
{
    if (!m_enabled || !hasLink("compile")) {
        return;
    }
    try {
        std::vector<uint8_t> ids;
        node.getVDIds(ids, OV2::Admin);
        for (uint8_t id : ids) {
            // Goes through the public overload, so each VD is compiled as if asked for alone. A
            // failure stops the remaining VDs, while those already compiled stay on the DSP.
            compile(*node.findVD(id, OV2::Admin));
        }
    } catch (const OV2::OV2Exception& e) {
        throw OATolvaneException(e.what());
    }
}

void OATolvaneClient::compile(OV2::VD& vd)
{
    if (!m_enabled || !hasLink("compile")) {
        return;
    }
    try {
        compileVD(vd);
    } catch (const OV2::OV2Exception& e) {
        throw OATolvaneException(e.what());
    }
}

void OATolvaneClient::compileVD(OV2::VD& vd)
{
    const OV2::PyxValue pathProperty = vd.getProperty("OpenArchitecturePath", OV2::PyxValue());
    if (pathProperty == OV2::PyxValue()) {
        return; // no DSP module: nothing of this VD runs on the DSP
    }
    const std::string modulePath = pathProperty.toString();

    OV2::WiringMap wiring;
    OV2::OpenArchitectureCompiler::RunOrder runOrder;
    // Fills both the wiring and the run order before anything is sent, so a VD that the compiler
    // rejects leaves the DSP untouched.
    OV2::OpenArchitectureCompiler().compile(vd, wiring, kAudioPortType, runOrder);

    // Without its module the blocks would be specified at the DSP's root.
    IModuleBrowser::ModuleID module;
    const IModuleBrowser::RC found = m_browser->GetModuleID(Tolvane::String(modulePath.c_str()), &module);
    if (found != IModuleBrowser::kSuccess) {
        throw OV2::OV2Exception("Cannot locate tolvane module : " + modulePath + " (result " + std::to_string(found) +
                                ")");
    }

    // Blocks are sent in run order, each one followed by its properties, which name it by its
    // label and so need it specified first.
    for (const OV2::LocalDeviceAbstractionAddress& address : runOrder) {
        OV2::DeviceAbstraction& da = daAt(vd, address.getObjectAddress(), address.getDeviceAbstractionId());
        const std::string label = getDALabel(da);
        auto* block = dynamic_cast<DATolvane*>(&da);
        if (block == nullptr) {
            throw OV2::OV2Exception("Device abstraction " + label + " has audio ports but is no DSP block");
        }
        Tolvane::String className;
        CPropertyCollection properties;
        Tolvane::String blockPath((modulePath + "/" + label).c_str());
        // The block fills in the class name and properties, and takes the path under which connect
        // will look for it. For module "/Amp" and label "Gain03000012" that is
        // "/Amp/Gain03000012".
        block->compile(className, properties, blockPath);
        const Tolvane::String dspLabel(label.c_str());
        checkSent(m_browser->SendPOSpec(module, className, dspLabel), "the block " + label);
        for (const CPropertyCollection::Entry* entry = properties.GetHead(); entry != nullptr;
             entry = entry->nextInOrder) {
            checkSent(m_browser->SendPOSpecProperty(module, dspLabel, *entry->property),
                      std::string("the property ") + entry->property->GetName().c_str() + " of " + label);
        }
    }

    // The map holds the destination first and the source second, the reverse of what SendRoute
    // takes. Routes follow the blocks because they refer to their labels.
    for (const auto& entry : wiring) {
        const RouteEnd destination = routeEnd(vd, entry.first, OV2::WireEndOutput);
        const RouteEnd source = routeEnd(vd, entry.second, OV2::WireEndInput);
        // A wire with an end that has no DSP counterpart is left out and is not an error.
        if (!destination.routed || !source.routed) {
            continue;
        }
        checkSent(m_browser->SendRoute(module, Tolvane::String(source.label.c_str()), source.port,
                                       Tolvane::String(destination.label.c_str()), destination.port, 1),
                  "the route " + source.label + " to " + destination.label);
    }
    // Comes last, when blocks, properties and routes are all in. A throw further up skips it, so
    // an incomplete design is not put into effect by this call.
    checkSent(m_browser->SendReconfigure(module), "the design of " + modulePath);
}

// Tests neither the enabled flag nor the link, so blocks can still be disconnected once either is
// gone.
void OATolvaneClient::disconnect()
{
    try {
        for (DATolvane* block : m_blockDAs) {
            block->disconnect();
        }
    } catch (const OV2::OV2Exception& e) {
        throw OATolvaneException(e.what());
    }
}

void OATolvaneClient::mute(bool on)
{
    // The enabled flag is not asked, so a disabled client can still mute the DSP.
    if (!hasLink("mute")) {
        return;
    }
    IModuleBrowser::ParamID id;
    // Looked up on each call, so no id from an earlier browser is kept. A design without a "Mute"
    // parameter is passed over quietly.
    if (m_browser->GetParamID(Tolvane::String("Mute"), &id) != IModuleBrowser::kSuccess) {
        return;
    }
    bool accepted = false;
    m_browser->SetValue(id, on ? 1.0f : 0.0f, Coordinate(0, 0), false, &accepted);
}

// Sets the flag and nothing more: blocks already connected stay so, and the next connect, compile
// or tick acts on it.
void OATolvaneClient::setEnabled(bool enabled) { m_enabled = enabled; }

void OATolvaneClient::timerTick(std::mutex& modelLock, unsigned int elapsedMilliseconds)
{
    if (!m_enabled || !hasLink("tick")) {
        return;
    }
    for (std::size_t position = 0;; ++position) {
        // The lock is taken anew for each block, so other threads can reach the model between two
        // blocks instead of waiting for the whole round. The list may change in those gaps, which
        // is why the loop counts positions and compares them with the size under the lock, rather
        // than holding an iterator.
        std::lock_guard<std::mutex> hold(modelLock);
        if (position >= m_blockDAs.size()) {
            return;
        }
        try {
            m_blockDAs[position]->timerTick(elapsedMilliseconds);
        } catch (const OV2::OV2Exception& e) {
            throw OATolvaneException(e.what());
        }
    }
}

// Blocks, properties, routes and paths all use this label, so it must come out the same each time
// for one DA. The DA's id is not part of it: two DAs of one object are told apart by name alone.
std::string OATolvaneClient::getDALabel(const OV2::DeviceAbstraction& da)
{
    const OV2::LocalDeviceAbstractionAddress address = da.getAddress();
    // Eight hex digits and the terminating null.
    char digits[9];
    // The VD takes the top byte and the object number the lower 24 bits, which it must not exceed
    // if the two are to stay apart. VD 3 and object 18 give "03000012".
    std::snprintf(digits, sizeof digits, "%08X",
                  (static_cast<unsigned int>(address.getVirtualDevice()) << 24) | address.getObjectNumber());
    return da.getName() + digits;
}

} // namespace OV2Tolvane
