#ifndef JUNCTRA_UNCONNECTEDGUISV_H
#define JUNCTRA_UNCONNECTEDGUISV_H

#include <array>

#include "net/GuiSV.h"

namespace Junctra {

// The handle of a state variable of a model the controller does not talk to
// (the model port 0): no value ever becomes valid, every aspect keeps the
// value a console handle starts with, callbacks are never called, and
// nothing is sent anywhere.
class UnconnectedGuiSV : public GuiSV {
public:
    UnconnectedGuiSV(const NetPath& svPath, unsigned svFlags);

    void addCallback(GuiSVHandler*, SV_ASPECT_TYPE) override {}
    void removeCallback(GuiSVHandler*, SV_ASPECT_TYPE) override {}
    void getEnums(std::vector<OV2::PyxString>&) override {}
    void requestValue(SV_ASPECT_TYPE) override {}
    void requestMeterValue(SV_ASPECT_TYPE) override {}
    OV2::PyxValue getCurrentValue(SV_ASPECT_TYPE aspect) override;
    bool isCurrentValueValid(SV_ASPECT_TYPE) override { return false; }
    void setValue(SV_ASPECT_TYPE, const OV2::PyxValue&) override {}
    void bumpValue(SV_ASPECT_TYPE, const OV2::PyxValue&) override {}
    void getAttribute() override {}
    void lock() override {}
    void unlock() override {}
    OV2::PyxDataType getRawDataType() override;
    void setRawDataType(OV2::PyxDataType type) override;
    void subscribe(SV_ASPECT_TYPE, bool) override {}
    void unsubscribe(SV_ASPECT_TYPE, bool) override {}
    bool unsubscribe() override { return true; }
    void resubscribe() override {}

private:
    std::array<OV2::PyxValue, SV_ASPECT_COUNT> values;
};

} // namespace Junctra

#endif
