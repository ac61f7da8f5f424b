// The reply processing of the console device: received lines update the
// device's GuiSVs and reach their callbacks.
#include <cstdlib>

#include "net/ConsoleTokeniser.h"
#include "net/ControllerManager.h"
#include "net/JunctraConsoleDevice.h"
#include "net/JunctraConsoleGuiSV.h"
#include "net/SaturatingValue.h"

namespace Junctra {

namespace {

const OV2::PyxString kSetr("setr");
const OV2::PyxString kSet("set");
const OV2::PyxString kGet("get");
const OV2::PyxString kSubr("subr");
const OV2::PyxString kUnsub("unsub");
const OV2::PyxString kBumpr("bumpr");
const OV2::PyxString kLc("lc");
const OV2::PyxString kEndlc("endlc");

bool endsWith(const OV2::PyxString& text, const char* suffix)
{
    const std::size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

SV_ASPECT_TYPE replyAspect(const NetPath& parsed, const OV2::PyxString& pathText)
{
    OV2::PyxString name;
    parsed.getSV(name);
    if (name.empty())
        return SV_ASPECT_ATTRIBUTE;
    if (endsWith(pathText, "\\$"))
        return SV_ASPECT_TEXT;
    if (endsWith(pathText, "\\f"))
        return SV_ASPECT_UNITS;
    if (endsWith(pathText, "\\%"))
        return SV_ASPECT_NORMALISED;
    if (endsWith(pathText, "\\r"))
        return SV_ASPECT_RAW;
    if (endsWith(pathText, "\\*"))
        return SV_ASPECT_ALL;
    if (endsWith(pathText, "\\Enabled"))
        return SV_ASPECT_ENABLED;
    if (endsWith(pathText, "\\step"))
        return SV_ASPECT_STEP;
    return SV_ASPECT_TEXT;
}

OV2::PyxValue floatOf(const OV2::PyxString& text) { return OV2::PyxValue(std::atof(text.c_str())); }

OV2::PyxValue rawOf(const OV2::PyxValue& current, const OV2::PyxString& text)
{
    return reportedValue(current.getPyxDataType(), text);
}

// Stores a received value in its record; true when it differs from the last,
// or when it is the first since the record was cleared: a first value that
// happens to equal the start value is news all the same.
bool store(JunctraConsoleGuiSV::SVAspect& record, const OV2::PyxValue& value)
{
    const bool changed = record.valid == 0 || !(value == record.value);
    record.value = value;
    record.valid = 1;
    return changed;
}

void setFlagValue(JunctraConsoleGuiSV& sv, SV_ASPECT_TYPE aspect, uint8_t wanted)
{
    JunctraConsoleGuiSV::SVAspect& record = sv.getAspectForType(aspect);
    if (record.value.get<uint8_t>() == wanted)
        return;
    record.value.set<uint8_t>(wanted);
    sv.fireCallbacks(aspect, aspect);
}

} // namespace

void JunctraConsoleDevice::process()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(inputMutex);
            if (inputQueue.empty())
                break;
            currentLine = std::move(inputQueue.front());
            inputQueue.pop_front();
        }
        std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
        try {
            processLine();
        } catch (const std::exception& error) {
            // The line is lost, the connection and the next lines are not.
            traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
        }
    }
    if (!disconnectPending)
        return;
    std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
    disconnectPending = 0;
    std::vector<std::shared_ptr<JunctraConsoleGuiSV>> live;
    for (const auto& entry : guisvs)
        if (auto sv = entry.second.lock())
            live.push_back(sv);
    for (const auto& sv : live) {
        // The step record is cleared too: its reply will never come.
        for (SV_ASPECT_TYPE a : {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED, SV_ASPECT_RAW, SV_ASPECT_ALL,
                                 SV_ASPECT_ENUMS, SV_ASPECT_STEP, SV_ASPECT_ATTRIBUTE})
            sv->getAspectForType(a).clearFlags();
        try {
            setFlagValue(*sv, SV_ASPECT_ENABLED, 0);
            setFlagValue(*sv, SV_ASPECT_EXISTS, 0);
        } catch (const std::exception& error) {
            // A handler failed: the others still hear of the loss.
            traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
        }
    }
    {
        std::lock_guard<std::mutex> queueGuard(outputMutex);
        outputQueue.clear();
        queuedBytes = 0;
    }
    enumListTarget.reset();
    resubscribeAll();
    std::lock_guard<std::mutex> cycleGuard(cycleMutex);
    disconnectHandled = 1;
    cycleCondition.notify_all();
}

void JunctraConsoleDevice::processLine()
{
    tokens.clear();
    consoleTokenise(currentLine, tokens);
    const OV2::PyxString* word = nullptr;
    if (tokens.size() >= 2) {
        for (const OV2::PyxString* candidate : {&kSetr, &kSet, &kGet, &kSubr, &kUnsub, &kBumpr}) {
            if (tokens[0] == *candidate) {
                word = candidate;
                break;
            }
        }
    }
    if (enumListTarget) {
        if (tokens.size() == 1 && tokens[0] == kEndlc) {
            std::shared_ptr<JunctraConsoleGuiSV> target = std::move(enumListTarget);
            enumListTarget.reset();
            target->fireCallbacks(SV_ASPECT_ENUMS, SV_ASPECT_ENUMS);
        } else {
            OV2::PyxString entry = currentLine;
            while (!entry.empty() && (entry.back() == '\r' || entry.back() == '\n'))
                entry.pop_back();
            const std::size_t first = entry.find_first_not_of(" \t\n\v\f\r");
            entry.erase(0, first == OV2::PyxString::npos ? entry.size() : first);
            enumListTarget->enumList()->push_back(entry);
        }
    }
    if (word != nullptr)
        processValueLine(tokens[0]);
    else if (tokens.size() >= 2 && tokens[0] == kLc)
        startEnumList();
}

