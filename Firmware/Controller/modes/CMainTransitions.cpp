// Which screen follows which: each state's conditions in the order they are
// tested; the first that holds moves the chart, and nothing else is tested
// in that evaluation.

#include <initializer_list>

#include "modes/CMain.h"
#include "modes/StateMutex.h"

namespace {

// The event numbers the conditions test.
#define CMAIN_EVENT_NUMBER(S, number, name, entry, types, params, args) Ev##name = number,
enum ChartEvent : int { CMAIN_EVENTS(CMAIN_EVENT_NUMBER, _) };
#undef CMAIN_EVENT_NUMBER

enum class Guard { None, WizardEntry, WizardExit };

// One condition: an event flag, optionally with a condition variable equal
// to a value, and the state it leads to.
struct ChartRule {
    int event;
    Guard guard;
    int32_t value;
    CMain::eCMainState target;
};

constexpr ChartRule on(int event, CMain::eCMainState target) { return {event, Guard::None, 0, target}; }

// The nine block menus' keys, each leading to its own menu.
constexpr ChartRule kFunctionKeys[] = {
    on(EvGEQPressed, CMain::GEQ),           on(EvXOVERPressed, CMain::XOver),
    on(EvPEQPressed, CMain::PEQ),           on(EvFenrixPressed, CMain::Fenrix),
    on(EvCompressorPressed, CMain::Compressor), on(EvDelayPressed, CMain::Delay),
    on(EvSubharmonicPressed, CMain::Subharmonic), on(EvLimiterPressed, CMain::Limiter),
    on(EvRTAPressed, CMain::RTA),
};

} // namespace

void CMain::checkCondition()
{
    // A transition function already running on this thread (a setter in
    // one of its hooks) must not start another: the chart's own lock is not
    // recursive, and the running one decides.
    thread_local bool inside = false;
    if (inside)
        return;
    std::lock_guard<std::recursive_mutex> state(getStateMutex());
    std::lock_guard<std::mutex> instance(m_instanceLock);
    inside = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inside};

    const auto holds = [this](ChartRule const& rule) {
        if (m_flags[rule.event].load() == 0)
            return false;
        if (rule.guard == Guard::WizardEntry)
            return m_wizardEntry.load() == rule.value;
        if (rule.guard == Guard::WizardExit)
            return m_wizardExit.load() == rule.value;
        return true;
    };
    // The rules, then the function keys (less the state's own key), then
    // the rules that come after them.
    const auto fire = [&](std::initializer_list<ChartRule> rules, bool functionKeys, int ownKey,
                          std::initializer_list<ChartRule> after) {
        for (ChartRule const& rule : rules)
            if (holds(rule)) {
                setCMainState(rule.target);
                return;
            }
        if (functionKeys)
            for (ChartRule const& rule : kFunctionKeys)
                if (rule.event != ownKey && holds(rule)) {
                    setCMainState(rule.target);
                    return;
                }
        for (ChartRule const& rule : after)
            if (holds(rule)) {
                setCMainState(rule.target);
                return;
            }
    };
    const auto blockMenu = [&](int ownKey) {
        fire({on(EvWizardStateChange, Wizard), on(EvConfigurationChangeStart, Reconfigure),
              on(EvConfigurationChangeDone, Home), on(EvBackPressed, Home), on(EvWizardPressed, Wizard),
              on(EvRecallPressed, Recall), on(EvStorePressed, Store), on(EvUtilityPressed, Utility)},
             true, ownKey, {on(EvHomeTimer, Home)});
    };

    switch (m_state.load()) {
    case Home:
        fire({on(EvWizardStateChange, Wizard), on(EvConfigurationChangeStart, Reconfigure),
              on(EvConfigurationChangeDone, Home), on(EvSelectPressed, Home), on(EvWizardPressed, Wizard),
              on(EvRecallPressed, Recall), on(EvStorePressed, Store), on(EvUtilityPressed, Utility)},
             true, -1, {});
        break;
    case Wizard:
        fire({{EvWizardStateChange, Guard::WizardEntry, 1, Home}, {EvWizardStateChange, Guard::WizardExit, 1, Home},
              on(EvBackPressed, Home), on(EvRecallPressed, Recall), on(EvStorePressed, Store),
              on(EvUtilityPressed, Utility)},
             true, -1, {});
        break;
    case Reconfigure:
        fire({on(EvConfigurationChangeStart, Reconfigure), on(EvConfigurationChangeDone, Home)}, false, -1, {});
        break;
    case Recall:
        fire({on(EvConfigurationChangeStart, Reconfigure), on(EvConfigurationChangeDone, Home),
              on(EvBackPressed, Home), on(EvWizardPressed, Wizard), on(EvRecallPressed, Home),
              on(EvRecallRelease, Home), on(EvStorePressed, Store), on(EvUtilityPressed, Utility)},
             true, -1, {});
        break;
    case Store:
        fire({on(EvWizardStateChange, Wizard), on(EvConfigurationChangeStart, Reconfigure),
              on(EvConfigurationChangeDone, Home), on(EvBackPressed, Home), on(EvWizardPressed, Wizard),
              on(EvRecallPressed, Recall), on(EvStorePressed, Home), on(EvStoreRelease, Home),
              on(EvStoreHeld, Home), on(EvSelectReleased, Home), on(EvUtilityPressed, Utility)},
             true, -1, {});
        break;
    case Utility:
        fire({on(EvWizardStateChange, Wizard), on(EvConfigurationChangeStart, Reconfigure),
              on(EvConfigurationChangeDone, Home), on(EvBackPressed, Home), on(EvWizardPressed, Wizard),
              on(EvRecallPressed, Recall), on(EvStorePressed, Store)},
             true, -1, {});
        break;
    case GEQ:
        blockMenu(EvGEQPressed);
        break;
    case Fenrix:
        blockMenu(EvFenrixPressed);
        break;
    case Subharmonic:
        blockMenu(EvSubharmonicPressed);
        break;
    case XOver:
        blockMenu(EvXOVERPressed);
        break;
    case Compressor:
        blockMenu(EvCompressorPressed);
        break;
    case Limiter:
        blockMenu(EvLimiterPressed);
        break;
    case PEQ:
        blockMenu(EvPEQPressed);
        break;
    case Delay:
        blockMenu(EvDelayPressed);
        break;
    case RTA:
        blockMenu(EvRTAPressed);
        break;
    default: // the idle state and numbers outside the chart have no conditions
        break;
    }
}
