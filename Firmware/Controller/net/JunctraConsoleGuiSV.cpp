#include "net/JunctraConsoleGuiSV.h"

#include <algorithm>

#include "console/Console.h"
#include "net/ControllerManager.h"
#include "net/JunctraConsoleDevice.h"

namespace Junctra {

namespace {

const char* const kSuffixes[SV_ASPECT_COUNT] = {"\\$", "\\f", "\\%", "\\r", "\\*", "\\EN", "\\Enabled", "\\Enabled",
                                                "\\step", "\\$"};

bool isValueAspect(SV_ASPECT_TYPE aspect) { return static_cast<unsigned>(aspect) <= SV_ASPECT_ALL; }

} // namespace

void JunctraConsoleGuiSV::SVAspect::clearFlags()
{
    setInFlight = 0;
    meterRequestInFlight = 0;
    hasPendingSet = 0;
    subscribed = 0;
    valid = 0;
}

OV2::PyxValue JunctraConsoleGuiSV::initialValue(SV_ASPECT_TYPE aspect)
{
    switch (aspect) {
    case SV_ASPECT_TEXT:
    case SV_ASPECT_ATTRIBUTE: return OV2::PyxValue(OV2::PyxString());
    case SV_ASPECT_UNITS:
    case SV_ASPECT_NORMALISED: return OV2::PyxValue(0.0);
    case SV_ASPECT_ENABLED:
    case SV_ASPECT_EXISTS: return OV2::PyxValue(uint8_t(0));
    default: return OV2::PyxValue();
    }
}

JunctraConsoleGuiSV::JunctraConsoleGuiSV(std::shared_ptr<JunctraConsoleDevice> owner, const NetPath& svPath,
                                         unsigned svFlags)
    : GuiSV(svPath, svFlags), device(owner)
{
    for (unsigned a = 0; a < SV_ASPECT_COUNT; ++a)
        aspects[a].value = initialValue(static_cast<SV_ASPECT_TYPE>(a));
    for (SV_ASPECT_TYPE text : {SV_ASPECT_TEXT, SV_ASPECT_ATTRIBUTE})
        aspects[text].pendingValue = OV2::PyxValue(OV2::PyxString());
    path.getPath(pathText, NetPath::NP_CONSOLE, true);
}

JunctraConsoleGuiSV::~JunctraConsoleGuiSV()
{
    if (device.expired())
        return;
    try {
        unsubscribe();
    } catch (const std::exception&) {
        // The device went meanwhile, or a line could not be queued: nothing
        // is left to end at the model then.
    }
}

JunctraConsoleGuiSV::Frame JunctraConsoleGuiSV::frame()
{
    std::shared_ptr<JunctraConsoleDevice> owner(device); // std::bad_weak_ptr when gone
    Lock lock(owner->getManager()->getMutex());
    return Frame{std::move(owner), std::move(lock)};
}

JunctraConsoleGuiSV::SVAspect& JunctraConsoleGuiSV::getAspectForType(SV_ASPECT_TYPE aspect)
{
    const unsigned index = static_cast<unsigned>(aspect);
    return aspects[index < SV_ASPECT_COUNT ? index : 0];
}

const char* JunctraConsoleGuiSV::getExtensionForType(SV_ASPECT_TYPE aspect)
{
    const unsigned index = static_cast<unsigned>(aspect);
    return kSuffixes[index < SV_ASPECT_COUNT ? index : 0];
}

const OV2::PyxString& JunctraConsoleGuiSV::buildLine(JunctraConsoleDevice& owner, const char* word,
                                                     const char* suffix, const OV2::PyxValue* value)
{
    OV2::PyxString& line = owner.getCommandBuffer();
    line.assign(word);
    line += ' ';
    line += OV2::Console::quoteArgument(suffix != nullptr ? pathText + suffix : pathText);
    if (value != nullptr) {
        line += ' ';
        line += OV2::Console::quoteArgument(value->toString());
    }
    line += '\n';
    return line;
}

bool JunctraConsoleGuiSV::anyCallbacksForAspect(SV_ASPECT_TYPE aspect) const
{
    return std::any_of(callbacks.begin(), callbacks.end(), [aspect](const SVCallback& c) { return c.aspect == aspect; });
}

bool JunctraConsoleGuiSV::waitingForResponse() const
{
    return std::any_of(aspects.begin(), aspects.end(),
                       [](const SVAspect& r) { return r.setInFlight != 0 || r.meterRequestInFlight != 0; });
}

void JunctraConsoleGuiSV::subscribe(SV_ASPECT_TYPE aspect, bool force)
{
    Frame held = frame();
    SVAspect& record = getAspectForType(aspect);
    if (isPolled() && isValueAspect(aspect)) {
        if ((flags & GUISV_READ_ON_SUBSCRIBE) != 0 && (force || record.subscribed == 0)) {
            record.subscribed = 1;
            requestMeterValue(aspect);
        }
        return;
    }
    if (!force && record.subscribed != 0)
        return;
    if (aspect == SV_ASPECT_ENABLED || aspect == SV_ASPECT_STEP || aspect == SV_ASPECT_EXISTS)
        return;
    const bool listing = aspect == SV_ASPECT_ENUMS;
    const OV2::PyxString& line = buildLine(*held.device, listing ? "lc" : "sub", getExtensionForType(aspect), nullptr);
    held.device->sendMsgToOutputQueue(line);
    record.subscribed = 1;
}

void JunctraConsoleGuiSV::unsubscribe(SV_ASPECT_TYPE aspect, bool force)
{
    Frame held = frame();
    SVAspect& record = getAspectForType(aspect);
    if (!force && record.subscribed == 0)
        return;
    const bool sends = !isPolled() && aspect != SV_ASPECT_ENUMS && aspect != SV_ASPECT_ENABLED &&
                       aspect != SV_ASPECT_EXISTS && aspect != SV_ASPECT_STEP;
    if (sends)
        held.device->sendMsgToOutputQueue(buildLine(*held.device, "unsub", getExtensionForType(aspect), nullptr));
    record.setInFlight = 0;
    record.meterRequestInFlight = 0;
    record.subscribed = 0;
}

bool JunctraConsoleGuiSV::unsubscribe()
{
    Frame held = frame();
    if (!isPolled() && !isStringType()) {
        unsubscribe(SV_ASPECT_ALL, false);
        return true;
    }
    for (unsigned a = 0; a < SV_ASPECT_COUNT; ++a)
        unsubscribe(static_cast<SV_ASPECT_TYPE>(a), false);
    return true;
}

void JunctraConsoleGuiSV::resubscribe()
{
    Frame held = frame();
    if (!isPolled() && !isStringType()) {
        subscribe(SV_ASPECT_ALL, true);
        if (anyCallbacksForAspect(SV_ASPECT_ENUMS))
            subscribe(SV_ASPECT_ENUMS, true);
        return;
    }
    for (unsigned a = 0; a < SV_ASPECT_COUNT; ++a)
        if (anyCallbacksForAspect(static_cast<SV_ASPECT_TYPE>(a)))
            subscribe(static_cast<SV_ASPECT_TYPE>(a), true);
}

void JunctraConsoleGuiSV::addCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    const bool known = std::any_of(callbacks.begin(), callbacks.end(), [&](const SVCallback& c) {
        return c.aspect == aspect && c.handler == handler;
    });
    if (known)
        return;
    callbacks.push_back(SVCallback{aspect, handler});
    if (isPolled())
        subscribe(aspect, false);
    else if (aspect != SV_ASPECT_ENUMS && !isStringType())
        subscribe(SV_ASPECT_ALL, false);
    else
        subscribe(aspect, false);
}

