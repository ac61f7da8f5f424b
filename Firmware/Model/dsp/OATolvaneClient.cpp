#include "dsp/OATolvaneClient.h"

#include <cstdio>

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "dsp/DATolvaneCompressor.h"
#include "dsp/DATolvaneGain.h"
#include "dsp/DATolvaneLimiter.h"
#include "dsp/DATolvaneMixer.h"
#include "dsp/DATolvaneSourceMatrix.h"
// Filter, delay, generator and measurement blocks.
#include "dsp/DATolvaneDelay.h"
#include "dsp/DATolvaneLevelAssist.h"
#include "dsp/DATolvaneLevelMeter.h"
#include "dsp/DATolvaneRealTimeAnalyzer.h"
#include "dsp/DATolvaneSignalGen.h"
#include "dsp/DATolvaneSubSynth.h"
#include "dsp/DATolvaneTunora.h"
#include "dsp/DATolvaneXOverElement.h"

namespace OV2Tolvane {
namespace {

template <class Block>
DATolvane* make(uint32_t daId, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                OV2::DeviceAbstractionDefinition* definition)
{
    return new Block(daId, name, type, definition);
}

using Maker = DATolvane* (*)(uint32_t, const OV2::PyxString&, const OV2::DeviceAbstractionInterface&,
                             OV2::DeviceAbstractionDefinition*);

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
    default: return nullptr;
    }
}

} // namespace

OATolvaneClient::OATolvaneClient(IModuleBrowser* browser) : m_browser(browser) {}

OATolvaneClient::~OATolvaneClient() = default;

OV2::DeviceAbstraction* OATolvaneClient::CreateDeviceAbstraction(uint32_t classId, uint32_t daId, OV2::PyxString name,
                                                                 OV2::DeviceAbstractionDefinition* definition)
{
    const Maker maker = makerOf(classId);
    if (maker == nullptr) {
        return DeviceAbstractionFactory::CreateDeviceAbstraction(classId, daId, name, definition);
    }
    DATolvane* block = maker(daId, name, *getInterface(classId), definition);
    m_blockDAs.push_back(block);
    return block;
}

void OATolvaneClient::reset(IModuleBrowser* browser) { m_browser = browser; }

void OATolvaneClient::clearDAs() { m_blockDAs.clear(); }

void OATolvaneClient::connect()
{
    if (!m_enabled) {
        return;
    }
    try {
        for (DATolvane* block : m_blockDAs) {
            block->connect(m_browser);
            block->pushParameters();
        }
    } catch (const OV2::OV2Exception& e) {
        throw OATolvaneException(e.what());
    }
}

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
    IModuleBrowser::ParamID id;
    if (m_browser->GetParamID(Tolvane::String("Mute"), &id) != IModuleBrowser::kSuccess) {
        return;
    }
    bool accepted = false;
    m_browser->SetValue(id, on ? 1.0f : 0.0f, Coordinate(0, 0), false, &accepted);
}

void OATolvaneClient::setEnabled(bool enabled) { m_enabled = enabled; }

void OATolvaneClient::timerTick(std::mutex& modelLock, unsigned int elapsedMilliseconds)
{
    if (!m_enabled) {
        return;
    }
    for (std::size_t position = 0;; ++position) {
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

std::string OATolvaneClient::getDALabel(const OV2::DeviceAbstraction& da)
{
    const OV2::LocalDeviceAbstractionAddress address = da.getAddress();
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X",
                  (static_cast<unsigned int>(address.getVirtualDevice()) << 24) | address.getObjectNumber());
    return da.getName() + digits;
}

} // namespace OV2Tolvane
