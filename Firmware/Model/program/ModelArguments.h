#ifndef PELKO_MODELARGUMENTS_H
#define PELKO_MODELARGUMENTS_H

// What the model program's one optional argument selects. Only the first
// argument counts, compared whole and case-sensitively.
struct ModelOptions {
    bool nodsp = false;    // "nodsp": the design is not compiled into the DSP
    bool loadImage = true; // "nodspload": the DSP keeps the image it runs
    bool spi1 = false;     // "spi1": the DSP sits on the second SPI controller
};

ModelOptions readModelArguments(int argc, const char* const argv[]);

#endif
