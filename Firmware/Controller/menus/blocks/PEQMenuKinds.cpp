/*
 * Supplies the PEQ parameters' names, row texts and limits from two constant tables, and passes a
 * changed value on to the mode's handler. PeqSvName, PeqLabel and PeqMax index the tables directly
 * by the kind's number or the block's number with no range check, so a caller must keep block
 * within 0 to 3. The Report functions are the typed last step of a change: each makes one handler
 * call and returns its answer.
 */
#include "menus/blocks/PEQMenuKinds.h"

#include <cstdio>

#include "modes/IModeEventHandler.h"

// Bands 6 to 8 all start at the top of the usual range.
const PeqKindData kPeqKinds[kPeqKindCount] = {
    {"ParametricEQ", "", "%d", 1.0f, 0.0f, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1}},
    {"Flatten", "FLATTEN", "%d", 1.0f, 0.0f, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Band_%d_Type", "BAND%d TYPE", "%d", 2.0f, 0.0f, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Band_%d_Frequency",
     "BAND%d FREQUENCY",
     "%0.0f Hz",
     20000.0f,
     20.0f,
     1.0f,
     {80, 200, 500, 2000, 5000, 15000, 15000, 15000}},
    {"Band_%d_Gain", "BAND%d GAIN", "%0.1f dB", 20.0f, -20.0f, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Band_%d_Q", "BAND%d Q", "%0.1f dB", 35.0f, 0.1f, 0.1f, {1, 1, 1, 1, 1, 1, 1, 1}},
    {"Band_%d_Slope", "BAND%d SLOPE", "%d", 12.0f, 3.0f, 1.0f, {3, 3, 3, 3, 3, 3, 3, 3}},
};

// A row's position is the block number used by PEQ_MENU_BLOCKS, so moving a row would give a block
// another one's texts and model object. A last column of 1 allows flatten choices 0 and 1, and 2
// allows 0 to 2.
const PeqBlockData kPeqBlocks[kPeqBlockCount] = {
    {"Low", "Low Outputs PEQ", "LOW", "LOW OUTPUT PEQ MENU", "PARAMETRIC EQ", 1.0f},
    {"Mid", "Mid Outputs PEQ", "MID", "MID OUTPUT PEQ MENU", "PARAMETRIC EQ", 1.0f},
    {"High", "High Outputs PEQ", "HIGH", "HIGH OUTPUT PEQ MENU", "PARAMETRIC EQ", 1.0f},
    {"Pre", "RoomEQ", "Tunora", "Tunora MENU", "Tunora", 2.0f},
};

namespace {

// The pattern must hold exactly one %d, as the band rows of kPeqKinds do: "Band_%d_Gain" with band
// 3 gives "Band_3_Gain".
std::string WithBand(const char* pattern, unsigned int band)
{
    // The longest result for bands 1 to 8, "Band_8_Frequency", takes 17 bytes with its terminator;
    // a longer text would be cut, not overrun.
    char text[32] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, pattern, static_cast<int>(band));
#pragma GCC diagnostic pop
    return text;
}

// The two block-wide kinds have no %d in their texts, so these are returned as they stand and band
// is ignored.
bool IsBandKind(PeqKind k) { return k != PeqKind::Enable && k != PeqKind::Flatten; }

} // namespace

std::string PeqSvName(PeqKind k, unsigned int band)
{
    // The enumerator's number is the row in kPeqKinds, so both must keep the same order.
    const PeqKindData& kind = kPeqKinds[static_cast<unsigned int>(k)];
    return IsBandKind(k) ? WithBand(kind.svPattern, band) : std::string(kind.svPattern);
}

std::string PeqLabel(unsigned int block, PeqKind k, unsigned int band)
{
    // The kind table's text for enable is empty because this row's wording depends on the block.
    if (k == PeqKind::Enable)
        return kPeqBlocks[block].enableLabel;
    const PeqKindData& kind = kPeqKinds[static_cast<unsigned int>(k)];
    return IsBandKind(k) ? WithBand(kind.labelPattern, band) : std::string(kind.labelPattern);
}

float PeqMax(unsigned int block, PeqKind k)
{
    // Flatten's own maximum in kPeqKinds is passed over here: block 3 gets 2 and block 0 gets 1.
    return k == PeqKind::Flatten ? kPeqBlocks[block].flattenMax : kPeqKinds[static_cast<unsigned int>(k)].max;
}

bool PeqKindTraits<PeqKind::Enable>::Report(IModeEventHandler& mode, unsigned int block, unsigned int, int v)
{
    // Every non-zero number, a negative one included, counts as on.
    return mode.OnPeqEnableChange(block, v != 0);
}

bool PeqKindTraits<PeqKind::Flatten>::Report(IModeEventHandler& mode, unsigned int block, unsigned int, unsigned int v)
{
    return mode.OnPeqFlattenChange(block, v);
}

bool PeqKindTraits<PeqKind::Type>::Report(IModeEventHandler& mode, unsigned int block, unsigned int band,
                                          unsigned int v)
{
    return mode.OnPeqTypeChange(block, band, v);
}

bool PeqKindTraits<PeqKind::Freq>::Report(IModeEventHandler& mode, unsigned int block, unsigned int band, float v)
{
    return mode.OnPeqFrequencyChange(block, band, v);
}

bool PeqKindTraits<PeqKind::Gain>::Report(IModeEventHandler& mode, unsigned int block, unsigned int band, float v)
{
    return mode.OnPeqGainChange(block, band, v);
}

bool PeqKindTraits<PeqKind::Q>::Report(IModeEventHandler& mode, unsigned int block, unsigned int band, float v)
{
    return mode.OnPeqQChange(block, band, v);
}

// A negative slope from the model reaches the mode as the unsigned number
// of the same bits, as the handler's type asks.
bool PeqKindTraits<PeqKind::Slope>::Report(IModeEventHandler& mode, unsigned int block, unsigned int band, int v)
{
    return mode.OnPeqSlopeChange(block, band, static_cast<unsigned int>(v));
}
