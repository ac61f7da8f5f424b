/*
 * Gives code that reports problems an abstract sink for plain, warning and error texts, plus an
 * implementation with empty bodies for callers that must pass a log but want no output.
 */
#ifndef TOLVANE_ILOG_H
#define TOLVANE_ILOG_H

#include "strings/TolvaneString.h"

// Where the steps of a DSP exchange report what went wrong.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void Write(Tolvane::String const& text) = 0;
    virtual void Warning(Tolvane::String const& text) = 0;
    virtual void Error(Tolvane::String const& text) = 0;
    virtual void SetContext(Tolvane::String const& context) = 0;
    virtual bool IsVerbose() const = 0;
};

// Discards everything.
class NullLog : public ILog {
public:
    void Write(Tolvane::String const&) override {}
    void Warning(Tolvane::String const&) override {}
    void Error(Tolvane::String const&) override {}
    void SetContext(Tolvane::String const&) override {}
    // A caller that asks first can skip building detail text.
    bool IsVerbose() const override { return false; }
};

#endif
