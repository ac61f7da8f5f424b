#ifndef JUNCTRA_GUISV_H
#define JUNCTRA_GUISV_H

#include <functional>
#include <vector>

#include "net/NetPath.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace Junctra {

// The aspects of one remote state variable; values above 9 act as 0.
enum SV_ASPECT_TYPE {
    SV_ASPECT_TEXT = 0,
    SV_ASPECT_UNITS = 1,
    SV_ASPECT_NORMALISED = 2,
    SV_ASPECT_RAW = 3,
    SV_ASPECT_ALL = 4,
    SV_ASPECT_ENUMS = 5,
    SV_ASPECT_ENABLED = 6,
    SV_ASPECT_EXISTS = 7,
    SV_ASPECT_STEP = 8,
    SV_ASPECT_ATTRIBUTE = 9,
};
constexpr unsigned SV_ASPECT_COUNT = 10;

// Flag bits of a GuiSV.
enum GuiSVFlags : unsigned {
    GUISV_POLLED = 1,          // read by asynchronous requests, never subscribed
    GUISV_READ_ON_SUBSCRIBE = 2, // with GUISV_POLLED: one read when an aspect is subscribed
    GUISV_REPORT_ALWAYS = 4,   // callbacks for every reading, changed or not
};

// The type code that stands for "no type" in getSV.
constexpr OV2::PyxDataType NO_PYX_DATA_TYPE = static_cast<OV2::PyxDataType>(129);

class GuiSV;
using GuiSVHandler = std::function<void(GuiSV&, SV_ASPECT_TYPE)>;

// The controller's handle of one remote state variable or attribute of the
// model. Handlers are registered by address and called with the aspect that
// changed, under the client's lock.
class GuiSV {
public:
    GuiSV(const NetPath& svPath, unsigned svFlags) : path(svPath), flags(svFlags) {}
    GuiSV(const GuiSV&) = delete;
    GuiSV& operator=(const GuiSV&) = delete;
    virtual ~GuiSV() = default;

    virtual void addCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect) = 0;
    virtual void removeCallback(GuiSVHandler* handler, SV_ASPECT_TYPE aspect) = 0;
    virtual void getEnums(std::vector<OV2::PyxString>& out) = 0;
    virtual void requestValue(SV_ASPECT_TYPE aspect) = 0;
    virtual void requestMeterValue(SV_ASPECT_TYPE aspect) = 0;
    virtual OV2::PyxValue getCurrentValue(SV_ASPECT_TYPE aspect) = 0;
    virtual bool isCurrentValueValid(SV_ASPECT_TYPE aspect) = 0;
    virtual void setValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value) = 0;
    virtual void bumpValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& value) = 0;
    virtual void getAttribute() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual OV2::PyxDataType getRawDataType() = 0;
    virtual void setRawDataType(OV2::PyxDataType type) = 0;
    virtual void setFlags(unsigned newFlags) { flags = newFlags; }
    virtual void subscribe(SV_ASPECT_TYPE aspect, bool force) = 0;
    virtual void unsubscribe(SV_ASPECT_TYPE aspect, bool force) = 0;
    virtual bool unsubscribe() = 0;
    virtual void resubscribe() = 0;

    const NetPath& getPath() const { return path; }
    unsigned getFlags() const { return flags; }

protected:
    NetPath path;
    unsigned flags;
};

} // namespace Junctra

#endif