void JunctraConsoleGuiSV::removeCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    const auto found = std::find_if(callbacks.begin(), callbacks.end(), [&](const SVCallback& c) {
        return c.aspect == aspect && c.handler == handler;
    });
    if (found != callbacks.end())
        callbacks.erase(found);
    if (!anyCallbacksForAspect(aspect))
        unsubscribe(aspect, false);
    if (callbacks.empty() && !isStringType())
        unsubscribe(SV_ASPECT_ALL, false);
}

void JunctraConsoleGuiSV::getEnums(std::vector<OV2::PyxString>& out)
{
    if (enums)
        out = *enums;
}

void JunctraConsoleGuiSV::requestValue(SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    const bool enumsAspect = aspect == SV_ASPECT_ENUMS;
    held.device->sendMsgToOutputQueue(
        buildLine(*held.device, enumsAspect ? "lc" : "get", getExtensionForType(aspect), nullptr));
}

void JunctraConsoleGuiSV::requestMeterValue(SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    SVAspect& record = getAspectForType(aspect);
    if (record.meterRequestInFlight != 0)
        return;
    const OV2::PyxString& line = buildLine(*held.device, "asyncget", getExtensionForType(aspect), nullptr);
    record.meterRequestInFlight = 1;
    held.device->sendMsgToAsyncOutputQueue(line);
}

