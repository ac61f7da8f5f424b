#ifndef OV2_MODELCONSOLE_H
#define OV2_MODELCONSOLE_H

#include <mutex>
#include <string>

#include "text/PyxString.h"
#include "transports/ConsoleManager.h"

namespace OV2 {

class Console;

// The one global model mutex: every console line of every transport and the
// model's periodic tick run while holding it, so console commands and the
// objects' own periodic work never run at the same time.
extern std::mutex globalLock;

// The model's console line handler, handed to the console manager: runs the
// line on the console under globalLock and replaces it with the reply
// (possibly empty). Nothing leaves it: a failure that escapes the console is
// answered "Console Exception!".
void parseConsoleLine(Console* console, std::string* line);
// The same for the lines a console has at hand, all in one hold of
// globalLock, each answered before the next is read.
void parseConsoleLines(Console* console, ConsoleManager::LineBatch& lines);

// Writes a value through the console's command language, as the model's own
// objects do: the line is "set", the quoted path and the quoted value. Values
// are quoted with double quotes, or with apostrophes when they hold a double
// quote; a path or value that holds both, or a line break, cannot be sent and
// raises ConsoleException before anything runs. Returns the console's reply.
PyxString setSV(Console& console, const PyxString& path, const PyxString& value);
PyxString setSV(Console& console, const PyxString& path, double value);

} // namespace OV2

#endif
