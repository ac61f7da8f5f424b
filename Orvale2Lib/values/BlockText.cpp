#include "values/BlockText.h"

#include <cstring>
#include <limits>

#include "text/PyxStringStreams.h"
#include "values/StringFormat.h"

namespace OV2 {

namespace {

// A repetition may not grow a block past what its stream form can carry; a big
// block gets a fixed ceiling instead. A larger count ends the parse like any
// malformed item, so outside text can never make us allocate without bound.
constexpr size_t kMaxBigBlockTextSize = 16u * 1024u * 1024u;

enum class ItemKind { Byte, UByte, Word, UWord, Long, ULong, Long64, ULong64, Float32, Float64 };

ItemKind itemKindForName(const std::string& name)
{
    auto startsWith = [&name](const char* prefix) { return name.compare(0, std::strlen(prefix), prefix) == 0; };
    if (startsWith("Byte"))
        return ItemKind::Byte;
    if (startsWith("UByte"))
        return ItemKind::UByte;
    if (startsWith("Word"))
        return ItemKind::Word;
    if (startsWith("UWord"))
        return ItemKind::UWord;
    if (startsWith("Long64"))
        return ItemKind::Long64;
    if (startsWith("Long"))
        return ItemKind::Long;
    if (startsWith("ULong64"))
        return ItemKind::ULong64;
    if (startsWith("ULong"))
        return ItemKind::ULong;
    if (startsWith("Float32"))
        return ItemKind::Float32;
    if (startsWith("Float64"))
        return ItemKind::Float64;
    return ItemKind::UByte;
}

void appendBigEndian(std::vector<uint8_t>& out, uint64_t bits, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// Reads a signed 32-bit number that must fit the item's width either as a
// signed or as an unsigned number (-1 is FF, 255 is FF, 300 is refused).
bool readNarrow(PyxStringIStream& in, unsigned bits, std::vector<uint8_t>& item)
{
    int32_t v = 0;
    if (!(in >> v))
        return false;
    const int64_t lo = -(int64_t(1) << (bits - 1));
    const int64_t hi = (int64_t(1) << bits) - 1;
    if (v < lo || v > hi)
        return false;
    appendBigEndian(item, static_cast<uint32_t>(v), bits / 8);
    return true;
}

// Reads one item of the given kind and returns its big-endian bytes.
bool readItem(PyxStringIStream& in, ItemKind kind, std::vector<uint8_t>& item)
{
    switch (kind) {
    case ItemKind::Byte:
    case ItemKind::UByte: return readNarrow(in, 8, item);
    case ItemKind::Word:
    case ItemKind::UWord: return readNarrow(in, 16, item);
    case ItemKind::Long: {
        int32_t v = 0;
        if (!(in >> v))
            return false;
        appendBigEndian(item, static_cast<uint32_t>(v), 4);
        return true;
    }
    case ItemKind::ULong: {
        // Extraction would wrap a negative number into an unsigned one.
        in >> std::ws;
        if (in.peek() == '-')
            return false;
        uint32_t v = 0;
        if (!(in >> v))
            return false;
        appendBigEndian(item, v, 4);
        return true;
    }
    case ItemKind::Long64: {
        int64_t v = 0;
        if (!(in >> v))
            return false;
        appendBigEndian(item, static_cast<uint64_t>(v), 8);
        return true;
    }
    case ItemKind::ULong64: {
        in >> std::ws;
        if (in.peek() == '-')
            return false;
        uint64_t v = 0;
        if (!(in >> v))
            return false;
        appendBigEndian(item, v, 8);
        return true;
    }
    case ItemKind::Float32: {
        float v = 0;
        if (!(in >> v))
            return false;
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        appendBigEndian(item, bits, 4);
        return true;
    }
    case ItemKind::Float64: {
        double v = 0;
        if (!(in >> v))
            return false;
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        appendBigEndian(item, bits, 8);
        return true;
    }
    }
    return false;
}

// Reads "[count" (the "[" already taken) and the closing "]"; false when the
// repetition is malformed.
bool readCount(PyxStringIStream& in, uint32_t& count, bool blanksBeforeClose)
{
    in >> std::ws;
    if (in.peek() == '-')
        return false;
    if (!(in >> count))
        return false;
    if (blanksBeforeClose)
        in >> std::ws;
    if (in.peek() != ']')
        return false;
    in.get();
    return true;
}

bool fitsAfterRepeat(size_t current, size_t itemSize, uint64_t count, size_t limit)
{
    if (itemSize == 0 || count == 0)
        return true;
    return count <= (limit - std::min(current, limit)) / itemSize;
}

} // namespace

PyxString toString(const PyxBlock& block, const StringFormat&)
{
    PyxString text;
    for (size_t i = 0; i < block.size(); ++i) {
        if (i != 0)
            text += ' ';
        text += std::to_string(static_cast<unsigned>(block[i]));
    }
    return text;
}

void fromString(PyxBlock& block, const PyxString& text)
{
    std::vector<uint8_t> bytes;
    PyxStringIStream in(text);
    while (in) {
        in >> std::ws;
        if (in.eof())
            break;
        ItemKind kind = ItemKind::UByte;
        if (in.peek() == '(') {
            in.get();
            std::string name;
            if (!std::getline(in, name, ')'))
                break;
            kind = itemKindForName(name);
        }
        std::vector<uint8_t> item;
        if (!readItem(in, kind, item))
            break;
        in >> std::ws;
        uint32_t count = 1;
        if (in.peek() == '[') {
            in.get();
            if (!readCount(in, count, true))
                break;
        }
        in.clear(in.rdstate() & ~std::ios::failbit);
        if (!fitsAfterRepeat(bytes.size(), item.size(), count, PyxBlock::kMaxStreamSize))
            break;
        for (uint32_t i = 0; i < count; ++i)
            bytes.insert(bytes.end(), item.begin(), item.end());
    }
    block.bytes() = std::move(bytes);
}

void fromString(PyxBigBlock& block, const PyxString& text)
{
    block.clear();
    PyxStringIStream in(text);
    while (in) {
        std::vector<uint8_t> item;
        if (!readNarrow(in, 8, item))
            return;
        uint32_t count = 1;
        if (in.peek() == '[') {
            in.get();
            if (!readCount(in, count, false))
                return;
        }
        if (!fitsAfterRepeat(block.size(), 1, count, kMaxBigBlockTextSize))
            return;
        block.bytes().insert(block.bytes().end(), count, item[0]);
        if (in.peek() == std::char_traits<char>::eof())
            return;
    }
}

PyxStringOStream& operator<<(PyxStringOStream& out, const PyxBlock& block)
{
    out << static_cast<const std::string&>(toString(block, StringFormat()));
    return out;
}

} // namespace OV2
