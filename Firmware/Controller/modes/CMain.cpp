/*
 * Turns events and condition variables into state changes of the main mode. An event entry runs
 * the current state's handler from a table, then the event's hook, and records in a flag whether
 * both accepted; a setter stores a variable instead. Either then evaluates the chart, unless it is
 * nested in another such step. A change goes through setCMainState, which clears the flags, so
 * events recorded in the old state do not act in the new one.
 */
#include "modes/CMain.h"

#include "modes/StateMutex.h"

namespace {

// How deep this thread is in state changes and transition functions. A
// condition-variable setter called from their hooks must not evaluate: it
// would see a half-done state change, or start a second transition function
// while this thread holds the chart's own lock.
thread_local int t_chartSteps = 0;

// Counts rather than sets a mark, so leaving an inner step does not end the outer one. The
// destructor restores the count also when a hook throws.
class ChartStepScope {
public:
    ChartStepScope() { ++t_chartSteps; }
    ~ChartStepScope() { --t_chartSteps; }
    ChartStepScope(const ChartStepScope&) = delete;
    ChartStepScope& operator=(const ChartStepScope&) = delete;
};

// Counts one raise or setter step in the depth, also when a hook throws, so
// that later events are still evaluated.
class DepthCount {
public:
    // fetch_add gives the old count in the same atomic step, so of two threads entering together
    // only one can see 0.
    explicit DepthCount(std::atomic<int32_t>& depth) : m_depth(depth), m_old(depth.fetch_add(1)) {}
    ~DepthCount() { m_depth.fetch_sub(1); }
    DepthCount(const DepthCount&) = delete;
    DepthCount& operator=(const DepthCount&) = delete;
    bool outermost() const { return m_old == 0; }

private:
    std::atomic<int32_t>& m_depth;
    int32_t m_old;
};

template <class Fxn>
struct FxnMap {
    Fxn fxn;
    int32_t state;
};

using StateHook = void (CMain::*)();

#define CMAIN_NUMBER(number, name) number,
constexpr int32_t kChartStateNumbers[] = {CMAIN_STATES(CMAIN_NUMBER)};
#undef CMAIN_NUMBER

// The maps are indexed by position, so the state lists must run in number order: with rows 1 and 2
// swapped, an event in Home would run Wizard's handler.
constexpr bool chartNumbersRunInOrder()
{
    for (int32_t i = 0; i < CMain::kStateCount; ++i)
        if (kChartStateNumbers[i] != i)
            return false;
    return true;
}
static_assert(sizeof(kChartStateNumbers) / sizeof(kChartStateNumbers[0]) == CMain::kStateCount,
              "one table row per state");
static_assert(chartNumbersRunInOrder(), "states listed in number order");

} // namespace

CMain::CMain()
{
    for (std::atomic<int32_t>& flag : m_flags)
        flag.store(0);
}

CMain::~CMain() = default;

std::recursive_mutex& CMain::getStateMutex() { return ::getStateMutex(); }

void CMain::clearFlags()
{
    for (std::atomic<int32_t>& flag : m_flags)
        flag.store(0);
}

template <class Handler, class Hook>
bool CMain::raise(int event, Handler handler, Hook hook)
{
    DepthCount depth(m_depth);
    const bool handled = handler();
    // The hook runs even when the handler refused, since both results are taken before they are
    // combined.
    const bool passed = hook();
    const bool flag = handled && passed;
    // Written on refusal too: a refused repeat clears the flag an earlier accepted raise had set.
    m_flags[event].store(flag ? 1 : 0);
    // Evaluated while this raise still counts, so events raised from the
    // transition's hooks only record their flags.
    if (depth.outermost())
        checkCondition();
    // The local is returned, since a state change in checkCondition may already have cleared the
    // stored flag.
    return flag;
}

