#include "values/PyxBlock.h"

#include <cstring>

namespace OV2 {

PyxBlock PyxBlock::fromData(const uint8_t* data, uint16_t count)
{
    PyxBlock block;
    block.append(data, count);
    return block;
}

PyxBlock PyxBlock::fromString(const PyxString& text)
{
    PyxBlock block;
    block.append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return block;
}

PyxBlock PyxBlock::fromString(const char* text)
{
    PyxBlock block;
    block.append(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    return block;
}

PyxBigBlock PyxBigBlock::fromData(const uint8_t* data, uint32_t count)
{
    PyxBigBlock block;
    block.append(data, count);
    return block;
}

} // namespace OV2
