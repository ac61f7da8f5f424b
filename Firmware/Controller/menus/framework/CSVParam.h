#ifndef CONTROLLER_MENUS_CSVPARAM_H
#define CONTROLLER_MENUS_CSVPARAM_H

#include <mutex>

#include "menus/framework/CSVParamBase.h"
#include "modes/StateMutex.h"

// The proxy for one value type: OV2::PyxString reports the text (aspect 0);
// unsigned int, int, float and bool report the number (aspect 1) and also
// subscribe the text, so menus can show the model's own words. Numbers from
// the model saturate into T (NaN gives 0).
template <class T>
class CSVParam : public CSVParamBase<T> {
public:
    CSVParam() : CSVParamBase<T>(Junctra::SV_ASPECT_UNITS) {}
    // Unsubscribes under the state mutex while this class's callback still
    // stands, so no model change can reach a half-destroyed proxy.
    ~CSVParam() override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        this->registration.destroy();
    }
    void create(std::string const& vd, std::string const& object, std::string const& sv, bool meter,
                std::function<bool(T)> changeCallback, Junctra::SV_ASPECT_TYPE ownAspect) override;
    void callback(Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE changed) override;
    T GetValue(bool wait) override;
    OV2::PyxValue GetValue(Junctra::SV_ASPECT_TYPE which, bool wait) override
    {
        return CSVParamBase<T>::GetValue(which, wait);
    }
    // The value converted to T.
    static T Convert(OV2::PyxValue const& value);
};

template <>
class CSVParam<OV2::PyxString> : public CSVParamBase<OV2::PyxString> {
public:
    CSVParam() : CSVParamBase<OV2::PyxString>(Junctra::SV_ASPECT_TEXT) {}
    ~CSVParam() override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        registration.destroy();
    }
    void callback(Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE changed) override;
    OV2::PyxString GetValue(bool wait) override;
    OV2::PyxValue GetValue(Junctra::SV_ASPECT_TYPE which, bool wait) override
    {
        return CSVParamBase<OV2::PyxString>::GetValue(which, wait);
    }
};

extern template class CSVParamBase<OV2::PyxString>;
extern template class CSVParamBase<unsigned int>;
extern template class CSVParamBase<int>;
extern template class CSVParamBase<float>;
extern template class CSVParamBase<bool>;
extern template class CSVParam<unsigned int>;
extern template class CSVParam<int>;
extern template class CSVParam<float>;
extern template class CSVParam<bool>;

#endif