std::shared_ptr<JunctraConsoleGuiSV> JunctraConsoleDevice::findReplyTarget()
{
    tokens[1].getString(replyPath);
    replyNetPath.parse(replyPath, NetPath::NP_CONSOLE, false);
    replyNetPath.clearNode();
    const auto found = guisvs.find(replyNetPath);
    if (found == guisvs.end())
        return nullptr;
    std::shared_ptr<JunctraConsoleGuiSV> sv = found->second.lock();
    if (!sv)
        guisvs.erase(found);
    return sv;
}

void JunctraConsoleDevice::startEnumList()
{
    std::shared_ptr<JunctraConsoleGuiSV> sv = findReplyTarget();
    if (!sv)
        return;
    enumListTarget = sv;
    auto& list = sv->enumList();
    if (!list)
        list = std::make_unique<std::vector<OV2::PyxString>>();
    else
        list->clear();
}

void JunctraConsoleDevice::processValueLine(const OV2::ConsoleString& word)
{
    const bool hasValue = tokens.size() >= 3;
    if (hasValue)
        tokens[2].getString(replyValue);
    std::shared_ptr<JunctraConsoleGuiSV> gsv = findReplyTarget();
    if (!gsv)
        return;
    const SV_ASPECT_TYPE aspect = replyAspect(replyNetPath, replyPath);
    JunctraConsoleGuiSV::SVAspect& record = gsv->getAspectForType(aspect);

    if (word == kSetr) {
        record.setInFlight = 0;
    } else if (word == kGet || word == kSubr) {
        setFlagValue(*gsv, SV_ASPECT_EXISTS, 1);
        setFlagValue(*gsv, SV_ASPECT_ENABLED, 1);
        if (gsv->isPolled())
            record.meterRequestInFlight = 0;
    } else if (word == kUnsub) {
        setFlagValue(*gsv, SV_ASPECT_ENABLED, 0);
        setFlagValue(*gsv, SV_ASPECT_EXISTS, 0);
        record.setInFlight = 0;
        record.subscribed = 0;
        record.meterRequestInFlight = 0;
        return;
    }
    if (!hasValue)
        return;

    OV2::PyxValue value;
    switch (aspect) {
    case SV_ASPECT_TEXT:
    case SV_ASPECT_ATTRIBUTE: value = OV2::PyxValue(replyValue); break;
    case SV_ASPECT_UNITS:
    case SV_ASPECT_NORMALISED: value = floatOf(replyValue); break;
    case SV_ASPECT_RAW: value = rawOf(gsv->getAspectForType(SV_ASPECT_RAW).value, replyValue); break;
    case SV_ASPECT_ENABLED: value = OV2::PyxValue(uint8_t(replyValue == "true" ? 1 : 0)); break;
    case SV_ASPECT_ALL: {
        bool changed[4] = {false, false, false, false};
        bool received[4] = {true, false, false, false};
        changed[0] = store(gsv->getAspectForType(SV_ASPECT_TEXT), OV2::PyxValue(replyValue));
        OV2::PyxString field;
        if (tokens.size() >= 4) {
            tokens[3].getString(field);
            received[1] = true;
            changed[1] = store(gsv->getAspectForType(SV_ASPECT_UNITS), floatOf(field));
        }
        if (tokens.size() >= 5) {
            tokens[4].getString(field);
            received[2] = true;
            changed[2] = store(gsv->getAspectForType(SV_ASPECT_NORMALISED), floatOf(field));
        }
        if (tokens.size() >= 6) {
            tokens[5].getString(field);
            JunctraConsoleGuiSV::SVAspect& raw = gsv->getAspectForType(SV_ASPECT_RAW);
            received[3] = true;
            changed[3] = store(raw, rawOf(raw.value, field));
        }
        for (unsigned k = 0; k < 4; ++k) {
            if ((received[k] && changed[k]) || gsv->reportsAlways())
                gsv->fireCallbacks(static_cast<SV_ASPECT_TYPE>(k), static_cast<SV_ASPECT_TYPE>(k));
        }
        value = gsv->getAspectForType(SV_ASPECT_RAW).value;
        break;
    }
    default: break;
    }

    const bool changed = store(record, value);
    if (word == kSetr && record.hasPendingSet != 0) {
        const OV2::PyxValue held = record.pendingValue;
        gsv->setValue(aspect, held);
    }
    if (word == kGet && gsv->isPolled() && record.subscribed != 0)
        gsv->requestMeterValue(aspect);
    if (changed || gsv->reportsAlways())
        gsv->fireCallbacks(aspect, aspect);
}

} // namespace Junctra
