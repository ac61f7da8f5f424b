#ifndef TOLVANE_ILOG_H
#define TOLVANE_ILOG_H

#include "strings/TolvaneString.h"

// The log handed to every step of a DSP exchange and to the console's
// commands: plain lines, warnings and errors, an optional context put in
// front of warnings and errors, and whether the caller wants every detail.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void Write(const Tolvane::String& text) = 0;
    virtual void Warning(const Tolvane::String& text) = 0;
    virtual void Error(const Tolvane::String& text) = 0;
    virtual void SetContext(const Tolvane::String& text) = 0;
    virtual bool IsVerbose() const = 0;
};

// A log that discards everything.
class NullLog : public ILog {
public:
    void Write(const Tolvane::String&) override {}
    void Warning(const Tolvane::String&) override {}
    void Error(const Tolvane::String&) override {}
    void SetContext(const Tolvane::String&) override {}
    bool IsVerbose() const override { return false; }
};

#endif
