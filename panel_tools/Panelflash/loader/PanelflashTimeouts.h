#ifndef PANELTOOLS_PANELFLASHTIMEOUTS_H
#define PANELTOOLS_PANELFLASHTIMEOUTS_H

#include <chrono>

// The loader's waits, in time rather than in counts of empty reads: a
// non-blocking port returns at once, so counting reads would only spin. The
// step limits built on them (six alive attempts, six wake-ups) stay counts.
struct PanelflashTimeouts {
    std::chrono::milliseconds reply{500};       // one panel reply
    std::chrono::milliseconds prompt{500};      // a monitor prompt or carriage return
    std::chrono::milliseconds word{500};        // each byte of a word read back
    std::chrono::milliseconds flashReady{2000}; // the flash's ready status after a command
    std::chrono::milliseconds restart{5000};    // the panel's first alive answer at the end
};

#endif