OV2::PyxValue JunctraConsoleGuiSV::getCurrentValue(SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    return getAspectForType(aspect).value;
}

bool JunctraConsoleGuiSV::isCurrentValueValid(SV_ASPECT_TYPE aspect)
{
    Frame held = frame();
    return getAspectForType(aspect).valid != 0;
}

void JunctraConsoleGuiSV::setValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value)
{
    Frame held = frame();
    SVAspect& record = getAspectForType(aspect);
    if (record.setInFlight != 0) {
        // Only the newest value waiting for the reply is sent.
        record.hasPendingSet = 1;
        record.pendingValue = value;
        return;
    }
    const OV2::PyxString& line = buildLine(*held.device, "set", getExtensionForType(aspect), &value);
    record.hasPendingSet = 0;
    record.setInFlight = 1;
    held.device->sendMsgToOutputQueue(line);
}

void JunctraConsoleGuiSV::bumpValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value)
{
    Frame held = frame();
    held.device->sendMsgToOutputQueue(buildLine(*held.device, "bump", getExtensionForType(aspect), &value));
}

void JunctraConsoleGuiSV::getAttribute()
{
    Frame held = frame();
    held.device->sendMsgToAsyncOutputQueue(buildLine(*held.device, "get", nullptr, nullptr));
}

void JunctraConsoleGuiSV::lock()
{
    Frame held = frame();
    held.device->sendMsgToOutputQueue(buildLine(*held.device, "lock", nullptr, nullptr));
}

void JunctraConsoleGuiSV::unlock()
{
    Frame held = frame();
    held.device->sendMsgToOutputQueue(buildLine(*held.device, "unlock", nullptr, nullptr));
}

OV2::PyxDataType JunctraConsoleGuiSV::getRawDataType() { return aspects[SV_ASPECT_RAW].value.getPyxDataType(); }

void JunctraConsoleGuiSV::setRawDataType(OV2::PyxDataType type) { aspects[SV_ASPECT_RAW].value = OV2::PyxValue(type); }

void JunctraConsoleGuiSV::fireCallbacks(SV_ASPECT_TYPE filter, SV_ASPECT_TYPE reported)
{
    Frame held = frame();
    const bool everyHandler = filter == SV_ASPECT_ENABLED || filter == SV_ASPECT_EXISTS;
    // By index, re-reading the list each turn: a handler that adds or removes
    // a registration must not leave the walk on freed storage.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        const SVCallback entry = callbacks[i];
        if (everyHandler || entry.aspect == filter)
            (*entry.handler)(*this, reported);
    }
}

void JunctraConsoleGuiSV::setBit(SV_ASPECT_TYPE aspect, bool state)
{
    SVAspect& record = aspects[aspect];
    const uint8_t wanted = state ? 1 : 0;
    if (record.value.get<uint8_t>() == wanted)
        return;
    record.value.set<uint8_t>(wanted);
    fireCallbacks(aspect, aspect);
}

void JunctraConsoleGuiSV::reset(bool state)
{
    for (SV_ASPECT_TYPE a : {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED, SV_ASPECT_RAW, SV_ASPECT_ALL,
                             SV_ASPECT_ENUMS, SV_ASPECT_STEP, SV_ASPECT_ATTRIBUTE})
        aspects[a].clearFlags();
    setBit(SV_ASPECT_ENABLED, state);
    setBit(SV_ASPECT_EXISTS, state);
}

void JunctraConsoleGuiSV::enable(bool state) { setBit(SV_ASPECT_ENABLED, state); }

void JunctraConsoleGuiSV::setExists(bool state) { setBit(SV_ASPECT_EXISTS, state); }

} // namespace Junctra
