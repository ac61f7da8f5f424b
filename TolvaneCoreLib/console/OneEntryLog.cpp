#include "console/OneEntryLog.h"

#include <iostream>

const Tolvane::String& ConsoleLineEnd()
{
    static const Tolvane::String lineEnd("\n");
    return lineEnd;
}

void OneEntryLog::makeEntry(const char* code, const Tolvane::String& body)
{
    if (hasEntry)
        return;
    hasEntry = 1;
    if (returnCode)
        text << code;
    text << body << ConsoleLineEnd();
}

void OneEntryLog::Write(const Tolvane::String& payload)
{
    if (verbose)
        std::cerr << payload << '\n';
    makeEntry("00: ", payload);
}

void OneEntryLog::Warning(const Tolvane::String& message)
{
    if (verbose)
        std::cerr << "warning: " << message << '\n';
}

void OneEntryLog::Error(const Tolvane::String& message)
{
    if (verbose)
        std::cerr << "error: " << message << '\n';
    makeEntry("80: ", message);
}

void OneEntryLog::Reset()
{
    hasEntry = 0;
    returnCode = 0;
    verbose = 0;
    text.str(std::string());
    text.clear();
}
