#ifndef CONTROLLER_BUBBLEINITINFO_H
#define CONTROLLER_BUBBLEINITINFO_H

#include <string>
#include <vector>

#include "widgets/ProcessingObjectBubble.h"

// One possible block of the processing diagram: where it sits relative to
// the diagram's top-left, what it shows and which block it feeds. The
// records are process-wide and rewritten by every diagram's Init (links,
// measured widths, rows, the bubble made last), so only one diagram exists
// at a time, built under the state mutex.
struct BubbleInitInfo {
    ProcessingObjectBubble* bubble;
    BubbleInitInfo* link;
    ProcessingObjectBubble::Channels channels;
    bool bordered;
    bool visible;
    std::string label;
    window::eJustification justification;
    int x;
    int y;
    int width;
    int height;
    int row0y;
    int row1y;
};

using BubbleInitList = std::vector<BubbleInitInfo*>;

// The diagram's layout: every record, and the lists that make up each
// input, graphic-EQ and output configuration in creation and connection
// order.
namespace ProcessingConfigLayout {

extern BubbleInitInfo LeftInput, RightInput, DummyRightInputH, DummyRightInputV;
extern BubbleInitInfo LeftGEQ, RightGEQ, StereoGEQ;
extern BubbleInitInfo PrePEQ, Fenrix, SubH, Comp, PreDelay, Xover;
extern BubbleInitInfo HighPEQ, MidPEQ, LowPEQMono, LowPEQStereo;
extern BubbleInitInfo HighLimit, MidLimit, LowLimitMono, LowLimitStereo;
extern BubbleInitInfo HighDelay, MidDelay, LowDelayMono, LowDelayStereo;
extern BubbleInitInfo LeftHighOutput, RightHighOutput, LeftMidOutput, RightMidOutput;
extern BubbleInitInfo MonoLowOutput, LeftLowOutput, RightLowOutput;
extern BubbleInitInfo MicInput, RTA;

extern BubbleInitList MonoInputConfig, StereoInputConfig;
extern BubbleInitList MonoGeqConfig, StereoGeqConfig;
extern BubbleInitList Config2x2, Config2x3, Config2x4, Config2x5, Config2x6;
extern BubbleInitList SizeInitList;

// Every record, for resetting what an earlier diagram left in them.
extern BubbleInitList AllRecords;

} // namespace ProcessingConfigLayout

#endif
