#ifndef TOLVANE_IMODULEBROWSERLISTENER_H
#define TOLVANE_IMODULEBROWSERLISTENER_H

#include "brisant/Coordinate.h"
#include "browser/IModuleBrowser.h"

// Told of every accepted param change, with the value the DSP now holds and
// the context pointer the setter gave.
class IModuleBrowserListener {
public:
    virtual ~IModuleBrowserListener() = default;
    virtual void OnParamChanged(IModuleBrowser* browser, IModuleBrowser::ParamID param, Coordinate element, float value,
                                void const* context) = 0;
    virtual void OnModuleChanged(IModuleBrowser* browser, IModuleBrowser::ModuleID module,
                                 IModuleBrowser::ParamID param, Coordinate element, float value,
                                 void const* context) = 0;
};

#endif
