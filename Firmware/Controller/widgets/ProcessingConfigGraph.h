#ifndef CONTROLLER_PROCESSINGCONFIGGRAPH_H
#define CONTROLLER_PROCESSINGCONFIGGRAPH_H

#include <memory>
#include <vector>

#include "widgets/BubbleInitInfo.h"
#include "widgets/GraphWidget.h"
#include "widgets/ProcessingObjectBubble.h"

// The diagram of the processing chain: the inputs, the graphic EQ, the
// blocks up to the crossover and, per output band, PEQ, limiter, delay and
// the outputs, joined by signal lines. It is built from the process-wide
// layout records (BubbleInitInfo.h), so only one diagram exists at a time.
class ProcessingConfigGraph : public GraphWidget {
public:
    enum InputConfig : int { INPUT_MONO = 1, INPUT_STEREO = 2 };
// The GEQ menus' channel blocks (GEQMenuParams.h) name their stereo value
// GEQ_STEREO too; this one is the class's own and is always named through it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#endif
    enum GeqConfig : int { GEQ_DUAL_MONO = 1, GEQ_STEREO = 2 };
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    enum OutputConfig : int { OUTPUT_2X2 = 1, OUTPUT_2X3 = 2, OUTPUT_2X4 = 3, OUTPUT_2X5 = 4, OUTPUT_2X6 = 5 };

    ProcessingConfigGraph() = default;

    using GraphWidget::Init;
    // Builds the diagram in r; the signal lines go into lineWindow (whose
    // client coordinates are the screen's) and the labels use the font. A
    // configuration value without a list leaves its group out. Called once
    // per diagram.
    void Init(rectangle const& r, InputConfig input, OutputConfig output, GeqConfig geq, window* lineWindow,
              sFont const* font);
    void Draw() override;
    void SetValue(boost::any const&, int, int) override {}

    void MakeBubbles(BubbleInitList& list, window* lineWindow, sFont const* font);
    void ConnectBubbles(BubbleInitList& list);

    std::vector<std::shared_ptr<ProcessingObjectBubble>> const& Bubbles() const { return m_bubbles; }
    InputConfig GetInputConfig() const { return m_input; }
    OutputConfig GetOutputConfig() const { return m_output; }
    GeqConfig GetGeqConfig() const { return m_geq; }

private:
    std::vector<std::shared_ptr<ProcessingObjectBubble>> m_bubbles;
    InputConfig m_input = static_cast<InputConfig>(0);
    OutputConfig m_output = static_cast<OutputConfig>(0);
    GeqConfig m_geq = static_cast<GeqConfig>(0);
};

#endif
