/*
 * Turns the model mailbox's callbacks into text entries of a call log, so a test can compare their
 * order and arguments as plain strings.
 */
#ifndef CONTROLLER_TESTS_MAILBOX_MAILBOXLISTENERS_H
#define CONTROLLER_TESTS_MAILBOX_MAILBOXLISTENERS_H

#include <algorithm>
#include <string>

#include "mailbox/IModelDriver.h"
#include "tests/support/RecordingPanel.h"

namespace ControllerTest {

// Records "start" and "done <mixer> <geq> <crossover> <loaded>" calls.
class RecordingModelListener : public IModelDriver::IListener {
public:
    virtual ~RecordingModelListener() = default;
    void onReconfigStart() override { log.add("start"); }
    void onReconfigDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) override
    {
        // A bool becomes 1 or 0 here, so two true flags, type 4 and loaded give "done 1 1 4 1".
        log.add("done " + std::to_string(stereoMixer) + " " + std::to_string(stereoGeq) + " " +
                std::to_string(crossoverType) + " " + std::to_string(loaded));
    }
    CallLog log;
};

} // namespace ControllerTest

#endif
