#ifndef CONTROLLER_MENUS_BLOCKS_CBLOCKMENUPARAMARRAY_H
#define CONTROLLER_MENUS_BLOCKS_CBLOCKMENUPARAMARRAY_H

#include <string>

#include "menus/blocks/BlockMenuFormat.h"
#include "menus/framework/CMenuParamArray.h"

// N block-menu values with shared limits, step and format and a label each
// (the 31 bands of a graphic EQ side, the 12 filters of the feedback
// suppressor). An index of N or more sets and bumps nothing and reads 0
// and "".
template <class T, unsigned N, class Menu>
class CBlockMenuParamArray : public CMenuParamArray<T, N> {
public:
    using ValueType = T;
    static constexpr unsigned Size = N;

    std::string Display(unsigned int i, T v) override
    {
        return i < N ? BlockMenuFormat::print(this->format, v) : std::string();
    }
    using CMenuParamArray<T, N>::Display;
};

#endif
