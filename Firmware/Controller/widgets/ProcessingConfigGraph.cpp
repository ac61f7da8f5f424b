/*
 * Builds the signal-flow diagram from shared layout records in a fixed order: clear old bubble
 * pointers, set the links, measure the labels, make the bubbles of the chosen lists, then connect
 * them. A record carries its bubble's address and the rows of its signal lines from MakeBubbles to
 * ConnectBubbles, where the rows pass on from a record to a wider one it links to.
 */
#include "widgets/ProcessingConfigGraph.h"

#include "fonts/Fonts.h"

namespace ProcessingConfigLayout {

namespace {

BubbleInitList* InputList(ProcessingConfigGraph::InputConfig input)
{
    switch (input) {
    case ProcessingConfigGraph::INPUT_MONO: return &MonoInputConfig;
    case ProcessingConfigGraph::INPUT_STEREO: return &StereoInputConfig;
    default: return nullptr;
    }
}

BubbleInitList* GeqList(ProcessingConfigGraph::GeqConfig geq)
{
    switch (geq) {
    case ProcessingConfigGraph::GEQ_DUAL_MONO: return &MonoGeqConfig;
    case ProcessingConfigGraph::GEQ_STEREO: return &StereoGeqConfig;
    default: return nullptr;
    }
}

BubbleInitList* OutputList(ProcessingConfigGraph::OutputConfig output)
{
    switch (output) {
    case ProcessingConfigGraph::OUTPUT_2X2: return &Config2x2;
    case ProcessingConfigGraph::OUTPUT_2X3: return &Config2x3;
    case ProcessingConfigGraph::OUTPUT_2X4: return &Config2x4;
    case ProcessingConfigGraph::OUTPUT_2X5: return &Config2x5;
    case ProcessingConfigGraph::OUTPUT_2X6: return &Config2x6;
    default: return nullptr;
    }
}

// The records are shared by successive diagrams, so the input links are set anew for the GEQ
// choice. Both kinds of GEQ are linked onwards whichever is chosen, since ConnectBubbles walks
// only the chosen lists.
void LinkGeqSide(ProcessingConfigGraph::GeqConfig geq)
{
    if (geq == ProcessingConfigGraph::GEQ_DUAL_MONO) {
        LeftInput.link = &LeftGEQ;
        RightInput.link = &RightGEQ;
        DummyRightInputH.link = &RightGEQ;
    } else if (geq == ProcessingConfigGraph::GEQ_STEREO) {
        LeftInput.link = &StereoGEQ;
        RightInput.link = &StereoGEQ;
        DummyRightInputH.link = &StereoGEQ;
    }
    LeftGEQ.link = &PrePEQ;
    RightGEQ.link = &PrePEQ;
    StereoGEQ.link = &PrePEQ;
    PrePEQ.link = &Fenrix;
    Fenrix.link = &SubH;
    SubH.link = &Comp;
    Comp.link = &PreDelay;
    PreDelay.link = &Xover;
    MicInput.link = &RTA;
}

} // namespace

} // namespace ProcessingConfigLayout

