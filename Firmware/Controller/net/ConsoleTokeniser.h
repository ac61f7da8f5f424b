#ifndef JUNCTRA_CONSOLETOKENISER_H
#define JUNCTRA_CONSOLETOKENISER_H

#include <vector>

#include "console/Console.h"
#include "console/ConsoleString.h"

namespace Junctra {

// The model's console and the controller split lines by the same rules, so
// the controller uses the console's own tokeniser and token type.
using ConsoleString = OV2::ConsoleString;

inline void consoleTokenise(const OV2::PyxString& line, std::vector<ConsoleString>& tokens)
{
    OV2::Console::tokenise(line, tokens);
}

} // namespace Junctra

#endif
