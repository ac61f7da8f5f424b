#ifndef CONTROLLER_MODES_CMAIN_H
#define CONTROLLER_MODES_CMAIN_H

// The main mode's statechart: 16 states, 132 events and two condition
// variables. It decides which screen is open; it does no screen work
// itself. Every hook and every (state, event) handler is virtual with a
// default (handlers and event hooks accept, state hooks do nothing), and the
// main mode overrides the ones that work.
//
// Locks: a state change and a display step hold the process-wide state
// mutex; the transition function holds it and then the chart's own lock.
// Raises are serialised by the callers (the mode's display and state
// mutexes); the depth counter keeps raises from the hooks of a transition
// from starting a second one.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "modes/CMainEvents.h"

// Every state, in number order: X(number, name).
#define CMAIN_STATES(X)                                                                                                \
    X(0, Main_Idle_Do_Nothing)                                                                                         \
    X(1, Home)                                                                                                         \
    X(2, Wizard)                                                                                                       \
    X(3, Reconfigure)                                                                                                  \
    X(4, Recall)                                                                                                       \
    X(5, Store)                                                                                                        \
    X(6, Utility)                                                                                                      \
    X(7, GEQ)                                                                                                          \
    X(8, Fenrix)                                                                                                       \
    X(9, Subharmonic)                                                                                                  \
    X(10, XOver)                                                                                                       \
    X(11, Compressor)                                                                                                  \
    X(12, Limiter)                                                                                                     \
    X(13, PEQ)                                                                                                         \
    X(14, Delay)                                                                                                       \
    X(15, RTA)


// The same list with one argument E passed through: X(number, name, E).
#define CMAIN_STATES_WITH(X, E) \
    X(0, Main_Idle_Do_Nothing, E) \
    X(1, Home, E) \
    X(2, Wizard, E) \
    X(3, Reconfigure, E) \
    X(4, Recall, E) \
    X(5, Store, E) \
    X(6, Utility, E) \
    X(7, GEQ, E) \
    X(8, Fenrix, E) \
    X(9, Subharmonic, E) \
    X(10, XOver, E) \
    X(11, Compressor, E) \
    X(12, Limiter, E) \
    X(13, PEQ, E) \
    X(14, Delay, E) \
    X(15, RTA, E)

class CMain {
public:
#define CMAIN_STATE_ENUMERATOR(number, name) name = number,
    enum eCMainState : int32_t { CMAIN_STATES(CMAIN_STATE_ENUMERATOR) };
#undef CMAIN_STATE_ENUMERATOR
    static constexpr int32_t kStateCount = 16;
    static constexpr int kEventCount = 132;
    // The upper bound of both condition variables.
    static constexpr int32_t kConditionBound = 1;

    enum eWizardEntry : int32_t { WizardEntryIdle = 0, WizardEntryStarted = 1 };
    enum eWizardExit : int32_t { WizardExitStay = 0, WizardExitLeave = 1 };

    CMain();
    virtual ~CMain();
    CMain(const CMain&) = delete;
    CMain& operator=(const CMain&) = delete;

    // Raising an event: the state's handler, then the event's hook; the flag
    // is set when both accept. The outermost raise then runs the transition
    // function. Returns the flag.
#define CMAIN_DECLARE_ENTRY(S, number, name, entry, types, params, args) bool Main##entry params;
    CMAIN_EVENTS(CMAIN_DECLARE_ENTRY, _)
#undef CMAIN_DECLARE_ENTRY

    // State change: exit hook, store (a number outside the states keeps the
    // state), flags cleared, entry hook, display step; under the state mutex.
    void setCMainState(int32_t state);
    eCMainState getCMainState() const { return static_cast<eCMainState>(m_state.load()); }
    eCMainState getPreviousCMainState() const { return static_cast<eCMainState>(m_previousState.load()); }
    // The transition function: the current state's first holding condition
    // changes the state.
    void checkCondition();
    void CMainInitialize();
    void CMainReconfiguration();
    // The current state's display hook, under the state mutex.
    void displayCMainState();
    void onEntryCMainState();
    void onExitCMainState();

    // Condition variables: refused (false, nothing changed) above the bound
    // of 1. Evaluates at once, unless this thread is inside a raise, a state
    // change or a transition function, whose end evaluates instead.
    bool SetWizardEntryValue(int32_t value, bool display);
    bool SetWizardExitValue(int32_t value, bool display);
    bool UpdateWizardEntry(int32_t value, bool display);
    bool UpdateWizardExit(int32_t value, bool display);
    int32_t getWizardEntry() const { return m_wizardEntry.load(); }
    int32_t getWizardExit() const { return m_wizardExit.load(); }

    // The flag of event n as the latest raise left it since the last state change.
    bool eventFlag(int n) const { return n >= 0 && n < kEventCount && m_flags[n].load() != 0; }

    static std::recursive_mutex& getStateMutex();

    // Hooks and handlers, with their defaults.
#define CMAIN_DECLARE_HOOK(S, number, name, entry, types, params, args)                                                       \
    virtual bool name##Fxn types { return true; }
    CMAIN_EVENTS(CMAIN_DECLARE_HOOK, _)
#undef CMAIN_DECLARE_HOOK

    virtual void display_WizardEntry(int32_t) {}
    virtual bool update_WizardEntry(int32_t) { return true; }
    virtual void display_WizardExit(int32_t) {}
    virtual bool update_WizardExit(int32_t) { return true; }

#define CMAIN_DECLARE_STATE_HOOKS(number, name)                                                                        \
    virtual void initialize_##name() {}                                                                                \
    virtual void onEntry_##name() {}                                                                                   \
    virtual void onExit_##name() {}                                                                                    \
    virtual void onConfiguration_##name() {}                                                                           \
    virtual void display_##name() {}
    CMAIN_STATES(CMAIN_DECLARE_STATE_HOOKS)
#undef CMAIN_DECLARE_STATE_HOOKS

#define CMAIN_DECLARE_HANDLER(S, number, name, entry, types, params, args)                                                    \
    virtual bool S##_##name types { return true; }
#define CMAIN_DECLARE_STATE_HANDLERS(number, state) CMAIN_EVENTS(CMAIN_DECLARE_HANDLER, state)
    CMAIN_STATES(CMAIN_DECLARE_STATE_HANDLERS)
#undef CMAIN_DECLARE_STATE_HANDLERS
#undef CMAIN_DECLARE_HANDLER

private:
    template <class Handler, class Hook>
    bool raise(int event, Handler handler, Hook hook);
    bool setVariable(std::atomic<int32_t>& variable, int32_t value, bool display, bool update,
                     void (CMain::*displayHook)(int32_t), bool (CMain::*updateHook)(int32_t));
    bool stateHasTables() const { return static_cast<uint32_t>(m_state.load()) < static_cast<uint32_t>(kStateCount); }
    void clearFlags();

    std::mutex m_instanceLock;
    std::atomic<int32_t> m_depth{0};
    std::atomic<int32_t> m_state{0};
    std::atomic<int32_t> m_previousState{0};
    std::atomic<int32_t> m_wizardEntry{0};
    std::atomic<int32_t> m_wizardExit{0};
    std::atomic<int32_t> m_flags[kEventCount];
};

#endif
