#ifndef TOLVANE_LOGGER_H
#define TOLVANE_LOGGER_H

#include <ostream>

#include "browser/ILog.h"
#include "strings/TolvaneString.h"

// A log that writes every message as one line to an output stream (and, when
// verbose, to standard error first) and counts errors and warnings; its
// destructor writes the counts as summary lines.
class Logger : public ILog {
public:
    explicit Logger(std::ostream& out);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    ~Logger() override;

    // The text as one line: a line feed is added unless it ends with one.
    void Write(const Tolvane::String& text) override;
    void Warning(const Tolvane::String& text) override;
    void Error(const Tolvane::String& text) override;
    // Put in front of warnings and errors, with a space after it.
    void SetContext(const Tolvane::String& text) override;
    bool IsVerbose() const override { return verbose != 0; }
    virtual std::ostream* Out() { return out; }

    void SetVerbose(bool on) { verbose = on ? 1 : 0; }

private:
    void writeCount(unsigned int count, const char* what);

    std::ostream* out;
    Tolvane::String context;
    unsigned int errors = 0;
    unsigned int warnings = 0;
    int verbose = 0;
};

#endif
