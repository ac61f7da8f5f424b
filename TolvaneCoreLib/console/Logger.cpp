#include "console/Logger.h"

#include <iostream>

Logger::Logger(std::ostream& stream) : out(&stream) {}

Logger::~Logger()
{
    writeCount(warnings, " warning");
    writeCount(errors, " error");
}

void Logger::writeCount(unsigned int count, const char* what)
{
    if (count == 0)
        return;
    Write(Tolvane::String(Tolvane::String(count, 0u), what, Tolvane::String(count == 1 ? "." : "s.")));
}

void Logger::Write(const Tolvane::String& text)
{
    const bool ended = !text.empty() && text.c_str()[text.length() - 1] == '\n';
    const Tolvane::String line = ended ? text : Tolvane::String(text, "\n");
    if (verbose)
        std::cerr << line;
    *out << line;
}

void Logger::Warning(const Tolvane::String& text)
{
    ++warnings;
    Write(Tolvane::String(context, Tolvane::String("warning: "), text));
}

void Logger::Error(const Tolvane::String& text)
{
    ++errors;
    Write(Tolvane::String(context, Tolvane::String("error: "), text));
}

void Logger::SetContext(const Tolvane::String& text)
{
    const bool spaced = text.empty() || text.c_str()[text.length() - 1] == ' ';
    context = spaced ? text : Tolvane::String(text, " ");
}
