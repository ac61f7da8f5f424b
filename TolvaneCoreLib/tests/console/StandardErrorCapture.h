/*
 * Swaps the buffer of std::cerr for that of a string stream and puts the old one back on
 * destruction.
 */
#ifndef TOLVANE_TESTS_STANDARDERRORCAPTURE_H
#define TOLVANE_TESTS_STANDARDERRORCAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

// Captures what goes to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : saved(std::cerr.rdbuf(captured.rdbuf())) {}
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture() { std::cerr.rdbuf(saved); }
    std::string text() const { return captured.str(); }

private:
    // Declared before saved, whose initialiser already needs this stream's buffer.
    std::ostringstream captured;
    std::streambuf* saved;
};

#endif
