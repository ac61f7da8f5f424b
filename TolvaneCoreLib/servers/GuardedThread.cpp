/*
 * Keeps exceptions inside a thread body by turning them into a diagnostic text and a false result.
 */
#include "servers/GuardedThread.h"

#include <exception>
#include <string>

#include "objects/ObjectOutput.h"

namespace {

void report(const char* threadName, const char* what) noexcept
{
    // Building the text or handing it over may throw, and an exception leaving this noexcept
    // function would terminate the program.
    try {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      std::string(threadName) + " thread stopped by an error: " + what);
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace

bool runGuarded(const char* threadName, const std::function<void()>& body) noexcept
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        report(threadName, e.what());
    } catch (...) {
        report(threadName, "unknown exception");
    }
    return false;
}
