#ifndef CONTROLLER_MENUS_CSVPARAMBASE_H
#define CONTROLLER_MENUS_CSVPARAMBASE_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/GuiSV.h"
#include "net/GuiSVCallback.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

// The aspect argument of set and bump that stands for the proxy's own.
constexpr Junctra::SV_ASPECT_TYPE SV_ASPECT_OWN = static_cast<Junctra::SV_ASPECT_TYPE>(10);

// The controller's proxy of one model state variable, bound by the names of
// its virtual device, processing object and state variable. It keeps the
// value current through the console client's GuiSV, reports each change to
// its callback, and sets and bumps the value without waiting (nothing
// changes locally until the model's change line comes back). Callers hold
// the state mutex, as the console client does while it delivers changes.
template <class T>
class CSVParamBase {
public:
    explicit CSVParamBase(Junctra::SV_ASPECT_TYPE ownAspect) : aspect(ownAspect) {}
    CSVParamBase(CSVParamBase const&) = delete;
    CSVParamBase& operator=(CSVParamBase const&) = delete;
    virtual ~CSVParamBase() = default;

    // Binds or rebinds: drops the old subscriptions first, then subscribes
    // the list (unless a meter) and the proxy's aspect.
    virtual void create(std::string const& vd, std::string const& object, std::string const& sv, bool meter,
                        std::function<bool(T)> changeCallback, Junctra::SV_ASPECT_TYPE ownAspect);
    virtual void callback(Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE changed) = 0;
    virtual T GetValue(bool wait) = 0;
    // The GuiSV's copy of the aspect; an empty value while unbound. With
    // wait, waits (bounded by a host setting) for a valid value first, but
    // never while the caller holds the state mutex.
    virtual OV2::PyxValue GetValue(Junctra::SV_ASPECT_TYPE which, bool wait);

    void SetValue(OV2::PyxValue const& value, Junctra::SV_ASPECT_TYPE which);
    void BumpValue(OV2::PyxValue const& step, Junctra::SV_ASPECT_TYPE which);
    // Entry i of the list; "Empty" when unbound or past its end.
    OV2::PyxString GetEnum(unsigned int i) const;
    // How many entries the list holds (0 while unbound or not yet received).
    std::size_t EnumCount() const { return enums.size(); }
    // Display form of a value text: unchanged when it holds a unit word,
    // else upper case.
    static OV2::PyxString Uppercase(OV2::PyxString text);

    // Bound, and the model's value at the proxy's own aspect has come.
    bool HasValue() const
    {
        Junctra::GuiSV* sv = registration.getSV();
        return sv != nullptr && sv->isCurrentValueValid(aspect);
    }
    Junctra::SV_ASPECT_TYPE Aspect() const { return aspect; }
    bool IsMeter() const { return meter; }

    Junctra::GuiSVCallback registration;

protected:
    Junctra::SV_ASPECT_TYPE Resolve(Junctra::SV_ASPECT_TYPE which) const
    {
        return which == SV_ASPECT_OWN ? aspect : which;
    }
    void TakeEnums(Junctra::GuiSV& sv) { sv.getEnums(enums); }

    Junctra::SV_ASPECT_TYPE aspect;
    std::function<bool(T)> change;
    std::vector<OV2::PyxString> enums;
    std::string vdName;
    std::string objectName;
    std::string svName;
    bool meter = false;
};

#endif
