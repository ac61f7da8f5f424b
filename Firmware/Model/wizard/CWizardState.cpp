#include "wizard/CWizardState.h"

#include <cstddef>

namespace OV2 {

namespace {

// One entry of a handler table: the state's member operation and its number.
// The number documents the entry; the dispatch indexes by the current state.
template <class Fxn> struct FxnMap {
    Fxn fxn;
    int32_t state;
};

using ActionFxn = void (CWizardState::*)();
using EventFxn = int (CWizardState::*)();
using TimerFxn = int (CWizardState::*)(unsigned long);

// Every table is indexed by state number, so the state list must run 0, 1, 2 ...
#define CWIZARDSTATE_NUMBER(number, name) number,
constexpr int32_t kStateNumbers[] = {CWIZARDSTATE_STATES(CWIZARDSTATE_NUMBER)};
#undef CWIZARDSTATE_NUMBER

constexpr bool numbersRunInOrder()
{
    for (std::size_t i = 0; i < sizeof(kStateNumbers) / sizeof(kStateNumbers[0]); ++i) {
        if (kStateNumbers[i] != static_cast<int32_t>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(sizeof(kStateNumbers) / sizeof(kStateNumbers[0]) == CWizardState::kStateCount,
              "one handler table entry per state");
static_assert(numbersRunInOrder(), "states listed in number order");

// Holds the nesting depth raised for one handler or hook call, also when it throws,
// so that a failed step does not leave the chart unable to evaluate again.
class DepthScope {
public:
    explicit DepthScope(int32_t& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int32_t& m_depth;
};

} // namespace

CWizardState::CWizardState() = default;

CWizardState::~CWizardState() = default;

void CWizardState::CWizardStateResetState()
{
    m_state = Inactive;
    m_previousState = Inactive;
    m_depth = 0;
}

bool CWizardState::chartStateHasActions() const
{
    return static_cast<uint32_t>(m_state) < static_cast<uint32_t>(kStateCount);
}

void CWizardState::setCWizardStateState(eCWizardStateState state)
{
    onExitCWizardStateState();
    if (static_cast<uint32_t>(state) < static_cast<uint32_t>(kStateCount)) {
        m_previousState = m_state;
        m_state = state;
    }
    m_nextFlag = 0;
    m_previousFlag = 0;
    m_exitFlag = 0;
    m_cancelFlag = 0;
    m_timerFlag = 0;
    onEntryCWizardStateState();
}

void CWizardState::onEntryCWizardStateState()
{
#define CWIZARDSTATE_ENTRY_ROW(number, name) {&CWizardState::onEntry_##name, number},
    static constexpr FxnMap<ActionFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_ENTRY_ROW)};
#undef CWIZARDSTATE_ENTRY_ROW
    if (chartStateHasActions()) {
        (this->*kMap[m_state].fxn)();
    }
}

void CWizardState::onExitCWizardStateState()
{
#define CWIZARDSTATE_EXIT_ROW(number, name) {&CWizardState::onExit_##name, number},
    static constexpr FxnMap<ActionFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_EXIT_ROW)};
#undef CWIZARDSTATE_EXIT_ROW
    if (chartStateHasActions()) {
        (this->*kMap[m_state].fxn)();
    }
}

void CWizardState::CWizardStateInitialize()
{
#define CWIZARDSTATE_INITIALIZE_CALL(number, name) initialize_##name();
    CWIZARDSTATE_STATES(CWIZARDSTATE_INITIALIZE_CALL)
#undef CWIZARDSTATE_INITIALIZE_CALL
}

// --- Events -------------------------------------------------------------------

template <class Handler, class Hook> int CWizardState::dispatchChartEvent(Handler handler, Hook hook, int32_t& flag)
{
    int handled = 0;
    int passed = 0;
    {
        DepthScope scope(m_depth);
        // A state outside the tables has no handler: it takes no event.
        handled = chartStateHasActions() ? handler() : 0;
        passed = hook();
    }
    // Both must accept the event; any non-zero result counts as acceptance.
    const int32_t result = (handled != 0 && passed != 0) ? 1 : 0;
    flag = result;
    if (m_depth == 0) {
        checkCondition();
    }
    return result;
}

int CWizardState::UpdateWizardNext()
{
#define CWIZARDSTATE_NEXT_ROW(number, name) {&CWizardState::name##_WizardNext, number},
    static constexpr FxnMap<EventFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_NEXT_ROW)};
