// Times the heaviest graph draws of the display cycle (50 ms): the PEQ
// response with eight active bands, the RTA with all 31 bands moving, and
// building and drawing the largest processing diagram (2x6) as the home
// screen does on the display singleton's frame buffer (never flushed here).
// Not a test: widget_graph_benchmark [rounds].
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/ProcessingConfigGraph.h"
#include "widgets/PeqGraph.h"
#include "widgets/RtaGraph.h"

namespace {

template <typename Draw>
double MicrosecondsPerDraw(int rounds, Draw draw)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        draw(i);
    }
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (rounds <= 0) {
        rounds = 2000;
    }
    ControllerTest::ReferenceDisplay display;
    window w(display, rectangle(0, 0, 127, 63));

    PeqGraph peq;
    peq.Init(&w, 20, 50, 2);
    const double frequencies[] = {40, 120, 350, 900, 2500, 6000, 11000, 16000};
    for (int b = 0; b < PeqGraph::kBands; ++b) {
        PeqGraph::Band& band = peq.bands[static_cast<unsigned>(b)];
        band.frequency = frequencies[b];
        band.gain = (b % 2 == 0) ? 6.0 : -9.0;
        band.Q = 0.7 + b;
        band.slope = 9.0;
        band.type = b == 0 ? 1 : (b == 7 ? 2 : 0);
    }
    peq.Peq_SetCurBand(4);
    double peqTime = MicrosecondsPerDraw(rounds, [&](int i) {
        peq.bands[3].gain = static_cast<double>(i % 24) - 12.0;
        peq.Draw();
    });

    RtaGraph rta;
    rta.Init(&w, 27, 63, 2);
    rta.Rta_SetGraphType(RtaGraph::RTA_CHECKERED_FALLING_PEAK);
    double rtaTime = MicrosecondsPerDraw(rounds, [&](int i) {
        for (int b = 0; b < RtaGraph::kBands; ++b) {
            rta.Rta_SetRtaValue(b, static_cast<float>((i * 7 + b * 13) % 45) - 42.0f);
        }
        rta.Draw();
    });

    window lines(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63));
    double diagramTime = MicrosecondsPerDraw(rounds, [&](int) {
        ProcessingConfigGraph diagram;
        diagram.Init(rectangle(0, 24, 127, 63), ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::OUTPUT_2X6,
                     ProcessingConfigGraph::GEQ_STEREO, &lines, &Font3x5Font);
        diagram.Draw();
    });

    std::printf("PeqGraph::Draw, eight active bands: %.1f us per draw\n", peqTime);
    std::printf("RtaGraph::Draw, 31 moving bands:    %.1f us per draw\n", rtaTime);
    std::printf("ProcessingConfigGraph 2x6 Init+Draw: %.1f us per diagram\n", diagramTime);
    std::printf("target: each under 2000 us (display cycle 50000 us)\n");
    return 0;
}
