/*
 * Overrides the virtual calls of the wizard's statechart, using the chart's own state and variable
 * lists to generate the overrides. A test fills the result and action tables, calls enter() to
 * stand in a state with an empty log, then fire() to send one event. The chart calls back into the
 * overrides, which pass through handler() or hook() when an event result is wanted. A state number
 * picks the row and an Event the column of the per-state event tables, so the numbering of both
 * must stay in step with the tables.
 */
#ifndef OV2_WIZARDCHART_RECORDINGCHART_H
#define OV2_WIZARDCHART_RECORDINGCHART_H

// A statechart whose every per-state action, event hook and update hook
// writes one line to a log, returns a result the test chooses and can run a
// test action from inside, so a test sees the order of the chart's calls and
// what each call saw.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "wizard/CWizardState.h"

namespace OV2 {
namespace wizardchart {

// The order matters: index() turns it into a subscript and flag() lists its pointers in the same
// order. Cancel, for example, is 3 in both.
enum class Event { Next, Previous, Exit, Cancel, Timer };

// Must equal the number of enumerators in Event, since it sizes the arrays that index() subscripts
// and operator[] checks no bounds.
constexpr std::size_t kEvents = 5;

inline std::size_t index(Event event) { return static_cast<std::size_t>(event); }

inline const char* stateName(int32_t state)
{
#define WIZARDCHART_NAME(number, name) #name,
    // The number is dropped and the names land in list order, so the lookup holds only while the
    // list numbers its states 0, 1, 2 and on without gaps.
    static const char* const kNames[] = {CWIZARDSTATE_STATES(WIZARDCHART_NAME)};
#undef WIZARDCHART_NAME
    // Both ends are tested before the subscript: -1 and kStateCount give "?".
    return state >= 0 && state < CWizardState::kStateCount ? kNames[state] : "?";
}

class RecordingChart : public CWizardState {
public:
    RecordingChart()
    {
        // The braces on the arrays leave them at 0; filling them with 1 gives handlers and hooks
        // the same default as updateHookResult.
        for (auto& results : handlerResult) {
            results.fill(1);
        }
        hookResult.fill(1);
    }

    // --- What the test sets ----------------------------------------------------
    std::vector<std::string> log;
    // handlerResult[2][index(Event::Exit)] is what state 2 returns on Exit.
    std::array<std::array<int, kEvents>, kStateCount> handlerResult{};
    std::array<int, kEvents> hookResult{};
    int updateHookResult = 1;
    // Slots left empty are skipped by run(), so a test sets just those it needs. Entry has no
    // event and returns nothing, hence one slot per state.
    std::array<std::function<void()>, kStateCount> inEntry;
    std::array<std::array<std::function<void()>, kEvents>, kStateCount> inHandler;
    std::array<std::function<void()>, kEvents> inHook;

    // --- The chart's fields, open to the test ----------------------------------------
    using CWizardState::m_cancelFlag;
    using CWizardState::m_depth;
    using CWizardState::m_exitFlag;
    using CWizardState::m_nextFlag;
    using CWizardState::m_previousFlag;
    using CWizardState::m_previousState;
    using CWizardState::m_state;
    using CWizardState::m_timerFlag;
// One using-declaration per variable in the chart's list, so a variable added there is opened here
// without an edit.
#define WIZARDCHART_OPEN_VARIABLE(name, type, maximum, initial) using CWizardState::m_##name;
    CWIZARDSTATE_VARIABLES(WIZARDCHART_OPEN_VARIABLE)
#undef WIZARDCHART_OPEN_VARIABLE

    int32_t& flag(Event event)
    {
        // Same order as Event. The caller gets a reference to the chart's own member and can
        // therefore set a flag as well as read it.
        int32_t* const flags[] = {&m_nextFlag, &m_previousFlag, &m_exitFlag, &m_cancelFlag, &m_timerFlag};
        return *flags[index(event)];
    }

