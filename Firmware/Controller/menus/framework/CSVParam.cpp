#include "menus/framework/CSVParam.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "mailbox/IModelDriver.h"
#include "modes/StateMutex.h"
#include "net/NetPath.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"

using Junctra::GuiSV;
using Junctra::SV_ASPECT_TYPE;

namespace {

// A model number as an integer type: NaN gives 0, out of range the nearest
// limit, a fraction is cut toward zero.
template <class I>
I saturated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

} // namespace

template <class T>
void CSVParamBase<T>::create(std::string const& vd, std::string const& object, std::string const& sv, bool isMeter,
                             std::function<bool(T)> changeCallback, SV_ASPECT_TYPE ownAspect)
{
    vdName = vd;
    objectName = object;
    svName = sv;
    aspect = ownAspect;
    meter = isMeter;
    change = std::move(changeCallback);

    Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
    path.setVD(vd);
    if (!object.empty())
        path.addObject(object);
    path.setSV(sv);

    registration.destroy();
    const std::shared_ptr<IModelDriver> driver = getModelDriver();
    if (!driver)
        return; // no model yet: the proxy stays unbound
    std::shared_ptr<GuiSV> handle = driver->getSV(path, meter, Junctra::NO_PYX_DATA_TYPE);
    if (!handle)
        return; // the driver has no handle for it: unbound as well
    registration.create(std::move(handle), [this](GuiSV& changed, SV_ASPECT_TYPE which) { callback(changed, which); });
    if (!meter)
        registration.subscribe(Junctra::SV_ASPECT_ENUMS);
    registration.subscribe(aspect);
}

template <class T>
OV2::PyxValue CSVParamBase<T>::GetValue(SV_ASPECT_TYPE which, bool wait)
{
    GuiSV* sv = registration.getSV();
    if (!sv)
        return OV2::PyxValue();
    // A read never throws into a draw: a proxy whose model link has gone
    // (its console device destroyed) reads as an unbound one.
    try {
        // Under the state mutex the value could never arrive: read at once.
        if (wait && !stateMutexHeldHere()) {
            const auto limit =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(Platform::svWaitTimeoutMs());
            while (!sv->isCurrentValueValid(which) && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return sv->getCurrentValue(which);
    } catch (const std::bad_weak_ptr&) {
        return OV2::PyxValue();
    }
}

template <class T>
void CSVParamBase<T>::SetValue(OV2::PyxValue const& value, SV_ASPECT_TYPE which)
{
    if (GuiSV* sv = registration.getSV())
        sv->setValue(Resolve(which), value);
}

template <class T>
void CSVParamBase<T>::BumpValue(OV2::PyxValue const& step, SV_ASPECT_TYPE which)
{
    if (GuiSV* sv = registration.getSV())
        sv->bumpValue(Resolve(which), step);
}

template <class T>
OV2::PyxString CSVParamBase<T>::GetEnum(unsigned int i) const
{
    if (!registration.getSV() || i >= enums.size())
        return OV2::PyxString("Empty");
    return enums[i];
}

template <class T>
OV2::PyxString CSVParamBase<T>::Uppercase(OV2::PyxString text)
{
    // Texts with a unit keep the model's case; the search is case-sensitive.
    for (const char* unit : {"Hz", "dB", "dBu", "Vrms", "vell", "ms", "ft"})
        if (text.find(unit) != std::string::npos)
            return text;
    text.toUpper();
    return text;
}

template <class T>
void CSVParam<T>::create(std::string const& vd, std::string const& object, std::string const& sv, bool isMeter,
                         std::function<bool(T)> changeCallback, SV_ASPECT_TYPE ownAspect)
{
    CSVParamBase<T>::create(vd, object, sv, isMeter, std::move(changeCallback), ownAspect);
    if (!isMeter && this->registration.getSV())
        this->registration.subscribe(Junctra::SV_ASPECT_TEXT);
}

template <class T>
T CSVParam<T>::Convert(OV2::PyxValue const& value)
{
    const double number = value.toDouble();
    if constexpr (std::is_same_v<T, bool>)
        return number != 0.0 && !std::isnan(number);
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(number);
    else
        return saturated<T>(number);
}

template <class T>
void CSVParam<T>::callback(GuiSV& sv, SV_ASPECT_TYPE changed)
{
    if (changed == Junctra::SV_ASPECT_ENUMS)
        this->TakeEnums(sv);
    else if (changed != Junctra::SV_ASPECT_UNITS)
        return;
    // A list that arrives before the number must not pass for a value of 0:
    // a mute LED would go dark until the model's first report.
    if (sv.isCurrentValueValid(Junctra::SV_ASPECT_UNITS))
        this->change(Convert(sv.getCurrentValue(Junctra::SV_ASPECT_UNITS)));
}

template <class T>
T CSVParam<T>::GetValue(bool wait)
{
    return Convert(CSVParamBase<T>::GetValue(this->aspect, wait));
}

void CSVParam<OV2::PyxString>::callback(GuiSV& sv, SV_ASPECT_TYPE changed)
{
    if (changed == Junctra::SV_ASPECT_ENUMS)
        TakeEnums(sv);
    else if (changed != Junctra::SV_ASPECT_TEXT)
        return;
    if (sv.isCurrentValueValid(Junctra::SV_ASPECT_TEXT))
        change(sv.getCurrentValue(Junctra::SV_ASPECT_TEXT).toString());
}

OV2::PyxString CSVParam<OV2::PyxString>::GetValue(bool wait)
{
    return CSVParamBase<OV2::PyxString>::GetValue(aspect, wait).toString();
}

template class CSVParamBase<OV2::PyxString>;
template class CSVParamBase<unsigned int>;
template class CSVParamBase<int>;
template class CSVParamBase<float>;
template class CSVParamBase<bool>;
template class CSVParam<unsigned int>;
template class CSVParam<int>;
template class CSVParam<float>;
template class CSVParam<bool>;
