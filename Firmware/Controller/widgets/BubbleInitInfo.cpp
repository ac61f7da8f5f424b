/*
 * Holds the layout table of the processing diagram and the lists that pick records from it for
 * each configuration. The records are laid out in columns from the inputs on the left to the
 * outputs on the right, in three rows that start at y 0, 14 and 28. A link points to the block on
 * the left that a record is joined to. The lists hold pointers to the shared records, so a change
 * made through one list shows in every list with that record.
 */
#include "widgets/BubbleInitInfo.h"

#include <iterator>

namespace ProcessingConfigLayout {

namespace {

// Turns a plain number into the enum without a check; the table passes only 1, 2 and 3.
ProcessingObjectBubble::Channels Ch(int n) { return static_cast<ProcessingObjectBubble::Channels>(n); }

} // namespace

// Positions relative to the diagram's top-left; the outputs' and the RTA's
// widths are measured by every Init. A label longer than its block holds
// ("TUNORA" and "FENRIX", one letter a row) is clipped by the block's window.
BubbleInitInfo LeftInput{nullptr, nullptr, Ch(1), false, true, "L", window::JUSTIFY_VERTICAL, 1, 0, 5, 11, 0, 0};
BubbleInitInfo RightInput{nullptr, nullptr, Ch(1), false, true, "R", window::JUSTIFY_VERTICAL, 1, 14, 5, 11, 0, 0};
// The two dummies sit exactly where RightInput does but are invisible and unlabelled. They take
// its place in the mono input list, and only the V one is linked to LeftInput.
BubbleInitInfo DummyRightInputH{nullptr, nullptr, Ch(1), false, false, "", window::JUSTIFY_VERTICAL, 1, 14, 5, 11, 0, 0};
BubbleInitInfo DummyRightInputV{nullptr, &LeftInput, Ch(1), false, false, "", window::JUSTIFY_VERTICAL, 1, 14, 5, 11, 0, 0};
// Two one-channel blocks, one in each of the upper rows, for the layout in which the channels have
// separate equalisers.
BubbleInitInfo LeftGEQ{nullptr, nullptr, Ch(1), true, true, "G", window::JUSTIFY_VERTICAL, 9, 0, 8, 11, 0, 0};
BubbleInitInfo RightGEQ{nullptr, nullptr, Ch(1), true, true, "G", window::JUSTIFY_VERTICAL, 9, 14, 8, 11, 0, 0};
// A height of 25 spans both upper rows: the second starts at 14 and is 11 high, and 14 + 11 = 25.
BubbleInitInfo StereoGEQ{nullptr, nullptr, Ch(2), true, true, "GEQ", window::JUSTIFY_VERTICAL, 9, 0, 8, 25, 0, 0};
// From here to PreDelay the blocks start 10 apart and are 8 wide, which leaves a gap of 2: 19 + 8
// = 27, and the next starts at 29. Moving one means moving its neighbours too.
BubbleInitInfo PrePEQ{nullptr, nullptr, Ch(2), true, true, "TUNORA", window::JUSTIFY_VERTICAL, 19, 0, 8, 25, 0, 0};
BubbleInitInfo Fenrix{nullptr, nullptr, Ch(2), true, true, "FENRIX", window::JUSTIFY_VERTICAL, 29, 0, 8, 25, 0, 0};
BubbleInitInfo SubH{nullptr, nullptr, Ch(2), true, true, "SUB", window::JUSTIFY_VERTICAL, 39, 0, 8, 25, 0, 0};
BubbleInitInfo Comp{nullptr, nullptr, Ch(2), true, true, "CMP", window::JUSTIFY_VERTICAL, 49, 0, 8, 25, 0, 0};
BubbleInitInfo PreDelay{nullptr, nullptr, Ch(2), true, true, "DLY", window::JUSTIFY_VERTICAL, 59, 0, 8, 25, 0, 0};
// Covers all three rows, since the lowest starts at 28 and is 11 high: 28 + 11 = 39. The output
// chains in each row can therefore start from its right side.
BubbleInitInfo Xover{nullptr, nullptr, Ch(3), true, true, "XOVER", window::JUSTIFY_VERTICAL, 70, 0, 11, 39, 0, 0};
// Each output band is a chain in its own row with columns at 84, 94 and 104, linked backwards:
// delay to limiter, limiter to PEQ, PEQ to Xover.
BubbleInitInfo HighPEQ{nullptr, &Xover, Ch(2), true, true, "P", window::JUSTIFY_VERTICAL, 84, 0, 8, 11, 0, 0};
BubbleInitInfo MidPEQ{nullptr, &Xover, Ch(2), true, true, "P", window::JUSTIFY_VERTICAL, 84, 14, 8, 11, 0, 0};
// The low band has a mono and a stereo set of records at the same positions, differing in channel
// count and links. A configuration must take all its low records from one set, or blocks would
// overlap and links would lead to records outside its list.
BubbleInitInfo LowPEQMono{nullptr, &Xover, Ch(1), true, true, "P", window::JUSTIFY_VERTICAL, 84, 28, 8, 11, 0, 0};
BubbleInitInfo LowPEQStereo{nullptr, &Xover, Ch(2), true, true, "P", window::JUSTIFY_VERTICAL, 84, 28, 8, 11, 0, 0};
BubbleInitInfo HighLimit{nullptr, &HighPEQ, Ch(2), true, true, "L", window::JUSTIFY_VERTICAL, 94, 0, 8, 11, 0, 0};
BubbleInitInfo MidLimit{nullptr, &MidPEQ, Ch(2), true, true, "L", window::JUSTIFY_VERTICAL, 94, 14, 8, 11, 0, 0};
BubbleInitInfo LowLimitMono{nullptr, &LowPEQMono, Ch(1), true, true, "L", window::JUSTIFY_VERTICAL, 94, 28, 8, 11, 0, 0};
BubbleInitInfo LowLimitStereo{nullptr, &LowPEQStereo, Ch(2), true, true, "L", window::JUSTIFY_VERTICAL, 94, 28, 8, 11, 0, 0};
BubbleInitInfo HighDelay{nullptr, &HighLimit, Ch(2), true, true, "D", window::JUSTIFY_VERTICAL, 104, 0, 8, 11, 0, 0};
BubbleInitInfo MidDelay{nullptr, &MidLimit, Ch(2), true, true, "D", window::JUSTIFY_VERTICAL, 104, 14, 8, 11, 0, 0};
BubbleInitInfo LowDelayMono{nullptr, &LowLimitMono, Ch(1), true, true, "D", window::JUSTIFY_VERTICAL, 104, 28, 8, 11, 0, 0};
BubbleInitInfo LowDelayStereo{nullptr, &LowLimitStereo, Ch(2), true, true, "D", window::JUSTIFY_VERTICAL, 104, 28, 8, 11, 0, 0};
// The two labels of a pair are 6 high and stacked beside one block of 11, starting one pixel above
// it: -1 + 6 = 5 is where the second begins. The middle pair (13 and 19) and the low pair (27 and
// 33) follow the same rule. The width of 0 is a placeholder until it is measured.
BubbleInitInfo LeftHighOutput{nullptr, &HighDelay, Ch(1), false, true, "LH", window::JUSTIFY_LEFT, 117, -1, 0, 6, 0, 0};
BubbleInitInfo RightHighOutput{nullptr, &HighDelay, Ch(1), false, true, "RH", window::JUSTIFY_LEFT, 117, 5, 0, 6, 0, 0};
BubbleInitInfo LeftMidOutput{nullptr, &MidDelay, Ch(1), false, true, "LM", window::JUSTIFY_LEFT, 117, 13, 0, 6, 0, 0};
BubbleInitInfo RightMidOutput{nullptr, &MidDelay, Ch(1), false, true, "RM", window::JUSTIFY_LEFT, 117, 19, 0, 6, 0, 0};
// A single label has the row to itself, so it takes the block's full height of 11 and is centred
// instead of stacked.
BubbleInitInfo MonoLowOutput{nullptr, &LowDelayMono, Ch(1), false, true, "ML", window::JUSTIFY_CENTER_MIDDLE, 117, 28, 0, 11, 0, 0};
BubbleInitInfo LeftLowOutput{nullptr, &LowDelayStereo, Ch(1), false, true, "LL", window::JUSTIFY_LEFT, 117, 27, 0, 6, 0, 0};
BubbleInitInfo RightLowOutput{nullptr, &LowDelayStereo, Ch(1), false, true, "RL", window::JUSTIFY_LEFT, 117, 33, 0, 6, 0, 0};
// The microphone and RTA blocks use the lowest row to the left of Xover, which the other blocks
// there leave free. Neither has a link in the table.
BubbleInitInfo MicInput{nullptr, nullptr, Ch(1), false, true, "MIC", window::JUSTIFY_CENTER_MIDDLE, 1, 28, 15, 11, 0, 0};
BubbleInitInfo RTA{nullptr, nullptr, Ch(1), true, true, "RTA", window::JUSTIFY_CENTER_MIDDLE, 19, 28, 0, 11, 0, 0};

BubbleInitInfo* const MonoInputConfigInit[] = {&LeftInput, &DummyRightInputV, &DummyRightInputH};
BubbleInitInfo* const StereoInputConfigInit[] = {&LeftInput, &RightInput};
// Both equaliser lists are the same from PrePEQ onwards; they differ only in having two
// one-channel blocks or one two-channel block in front.
BubbleInitInfo* const MonoGeqConfigInit[] = {&LeftGEQ, &RightGEQ, &PrePEQ, &Fenrix, &SubH, &Comp, &PreDelay, &Xover, &MicInput, &RTA};
BubbleInitInfo* const StereoGeqConfigInit[] = {&StereoGEQ, &PrePEQ, &Fenrix, &SubH, &Comp, &PreDelay, &Xover, &MicInput, &RTA};
// The output lists run from right to left: outputs, delays, limiters, PEQs. A link therefore leads
// to a record later in the same list, except that a PEQ's leads to Xover, which comes from the
// equaliser list. Keep this order when adding a band.
BubbleInitInfo* const Config2x2Init[] = {&LeftHighOutput, &RightHighOutput, &HighDelay, &HighLimit, &HighPEQ};
BubbleInitInfo* const Config2x3Init[] = {&LeftHighOutput, &RightHighOutput, &MonoLowOutput, &HighDelay, &LowDelayMono, &HighLimit, &LowLimitMono, &HighPEQ, &LowPEQMono};
BubbleInitInfo* const Config2x4Init[] = {&LeftHighOutput, &RightHighOutput, &LeftLowOutput, &RightLowOutput, &HighDelay, &LowDelayStereo, &HighLimit, &LowLimitStereo, &HighPEQ, &LowPEQStereo};
BubbleInitInfo* const Config2x5Init[] = {&LeftHighOutput, &RightHighOutput, &LeftMidOutput, &RightMidOutput, &MonoLowOutput, &HighDelay, &MidDelay, &LowDelayMono, &HighLimit, &MidLimit, &LowLimitMono, &HighPEQ, &MidPEQ, &LowPEQMono};
BubbleInitInfo* const Config2x6Init[] = {&LeftHighOutput, &RightHighOutput, &LeftMidOutput, &RightMidOutput, &LeftLowOutput, &RightLowOutput, &HighDelay, &MidDelay, &LowDelayStereo, &HighLimit, &MidLimit, &LowLimitStereo, &HighPEQ, &MidPEQ, &LowPEQStereo};
// Exactly the records whose width starts as 0. A new record that relies on measuring belongs here
// as well.
BubbleInitInfo* const SizeInitListInit[] = {&LeftHighOutput, &RightHighOutput, &LeftMidOutput, &RightMidOutput, &MonoLowOutput, &LeftLowOutput, &RightLowOutput, &RTA};

// The vectors are filled during static initialisation, so static objects in other source files
// must not read them from their constructors.
BubbleInitList MonoInputConfig(std::begin(MonoInputConfigInit), std::end(MonoInputConfigInit));
BubbleInitList StereoInputConfig(std::begin(StereoInputConfigInit), std::end(StereoInputConfigInit));
BubbleInitList MonoGeqConfig(std::begin(MonoGeqConfigInit), std::end(MonoGeqConfigInit));
BubbleInitList StereoGeqConfig(std::begin(StereoGeqConfigInit), std::end(StereoGeqConfigInit));
BubbleInitList Config2x2(std::begin(Config2x2Init), std::end(Config2x2Init));
BubbleInitList Config2x3(std::begin(Config2x3Init), std::end(Config2x3Init));
BubbleInitList Config2x4(std::begin(Config2x4Init), std::end(Config2x4Init));
BubbleInitList Config2x5(std::begin(Config2x5Init), std::end(Config2x5Init));
BubbleInitList Config2x6(std::begin(Config2x6Init), std::end(Config2x6Init));
BubbleInitList SizeInitList(std::begin(SizeInitListInit), std::end(SizeInitListInit));
// Kept by hand: a record added above must also be added here, or a reset through this list would
// leave its old bubble and links in place.
BubbleInitList AllRecords{&LeftInput, &RightInput, &DummyRightInputH, &DummyRightInputV, &LeftGEQ, &RightGEQ, &StereoGEQ, &PrePEQ, &Fenrix, &SubH, &Comp, &PreDelay, &Xover, &HighPEQ, &MidPEQ, &LowPEQMono, &LowPEQStereo, &HighLimit, &MidLimit, &LowLimitMono, &LowLimitStereo, &HighDelay, &MidDelay, &LowDelayMono, &LowDelayStereo, &LeftHighOutput, &RightHighOutput, &LeftMidOutput, &RightMidOutput, &MonoLowOutput, &LeftLowOutput, &RightLowOutput, &MicInput, &RTA};

} // namespace ProcessingConfigLayout
