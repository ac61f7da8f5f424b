#ifndef CONTROLLER_MENUS_BLOCKS_PEQMENUKINDS_H
#define CONTROLLER_MENUS_BLOCKS_PEQMENUKINDS_H

#include <string>

class IModeEventHandler;

// The seven kinds of PEQ parameter, in the order of a band's rows (enable
// and flatten first, once per block), with what differs between them: how
// the value travels and reaches the mode (PeqKindTraits) and the model name,
// row text and start values of each (kPeqKinds).
enum class PeqKind : unsigned int { Enable, Flatten, Type, Freq, Gain, Q, Slope };
constexpr unsigned int kPeqKindCount = 7;
constexpr unsigned int kPeqBlockCount = 4;
constexpr unsigned int kPeqBandCount = 8;
// enable, flatten and five per band.
constexpr unsigned int kPeqParamsPerBlock = 2 + 5 * kPeqBandCount;

struct PeqKindData {
    // The state variable's name and the row text; a band kind's hold %d for
    // the band number.
    const char* svPattern;
    const char* labelPattern;
    const char* format;
    float max;
    float min;
    float step;
    // Start value and default, by band (the block-wide kinds use entry 0).
    float defaults[kPeqBandCount];
};

extern const PeqKindData kPeqKinds[kPeqKindCount];

struct PeqBlockData {
    const char* prefix;
    // The block's processing object in the model's "Preset".
    const char* object;
    // The page's title and the block list's entry.
    const char* title;
    const char* itemText;
    // Where a block differs from the kind table: the enable row's text and
    // how many flatten choices it has (the room EQ has a third).
    const char* enableLabel;
    float flattenMax;
};

// By the block's number (PEQ_BANDS): Low, Mid, High, Pre.
extern const PeqBlockData kPeqBlocks[kPeqBlockCount];

// The model's name of kind k of band (1 to 8; ignored by the block-wide
// kinds) and its row text in block (0 to 3).
std::string PeqSvName(PeqKind k, unsigned int band);
std::string PeqLabel(unsigned int block, PeqKind k, unsigned int band);
// The upper limit of kind k in block.
float PeqMax(unsigned int block, PeqKind k);

// The list position of a kind and band: 0 enable, 1 flatten, and
// 2 + 5 (band - 1) + (type 0, freq 1, gain 2, Q 3, slope 4).
constexpr unsigned int PeqListIndex(PeqKind k, unsigned int band)
{
    return k == PeqKind::Enable    ? 0
           : k == PeqKind::Flatten ? 1
                                   : 2 + 5 * (band - 1) + (static_cast<unsigned int>(k) - 2);
}
// The kind at a list position (0 to 41) and its band (0 for enable and flatten).
constexpr PeqKind PeqKindAt(unsigned int index)
{
    return index == 0 ? PeqKind::Enable : index == 1 ? PeqKind::Flatten : static_cast<PeqKind>(2 + (index - 2) % 5);
}
constexpr unsigned int PeqBandAt(unsigned int index) { return index < 2 ? 0 : (index + 3) / 5; }

// How each kind's value travels: the proxy's type, the kind of number sent
// (int as a Long, float as a Float32), and the mode's change handler it
// reaches with the block's number and, for a band, the band - 1.
template <PeqKind K>
struct PeqKindTraits;

template <>

struct PeqKindTraits<PeqKind::Enable> {
    using Proxy = int;
    using Sent = int;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Flatten> {
    using Proxy = unsigned int;
    using Sent = int;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Type> {
    using Proxy = unsigned int;
    using Sent = int;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Freq> {
    using Proxy = float;
    using Sent = float;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Gain> {
    using Proxy = float;
    using Sent = float;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Q> {
    using Proxy = float;
    using Sent = float;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};
template <>
struct PeqKindTraits<PeqKind::Slope> {
    using Proxy = int;
    using Sent = int;
    static bool Report(IModeEventHandler& mode, unsigned int block, unsigned int band, Proxy v);
};

#endif