#undef CWIZARDSTATE_NEXT_ROW
    return dispatchChartEvent([this] { return (this->*kMap[m_state].fxn)(); }, [this] { return WizardNextFxn(); },
                              m_nextFlag);
}

int CWizardState::UpdateWizardPrevious()
{
#define CWIZARDSTATE_PREVIOUS_ROW(number, name) {&CWizardState::name##_WizardPrevious, number},
    static constexpr FxnMap<EventFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_PREVIOUS_ROW)};
#undef CWIZARDSTATE_PREVIOUS_ROW
    return dispatchChartEvent([this] { return (this->*kMap[m_state].fxn)(); }, [this] { return WizardPreviousFxn(); },
                              m_previousFlag);
}

int CWizardState::UpdateWizardExit()
{
#define CWIZARDSTATE_EXIT_EVENT_ROW(number, name) {&CWizardState::name##_WizardExit, number},
    static constexpr FxnMap<EventFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_EXIT_EVENT_ROW)};
#undef CWIZARDSTATE_EXIT_EVENT_ROW
    return dispatchChartEvent([this] { return (this->*kMap[m_state].fxn)(); }, [this] { return WizardExitFxn(); },
                              m_exitFlag);
}

int CWizardState::UpdateWizardCancel()
{
#define CWIZARDSTATE_CANCEL_ROW(number, name) {&CWizardState::name##_WizardCancel, number},
    static constexpr FxnMap<EventFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_CANCEL_ROW)};
#undef CWIZARDSTATE_CANCEL_ROW
    return dispatchChartEvent([this] { return (this->*kMap[m_state].fxn)(); }, [this] { return WizardCancelFxn(); },
                              m_cancelFlag);
}

int CWizardState::UpdateWizardTimer(unsigned long ms)
{
#define CWIZARDSTATE_TIMER_ROW(number, name) {&CWizardState::name##_WizardTimer, number},
    static constexpr FxnMap<TimerFxn> kMap[kStateCount] = {CWIZARDSTATE_STATES(CWIZARDSTATE_TIMER_ROW)};
#undef CWIZARDSTATE_TIMER_ROW
    return dispatchChartEvent([this, ms] { return (this->*kMap[m_state].fxn)(ms); },
                              [this, ms] { return WizardTimerFxn(ms); }, m_timerFlag);
}

// --- Variables ------------------------------------------------------------------

template <class T> int CWizardState::setChartVariable(CWizardStateVariable<T>& variable, T value)
{
    // Only an upper bound: the chart compares the values, the steps own their meaning.
    if (value > variable.maximum) {
        return 0;
    }
    variable.value = value;
    if (m_depth == 0) {
        checkCondition();
    }
    return 1;
}

template <class T>
int CWizardState::updateChartVariable(CWizardStateVariable<T>& variable, T value, int (CWizardState::*hook)(T))
{
    if (value > variable.maximum) {
        return 0;
    }
    variable.value = value;
    int result = 0;
    {
        DepthScope scope(m_depth);
        result = (this->*hook)(value);
    }
    if (m_depth == 0) {
        checkCondition();
    }
    return result;
}

#define CWIZARDSTATE_VARIABLE_DEFINITIONS(name, type, maximum, initial)                                                \
    int CWizardState::Set##name##Value(e##name value) { return setChartVariable(m_##name, value); }                    \
    int CWizardState::Update##name(e##name value)                                                                      \
    {                                                                                                                  \
        return updateChartVariable(m_##name, value, &CWizardState::update_##name);                                     \
    }
CWIZARDSTATE_VARIABLES(CWIZARDSTATE_VARIABLE_DEFINITIONS)
#undef CWIZARDSTATE_VARIABLE_DEFINITIONS

} // namespace OV2
