/*
 * Turns the first command-line word into start-up options; a missing, null or unknown word leaves
 * every default, and later arguments are ignored.
 */
#include "program/ModelArguments.h"

#include <string>

ModelOptions readModelArguments(int argc, const char* const argv[])
{
    ModelOptions options;
    if (argc < 2 || argv[1] == nullptr)
        return options;
    const std::string first = argv[1];
    if (first == "nodsp")
        options.nodsp = true;
    else if (first == "nodspload")
        options.loadImage = false;
    else if (first == "spi1")
        options.spi1 = true;
    return options;
}