void ProcessingConfigGraph::Init(rectangle const& r, InputConfig input, OutputConfig output, GeqConfig geq,
                                 window* lineWindow, sFont const* font)
{
    GraphWidget::Init(r, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
    m_input = input;
    m_output = output;
    m_geq = geq;

    // The records may still name bubbles of an earlier diagram, which may be
    // gone: only bubbles made here are joined.
    for (BubbleInitInfo* record : ProcessingConfigLayout::AllRecords) {
        record->bubble = nullptr;
    }
    ProcessingConfigLayout::LinkGeqSide(geq);

    // Must precede MakeBubbles, which takes each rectangle from the record's width. A bordered
    // label gets 4 extra pixels; without a window or font the widths already in the records stand.
    if (lineWindow != nullptr && font != nullptr) {
        lineWindow->SetFont(*font);
        for (BubbleInitInfo* record : ProcessingConfigLayout::SizeInitList) {
            unsigned width = 0;
            unsigned height = 0;
            lineWindow->MeasureString(width, height, record->label.c_str());
            record->width = static_cast<int>(width) + (record->bordered ? 4 : 0);
        }
    }

    BubbleInitList* const lists[] = {ProcessingConfigLayout::InputList(input), ProcessingConfigLayout::GeqList(geq),
                                     ProcessingConfigLayout::OutputList(output)};
    for (BubbleInitList* list : lists) {
        if (list != nullptr) {
            MakeBubbles(*list, lineWindow, font);
        }
    }
    // A second loop, because a link may lead into a later list and a target without a bubble is
    // skipped.
    for (BubbleInitList* list : lists) {
        if (list != nullptr) {
            ConnectBubbles(*list);
        }
    }
}

void ProcessingConfigGraph::MakeBubbles(BubbleInitList& list, window* lineWindow, sFont const* font)
{
    rectangle const origin = GetDisplayRect();
    for (BubbleInitInfo* record : list) {
        // Edges are inclusive, hence the - 1: x 10 and width 20 cover columns 10 to 29 of the
        // diagram.
        rectangle const r(origin.left + record->x, origin.top + record->y, origin.left + record->x + record->width - 1,
                          origin.top + record->y + record->height - 1);
        auto bubble = std::make_shared<ProcessingObjectBubble>();
        // A plain pointer that owns nothing: m_bubbles is what keeps the bubble alive after this
        // loop.
        record->bubble = bubble.get();
        bubble->Init(record->channels, record->bordered, record->visible, lineWindow, r, record->label,
                     record->justification, font, record->bordered ? 1 : 0);
        m_bubbles.push_back(bubble);
        // A single channel's line runs through the middle: edges 10 and 20 give row (10 + 20 + 1)
        // / 2 = 15. With more channels, 0 marks a row that no feeder has set yet.
        if (record->channels == 1) {
            record->row0y = (r.top + r.bottom + 1) / 2;
        } else {
            record->row0y = 0;
        }
        record->row1y = 0;
    }
}

void ProcessingConfigGraph::ConnectBubbles(BubbleInitList& list)
{
    for (BubbleInitInfo* a : list) {
        BubbleInitInfo* b = a->link;
        if (b == nullptr || b->bubble == nullptr) {
            continue;
        }
        if (b->channels > 1) {
            // Two one-channel feeders fill a wider target in turn: the first, at row 15, goes to
            // row0y; the second, at row 35, finds that taken and goes to row1y. A feeder must come
            // before its target in the walk, or the target would pass on empty rows.
            if (a->channels == 1) {
                (b->row0y == 0 ? b->row0y : b->row1y) = a->row0y;
            } else {
                b->row0y = a->row0y;
                b->row1y = a->row1y;
            }
        }
        rectangle const ra = a->bubble->GetDisplayRect();
        rectangle const rb = b->bubble->GetDisplayRect();
        rectangle line0(0, 0, 0, 0);
        rectangle line1(0, 0, 0, 0);
        // Equal left edges mean the bubbles are stacked and joined by one vertical line; line1
        // stays all zero.
        if (ra.left == rb.left) {
            bool const aAbove = ra.top < rb.top;
            ProcessingObjectBubble* upper = aAbove ? a->bubble : b->bubble;
            ProcessingObjectBubble* lower = aAbove ? b->bubble : a->bubble;
            int const x = (ra.left + ra.right - 1) / 2;
            line0 = rectangle(x, upper->BottomEdge(), x, lower->TopEdge());
        } else {
            // A link may run right to left, so the lines span the facing edges by position, not by
            // signal direction.
            bool const aLeft = ra.left < rb.left;
            ProcessingObjectBubble* left = aLeft ? a->bubble : b->bubble;
            ProcessingObjectBubble* right = aLeft ? b->bubble : a->bubble;
            line0 = rectangle(left->RightEdge(), a->row0y, right->LeftEdge(), a->row0y);
            line1 = rectangle(left->RightEdge(), a->row1y, right->LeftEdge(), a->row1y);
        }
        a->bubble->Connect(line0, line1);
    }
}

void ProcessingConfigGraph::Draw()
{
    Clear();
    for (auto const& bubble : m_bubbles) {
        bubble->Draw();
    }
    if (m_window) {
        m_window->Invalidate();
    }
}
