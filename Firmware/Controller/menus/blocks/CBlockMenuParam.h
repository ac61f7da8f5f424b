#ifndef CONTROLLER_MENUS_BLOCKS_CBLOCKMENUPARAM_H
#define CONTROLLER_MENUS_BLOCKS_CBLOCKMENUPARAM_H

#include <string>
#include <type_traits>

#include "menus/blocks/BlockMenuFormat.h"
#include "menus/framework/CMenuParam.h"

// The record of one block-menu value: its value, default, limits, step,
// label and format, with the clamping and stepping every menu shares. Menu
// is a tag that gives each block menu a record family of its own
// (CRTAMenuParam<T>, CGEQMenuParam<T>, ...: BlockMenuFamilies.h). A record
// whose value lives in the model is a class over BoundMenuParam; the others
// keep their value here. Callers hold the state mutex.
template <class T, class Menu>
class CBlockMenuParam : public CMenuParam<T> {
public:
    using ValueType = T;

    // A bool record only ever switches: a positive step turns it on, any
    // other step turns it off.
    void BumpValue(T delta, Junctra::SV_ASPECT_TYPE aspect) override
    {
        if constexpr (std::is_same_v<T, bool>)
            this->SetValue(delta, Junctra::SV_ASPECT_UNITS);
        else
            CMenuParam<T>::BumpValue(delta, aspect);
    }
    std::string Display(T v) override { return BlockMenuFormat::print(this->format, v); }
    using CMenuParam<T>::Display;
};

#endif
