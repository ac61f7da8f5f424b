#ifndef TOLVANE_DSPCMDTEXT_H
#define TOLVANE_DSPCMDTEXT_H

#include <string>
#include <vector>

#include "browser/IModuleBrowser.h"
#include "strings/TolvaneString.h"

// The dspcmd console's texts: help descriptions, number forms, and the
// browser's three listings under one name.
namespace DspcmdText {

// The help paragraph of the language's word number n (1 to 32).
const std::string& Description(int n);

// A float as a string stream writes it by default: six significant digits,
// no trailing zeros, the exponent form for very small or large values.
std::string defaultFloat(float value);
// An int as plain decimal.
inline std::string integer(int value) { return std::to_string(value); }

inline Tolvane::String text(std::string const& s)
{
    return Tolvane::String(s.c_str(), static_cast<unsigned int>(s.size()));
}
inline std::string quoted(Tolvane::String const& s) { return "\"" + std::string(s.c_str()) + "\""; }

inline IModuleBrowser::RC listGroup(IModuleBrowser* b, IModuleBrowser::ModuleID const& m,
                                    std::vector<IModuleBrowser::ModuleID>* ids)
{
    return b->GetModuleAddresses(m, ids);
}
inline IModuleBrowser::RC listGroup(IModuleBrowser* b, IModuleBrowser::ModuleID const& m,
                                    std::vector<IModuleBrowser::ParamID>* ids)
{
    return b->GetParamAddresses(m, ids);
}
inline IModuleBrowser::RC listGroup(IModuleBrowser* b, IModuleBrowser::ModuleID const& m,
                                    std::vector<IModuleBrowser::MeterID>* ids)
{
    return b->GetMeterAddresses(m, ids);
}

} // namespace DspcmdText

#endif
