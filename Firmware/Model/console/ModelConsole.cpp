#include "console/ModelConsole.h"

#include "console/Console.h"
#include "values/StringFormat.h"
#include "values/ValueText.h"

namespace OV2 {

std::mutex globalLock;

namespace {

// With globalLock held.
void runLine(Console* console, std::string& line)
{
    try {
        line = console->parseCommand(line);
    } catch (...) {
        line = "Console Exception!";
    }
}

} // namespace

void parseConsoleLine(Console* console, std::string* line)
{
    std::lock_guard<std::mutex> hold(globalLock);
    runLine(console, *line);
}

void parseConsoleLines(Console* console, ConsoleManager::LineBatch& lines)
{
    std::lock_guard<std::mutex> hold(globalLock);
    std::string line;
    while (lines.next(line)) {
        runLine(console, line);
        lines.answer(line);
    }
}

PyxString setSV(Console& console, const PyxString& path, const PyxString& value)
{
    const PyxString line = Console::setString + Console::spaceString + Console::quoteArgument(path) +
                           Console::spaceString + Console::quoteArgument(value) + Console::endlnString;
    return console.parseCommand(line);
}

PyxString setSV(Console& console, const PyxString& path, double value)
{
    // Nine decimals keep every float value; the text switches to the
    // exponent form before it could be cut to a wrong magnitude.
    return setSV(console, path, toString(value, StringFormat(9, StringFormat::FLAG_STRIP_ZEROS)));
}

} // namespace OV2
