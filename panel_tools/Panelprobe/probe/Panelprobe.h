#ifndef PANELTOOLS_PANELPROBE_H
#define PANELTOOLS_PANELPROBE_H

#include <chrono>
#include <cstdint>
#include <ostream>

#include "line/PanelLine.h"

class FrontPanel;

// The data-test payload of length L (1 to 15) for frame i: L, then the data
// bytes (i + m) modulo 256 for m = 0 .. L - 1. Returns the payload's size.
std::size_t dataTestPayload(int length, int i, unsigned char* payload);

// The front panel's link test: asks whether the panel is alive and for its
// version, then sends data-test frames of 1 to 15 bytes (256 - L frames of
// each length L, with shifting byte patterns) and checks that the panel
// echoes each exactly. A reply that does not come within the bound counts as
// a count of 0, so a silent panel ends the test instead of hanging it.
class Panelprobe {
public:
    Panelprobe(FrontPanel& parser, std::ostream& errors,
               std::chrono::milliseconds replyBound = std::chrono::milliseconds(1000));

    // One pass; false after a mismatch (reported).
    bool runPass();
    // Passes until a mismatch; then 1.
    int run();

    // Sends one data-test frame: the code, the length, the data and the XOR
    // of them all, in one write; nothing for an empty payload.
    void sendFrame(unsigned char code, const unsigned char* payload, unsigned char size);

    // The reply wait as a function (the pass does not use it): the parser's
    // result for the last byte of the read in which a reply completed, or 0
    // when no reply completes within the reply bound.
    int waitForIt();

private:
    FrontPanel& m_parser;
    std::ostream& m_errors;
    std::chrono::milliseconds m_replyBound;
    PanelLine m_line;
};

#endif