    // ms reaches the chart only with Timer; the other events ignore it.
    int fire(Event event, unsigned long ms = 50)
    {
        switch (event) {
        case Event::Next: return UpdateWizardNext();
        case Event::Previous: return UpdateWizardPrevious();
        case Event::Exit: return UpdateWizardExit();
        case Event::Cancel: return UpdateWizardCancel();
        case Event::Timer: return UpdateWizardTimer(ms);
        }
        // Reached only by a value outside the enumerators, as each case returns.
        return -1;
    }

    // Puts the chart into a state as the engine object does, then forgets the log.
    void enter(eCWizardStateState state)
    {
        setCWizardStateState(state);
        // Cleared after the move, so that lines logged by the move itself do not stand before
        // those of the next fire().
        log.clear();
    }

protected:
    int WizardNextFxn() override { return hook(Event::Next, "WizardNextFxn"); }
    int WizardPreviousFxn() override { return hook(Event::Previous, "WizardPreviousFxn"); }
    int WizardExitFxn() override { return hook(Event::Exit, "WizardExitFxn"); }
    int WizardCancelFxn() override { return hook(Event::Cancel, "WizardCancelFxn"); }
    int WizardTimerFxn(unsigned long ms) override
    {
        return hook(Event::Timer, "WizardTimerFxn(" + std::to_string(ms) + ")");
    }

// The value is logged as a number, so 2 ends the line with "(2)". All variables share one
// updateHookResult, unlike the handlers with a result per state and event.
#define WIZARDCHART_UPDATE_HOOK(name, type, maximum, initial)                                                          \
    int update_##name(e##name value) override                                                                          \
    {                                                                                                                  \
        log.push_back("update_" #name "(" + std::to_string(value) + ")");                                              \
        return updateHookResult;                                                                                       \
    }
    CWIZARDSTATE_VARIABLES(WIZARDCHART_UPDATE_HOOK)
#undef WIZARDCHART_UPDATE_HOOK

#define WIZARDCHART_STATE_ACTIONS(number, name)                                                                        \
    void initialize_##name() override { log.push_back("initialize_" #name); }                                          \
    void onEntry_##name() override                                                                                     \
    {                                                                                                                  \
        log.push_back("entry:" #name);                                                                                 \
        run(inEntry[number]);                                                                                          \
    }                                                                                                                  \
    void onExit_##name() override { log.push_back("exit:" #name); }                                                    \
    int name##_WizardNext() override { return handler(number, Event::Next, #name "_WizardNext"); }                     \
    int name##_WizardPrevious() override { return handler(number, Event::Previous, #name "_WizardPrevious"); }         \
    int name##_WizardExit() override { return handler(number, Event::Exit, #name "_WizardExit"); }                     \
    int name##_WizardCancel() override { return handler(number, Event::Cancel, #name "_WizardCancel"); }               \
    int name##_WizardTimer(unsigned long ms) override                                                                  \
    {                                                                                                                  \
        return handler(number, Event::Timer, #name "_WizardTimer(" + std::to_string(ms) + ")");                        \
    }
    CWIZARDSTATE_STATES(WIZARDCHART_STATE_ACTIONS)
#undef WIZARDCHART_STATE_ACTIONS

private:
    static void run(const std::function<void()>& action)
    {
        // Calling an empty std::function throws std::bad_function_call.
        if (action) {
            action();
        }
    }

    int handler(int32_t state, Event event, const std::string& line)
    {
        // Logged before the action runs, so that whatever the action makes the chart log, say by a
        // nested fire(), comes after this line.
        log.push_back(line);
        run(inHandler[static_cast<std::size_t>(state)][index(event)]);
        // Read last, so the action can still choose the result of the very call it runs in.
        return handlerResult[static_cast<std::size_t>(state)][index(event)];
    }

    // Keeps the order of handler(), but the slot depends on the event alone: one action and one
    // result serve whatever state the chart is in.
    int hook(Event event, const std::string& line)
    {
        log.push_back(line);
        run(inHook[index(event)]);
        return hookResult[index(event)];
    }
};

} // namespace wizardchart
} // namespace OV2

#endif