#define CMAIN_ROW(number, state, event) {&CMain::state##_##event, number},
// Defines one event's entry with its own table of sixteen handlers. The pointers name virtual
// members, so a call through this reaches a derived class's override. The state is loaded once, so
// the range test and the lookup use the same number.
#define CMAIN_DEFINE_ENTRY(S, number, name, entry, types, params, args)                                                \
    bool CMain::Main##entry params                                                                                     \
    {                                                                                                                  \
        using Handler = bool(CMain::*) types;                                                                          \
        static constexpr FxnMap<Handler> kMap[kStateCount] = {CMAIN_STATES_WITH(CMAIN_ROW, name)};                    \
        return raise(                                                                                                  \
            number,                                                                                                    \
            [&] {                                                                                                      \
                /* A state outside the tables has no handler: the hook alone decides. */                               \
                const int32_t state = m_state.load();                                                                  \
                if (static_cast<uint32_t>(state) >= static_cast<uint32_t>(kStateCount))                               \
                    return true;                                                                                       \
                return (this->*kMap[state].fxn) args;                                                                  \
            },                                                                                                         \
            [&] { return name##Fxn args; });                                                                           \
    }
CMAIN_EVENTS(CMAIN_DEFINE_ENTRY, _)
#undef CMAIN_DEFINE_ENTRY

namespace {

void runStateHook(CMain& chart, int32_t state, const FxnMap<StateHook> (&map)[CMain::kStateCount])
{
    // The cast turns negative numbers into large ones, so one comparison rejects both -1 and 16.
    if (static_cast<uint32_t>(state) >= static_cast<uint32_t>(CMain::kStateCount))
        return;
    const StateHook hook = map[static_cast<uint32_t>(state)].fxn;
    (chart.*hook)();
}

#define CMAIN_HOOK_ROW(number, state, family) {&CMain::family##_##state, number},
constexpr FxnMap<StateHook> kEntryMap[CMain::kStateCount] = {CMAIN_STATES_WITH(CMAIN_HOOK_ROW, onEntry)};
constexpr FxnMap<StateHook> kExitMap[CMain::kStateCount] = {CMAIN_STATES_WITH(CMAIN_HOOK_ROW, onExit)};
constexpr FxnMap<StateHook> kDisplayMap[CMain::kStateCount] = {CMAIN_STATES_WITH(CMAIN_HOOK_ROW, display)};
#undef CMAIN_HOOK_ROW

} // namespace

#undef CMAIN_ROW

void CMain::setCMainState(int32_t state)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    ChartStepScope step;
    // Runs before the store, because the hook is looked up from m_state and must be the old
    // state's.
    onExitCMainState();
    // With 16 both stored states stay as they are, yet the current state's exit, entry and display
    // hooks still run and the flags are cleared.
    if (static_cast<uint32_t>(state) < static_cast<uint32_t>(kStateCount)) {
        m_previousState.store(m_state.load());
        m_state.store(state);
    }
    // Cleared before the entry hook, so this step does not wipe flags of events raised in the
    // entry or display hook.
    clearFlags();
    onEntryCMainState();
    displayCMainState();
}

void CMain::onEntryCMainState() { runStateHook(*this, m_state.load(), kEntryMap); }

void CMain::onExitCMainState() { runStateHook(*this, m_state.load(), kExitMap); }

void CMain::displayCMainState()
{
    // setCMainState already holds this mutex when it calls here, so the mutex has to be recursive.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    runStateHook(*this, m_state.load(), kDisplayMap);
}

void CMain::CMainInitialize()
{
#define CMAIN_INITIALIZE_CALL(number, name) initialize_##name();
    CMAIN_STATES(CMAIN_INITIALIZE_CALL)
#undef CMAIN_INITIALIZE_CALL
}

void CMain::CMainReconfiguration()
{
#define CMAIN_CONFIGURATION_CALL(number, name) onConfiguration_##name();
    CMAIN_STATES(CMAIN_CONFIGURATION_CALL)
#undef CMAIN_CONFIGURATION_CALL
}

bool CMain::setVariable(std::atomic<int32_t>& variable, int32_t value, bool display, bool update,
                        void (CMain::*displayHook)(int32_t), bool (CMain::*updateHook)(int32_t))
{
    if (value > kConditionBound)
        return false;
    bool result = true;
    {
        DepthCount depth(m_depth);
        // Runs before the store, so the getter still gives the old value inside this hook; the
        // update hook runs after it and finds the new one.
        if (display)
            (this->*displayHook)(value);
        variable.store(value);
        // A false from the update hook is only reported: the value stays stored and the evaluation
        // below still follows.
        if (update)
            result = (this->*updateHook)(value);
    }
    // The block above has ended this call's own count, which would otherwise keep m_depth above 0
    // and prevent the evaluation.
    if (m_depth.load() == 0 && t_chartSteps == 0)
        checkCondition();
    return result;
}

// Without the update hook, true means only that the value was within the bound.
bool CMain::SetWizardEntryValue(int32_t value, bool display)
{
    return setVariable(m_wizardEntry, value, display, false, &CMain::display_WizardEntry, &CMain::update_WizardEntry);
}

bool CMain::SetWizardExitValue(int32_t value, bool display)
{
    return setVariable(m_wizardExit, value, display, false, &CMain::display_WizardExit, &CMain::update_WizardExit);
}

bool CMain::UpdateWizardEntry(int32_t value, bool display)
{
    return setVariable(m_wizardEntry, value, display, true, &CMain::display_WizardEntry, &CMain::update_WizardEntry);
}

bool CMain::UpdateWizardExit(int32_t value, bool display)
{
    return setVariable(m_wizardExit, value, display, true, &CMain::display_WizardExit, &CMain::update_WizardExit);
}
