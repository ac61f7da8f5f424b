#ifndef TOLVANE_ONEENTRYLOG_H
#define TOLVANE_ONEENTRYLOG_H

#include <sstream>
#include <string>

#include "browser/ILog.h"
#include "strings/TolvaneString.h"

// The console's line end: one line feed.
const Tolvane::String& ConsoleLineEnd();

// The reply of one console line: the first Write or Error becomes its one
// entry, with "00: " or "80: " in front when the return code is on; later
// messages change nothing, and warnings never make an entry.
class OneEntryLog : public ILog {
public:
    void Write(const Tolvane::String& payload) override;
    void Warning(const Tolvane::String& message) override;
    void Error(const Tolvane::String& message) override;
    void SetContext(const Tolvane::String&) override {}
    bool IsVerbose() const override { return verbose != 0; }

    // Before each line: no entry, no code, not verbose, empty text.
    void Reset();
    void SetReturnCode(bool on) { returnCode = on ? 1 : 0; }
    void SetVerbose(bool on) { verbose = on ? 1 : 0; }
    bool HasEntry() const { return hasEntry != 0; }
    std::string Text() const { return text.str(); }

private:
    void makeEntry(const char* code, const Tolvane::String& body);

    int hasEntry = 0;
    int returnCode = 0;
    std::stringstream text;
    int verbose = 0;
};

#endif
