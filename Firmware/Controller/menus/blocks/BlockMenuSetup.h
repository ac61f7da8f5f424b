#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKMENUSETUP_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKMENUSETUP_H

#include <exception>
#include <functional>
#include <iostream>
#include <string>

#include "menus/framework/CSVParam.h"

// What a block menu's initialize and its bindings share.
namespace BlockMenuSetup {

// A record's start value (also its default), limits, step and texts.
template <class Record, class T>
void Fill(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

// Binds a proxy to "Preset"/object/sv at the value aspect (a meter only to
// that aspect). A state variable the model cannot give leaves the proxy
// unbound (reading 0) and keeps the menu's other bindings going.
template <class T>
void Bind(CSVParam<T>& proxy, const char* menu, const char* object, const char* sv, bool meter,
          std::function<bool(T)> callback)
{
    try {
        proxy.create("Preset", object, sv, meter, std::move(callback), Junctra::SV_ASPECT_UNITS);
    } catch (const std::exception& error) {
        std::cerr << menu << ": Preset/" << object << "/" << sv << " cannot be bound: " << error.what() << "\n";
    }
}

} // namespace BlockMenuSetup

#endif
