#ifndef JUNCTRA_JUNCTRACONSOLEGUISV_H
#define JUNCTRA_JUNCTRACONSOLEGUISV_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "net/GuiSV.h"

namespace Junctra {

class JunctraConsoleDevice;

// A GuiSV over the model's text console: per aspect the last value, its
// validity and what is outstanding; its operations become command lines in
// its device's output queue, and the device's reply processing writes the
// answers back and calls fireCallbacks.
//
// Every aspect, the step aspect included, has a record of its own, so a
// held step reaches only the state variable it was given for.
class JunctraConsoleGuiSV : public GuiSV {
public:
    struct SVAspect {
        uint32_t setInFlight = 0;
        uint32_t meterRequestInFlight = 0;
        uint32_t hasPendingSet = 0;
        uint32_t subscribed = 0;
        uint32_t valid = 0;
        OV2::PyxValue value;
        OV2::PyxValue pendingValue;

        // The five words back to 0; the values stay.
        void clearFlags();
    };

    struct SVCallback {
        SV_ASPECT_TYPE aspect;
        GuiSVHandler* handler;
    };

    // The value an aspect holds before the model has reported one.
    static OV2::PyxValue initialValue(SV_ASPECT_TYPE aspect);

    JunctraConsoleGuiSV(std::shared_ptr<JunctraConsoleDevice> device, const NetPath& path, unsigned flags);
    ~JunctraConsoleGuiSV() override;

    void addCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect) override;
    void removeCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect) override;
    void getEnums(std::vector<OV2::PyxString>& out) override;
    void requestValue(SV_ASPECT_TYPE aspect) override;
    void requestMeterValue(SV_ASPECT_TYPE aspect) override;
    OV2::PyxValue getCurrentValue(SV_ASPECT_TYPE aspect) override;
    bool isCurrentValueValid(SV_ASPECT_TYPE aspect) override;
    void setValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value) override;
    void bumpValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value) override;
    void getAttribute() override;
    void lock() override;
    void unlock() override;
    OV2::PyxDataType getRawDataType() override;
    void setRawDataType(OV2::PyxDataType type) override;
    void subscribe(SV_ASPECT_TYPE aspect, bool force) override;
    void unsubscribe(SV_ASPECT_TYPE aspect, bool force) override;
    bool unsubscribe() override;
    void resubscribe() override;
    virtual void fireCallbacks(SV_ASPECT_TYPE filter, SV_ASPECT_TYPE reported);

    SVAspect& getAspectForType(SV_ASPECT_TYPE aspect);
    static const char* getExtensionForType(SV_ASPECT_TYPE aspect);
    bool anyCallbacksForAspect(SV_ASPECT_TYPE aspect) const;
    bool waitingForResponse() const;
    // Caller holds the client's lock.
    void reset(bool state);
    void enable(bool state);
    void setExists(bool state);

    bool isPolled() const { return (flags & GUISV_POLLED) != 0; }
    bool reportsAlways() const { return (flags & GUISV_REPORT_ALWAYS) != 0; }
    const OV2::PyxString& getPathText() const { return pathText; }
    // The enumeration texts received (null before the first list).
    std::unique_ptr<std::vector<OV2::PyxString>>& enumList() { return enums; }

private:
    using Lock = std::unique_lock<std::recursive_mutex>;
    // A strong reference to the device and its manager's lock, held for the
    // whole operation; std::bad_weak_ptr when the device is gone.
    struct Frame {
        std::shared_ptr<JunctraConsoleDevice> device;
        Lock lock;
    };
    Frame frame();
    // Builds "word "path+suffix"" [ "value"] and a line feed in the device's
    // buffer; refuses (OV2::ConsoleException) a path or value that cannot be
    // quoted, before anything changes.
    const OV2::PyxString& buildLine(JunctraConsoleDevice& device, const char* word, const char* suffix,
                                    const OV2::PyxValue* value);
    void setBit(SV_ASPECT_TYPE aspect, bool state);
    bool isStringType() { return getRawDataType() == OV2::PyxStringType; }

    std::weak_ptr<JunctraConsoleDevice> device;
    std::array<SVAspect, SV_ASPECT_COUNT> aspects;
    std::unique_ptr<std::vector<OV2::PyxString>> enums;
    OV2::PyxString pathText;
    std::vector<SVCallback> callbacks;
};

} // namespace Junctra

#endif
