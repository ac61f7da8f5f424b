// The main-mode chart: the raise order of handler and hook, flags that the
// latest raise overwrites, self-transitions, the inert idle state, the
// condition-variable setters (bound, evaluation at once, and inside a state
// change), and the whole transition table, every (state, event) pair.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "modes/CMain.h"

namespace {

// Raises event n with value-initialised arguments.
template <class... A>
bool RaiseWithDefaults(CMain& chart, bool (CMain::*entry)(A...))
{
    // The argument types are deduced from the member pointer, so one template serves raises of
    // every signature; each int32_t becomes 0, and a raise without parameters gets an empty list.
    return (chart.*entry)(A{}...);
}

// Turns an event number into the matching raise and passes its result on, which lets tests loop
// over all events. A number outside the event list raises nothing and gives false.
bool RaiseChartEvent(CMain& chart, int n)
{
    switch (n) {
// Each row of the event list becomes one case: the entry SelectPressed, for example, calls
// &CMain::MainSelectPressed. Adding an event to the list therefore extends the switch without a
// change here.
#define CHART_TEST_RAISE(S, number, name, entry, types, params, args)                                                  \
    case number:                                                                                                       \
        return RaiseWithDefaults(chart, &CMain::Main##entry);
        CMAIN_EVENTS(CHART_TEST_RAISE, _)
#undef CHART_TEST_RAISE
    }
    return false;
}

#define CHART_TEST_EVENT_NAME(S, number, name, entry, types, params, args) #name,
// The names are stored in list order but looked up by event number, so the list must run from 0
// upwards without gaps. A list longer than kEventCount does not compile.
const char* const kChartEventNames[CMain::kEventCount] = {CMAIN_EVENTS(CHART_TEST_EVENT_NAME, _)};
#undef CHART_TEST_EVENT_NAME
#define CHART_TEST_STATE_NAME(number, name) #name,
// Indexed by state value in the failure messages, so the same order rule holds for the state list.
const char* const kChartStateNames[CMain::kStateCount] = {CMAIN_STATES(CHART_TEST_STATE_NAME)};
#undef CHART_TEST_STATE_NAME

// An unknown name is recorded as a failure but does not stop the test; the caller goes on with -1,
// which the table test rejects with an assertion.
int ChartEventNumber(std::string const& name)
{
    for (int i = 0; i < CMain::kEventCount; ++i)
        if (name == kChartEventNames[i])
            return i;
    ADD_FAILURE() << "no event " << name;
    return -1;
}

// A chart that records its state hooks and lets a test steer a few
// handlers and hooks.
class RecordingChart : public CMain {
public:
    // Holds the calls in the order they came. Moving the chart to its starting state writes here
    // as well, so tests clear it after the setup.
    std::vector<std::string> journal;
    bool homeSelectResult = true;
    bool selectHookResult = true;
    // Raised from Home's entry hook when set.
    int raiseOnHomeEntry = -1;
    // Reset from the wizard's exit hook, as the main mode does.
    bool resetEntryOnWizardExit = false;
    // Set from the wizard's exit hook, inside a state change.
    bool setExitOnWizardExit = false;

// Generates five overrides for every state. Entry and exit go through entered() and exited(),
// where a test can make them act on the chart; the other three just write their line.
#define CHART_TEST_RECORD_HOOKS(number, name)                                                                          \
    void initialize_##name() override { journal.push_back("initialize " #name); }                                      \
    void onEntry_##name() override { entered(#name); }                                                                 \
    void onExit_##name() override { exited(#name); }                                                                   \
    void onConfiguration_##name() override { journal.push_back("configuration " #name); }                              \
    void display_##name() override { journal.push_back("display " #name); }
    CMAIN_STATES(CHART_TEST_RECORD_HOOKS)
#undef CHART_TEST_RECORD_HOOKS

    bool Home_SelectPressed() override
    {
        // Written before the result is returned, so a refusing handler leaves its trace too.
        journal.push_back("handler Home_SelectPressed");
        return homeSelectResult;
    }
    bool SelectPressedFxn() override
    {
        journal.push_back("hook SelectPressed");
        return selectHookResult;
    }
    void display_WizardEntry(int32_t v) override { journal.push_back("display WizardEntry " + std::to_string(v)); }

private:
    void entered(std::string const& name)
    {
        // The line is written before the nested raise, so whatever that raise records comes after
        // the entry that caused it.
        journal.push_back("entry " + name);
        // Event numbers start at 0, so -1 serves as "raise nothing".
        if (name == "Home" && raiseOnHomeEntry >= 0)
            RaiseChartEvent(*this, raiseOnHomeEntry);
    }
    void exited(std::string const& name)
    {
        journal.push_back("exit " + name);
        // This setter runs while the chart is between two states: the wizard's exit hook is
        // running and the next state's entry hook has not run yet.
        if (name == "Wizard" && resetEntryOnWizardExit)
            SetWizardEntryValue(0, true);
        if (name == "Wizard" && setExitOnWizardExit)
            SetWizardExitValue(1, false);
    }
};

// Checks that a raise returns the AND of Home's handler and the event's hook, that both run in
// that order, and that an accepted Select takes Home through a self-transition.
TEST(CMainTest, HandlerThenHookAndTheFlagIsTheirAnd)
{
    RecordingChart chart;
    chart.setCMainState(CMain::Home);
    chart.journal.clear();
    const int select = ChartEventNumber("SelectPressed");
    struct FlagCase {
        bool handler, hook, flag;
    };
    // The accepted case must come last, because the checks after the loop read the journal and
    // state it leaves. In the first two cases one side refuses, so the raise returns false.
    for (const FlagCase c : {FlagCase{true, false, false}, FlagCase{false, true, false}, FlagCase{true, true, true}}) {
        chart.homeSelectResult = c.handler;
        chart.selectHookResult = c.hook;
        chart.journal.clear();
        // This is the raise's return value, not the stored flag: in the third case it is true
        // although the flag is already cleared again by the state change.
        EXPECT_EQ(c.flag, chart.MainSelectPressed());
        ASSERT_GE(chart.journal.size(), 2u);
        EXPECT_EQ("handler Home_SelectPressed", chart.journal[0]);
        EXPECT_EQ("hook SelectPressed", chart.journal[1]) << "the hook runs whatever the handler said";
    }
    // The accepted one was a self-transition: exit, entry, display again.
    EXPECT_EQ((std::vector<std::string>{"handler Home_SelectPressed", "hook SelectPressed", "exit Home", "entry Home",
                                        "display Home"}),
              chart.journal);
    EXPECT_EQ(CMain::Home, chart.getCMainState());
    EXPECT_FALSE(chart.eventFlag(select)) << "the state change clears the flags";
}

TEST(CMainTest, ALaterRefusedRaiseClearsTheFlag)
{
    RecordingChart chart;
    // A state that reacted to Back or Select would change and clear the flags, and the test could
    // not see what the raises had stored.
    chart.setCMainState(CMain::Reconfigure); // tests no key: flags stay
    const int back = ChartEventNumber("BackPressed");
    chart.MainBackPressed();
    EXPECT_TRUE(chart.eventFlag(back));
    EXPECT_EQ(CMain::Reconfigure, chart.getCMainState());
    // Select's hook refuses: its flag is overwritten with false.
    chart.MainSelectPressed();
    EXPECT_TRUE(chart.eventFlag(ChartEventNumber("SelectPressed")));
    chart.selectHookResult = false;
    chart.MainSelectPressed();
    EXPECT_FALSE(chart.eventFlag(ChartEventNumber("SelectPressed")));
    // A refused Select overwrites its own flag; the one Back left is untouched.
    EXPECT_TRUE(chart.eventFlag(back));
}

TEST(CMainTest, StateChangesOutsideTheChartActAsSelfTransitions)
{
    RecordingChart chart;
    // Passing through Utility first gives the previous state a value that differs from Home, so
    // the loop can show that a bad number leaves it alone.
    chart.setCMainState(CMain::Utility);
    chart.setCMainState(CMain::Home);
    chart.MainBackPressed(); // Home does not test it: the flag stays
    chart.journal.clear();
    // The states are numbered 0 to 15, so 16 is the first value past the end, -1 the first below
    // the start, and 1000 lies far outside.
    for (int32_t bad : {16, -1, 1000}) {
        chart.setCMainState(bad);
        EXPECT_EQ(CMain::Home, chart.getCMainState());
        EXPECT_EQ(CMain::Utility, chart.getPreviousCMainState());
    }
    // Three bad numbers with three hooks each, exit, entry and display, make 9 lines, the last at
    // index 8.
    EXPECT_EQ(9u, chart.journal.size());
    EXPECT_EQ("exit Home", chart.journal[0]);
    EXPECT_EQ("display Home", chart.journal[8]);
    // Back's flag was set before the loop, so finding it cleared shows that these self-transitions
    // clear flags as well.
    EXPECT_FALSE(chart.eventFlag(ChartEventNumber("BackPressed")));
}

// Uses a fresh chart without a call to setCMainState, so it also pins down that the idle state is
// where a chart starts.
TEST(CMainTest, TheIdleStateRecordsEveryEventAndNeverMoves)
{
    RecordingChart chart;
    chart.homeSelectResult = true;
    for (int n = 0; n < CMain::kEventCount; ++n) {
        EXPECT_TRUE(RaiseChartEvent(chart, n)) << kChartEventNames[n];
        // The flags add up over the loop, since no state change comes along to clear them.
        EXPECT_TRUE(chart.eventFlag(n));
    }
    EXPECT_EQ(CMain::Main_Idle_Do_Nothing, chart.getCMainState());
    // One line for all the events, because SelectPressedFxn is the one event hook that
    // RecordingChart records. Home's handler is missing because the chart is not in Home.
    EXPECT_EQ(std::vector<std::string>{"hook SelectPressed"}, chart.journal) << "no state hook ran";
}

TEST(CMainTest, InitializeAndReconfigurationRunOnlyTheirOwnHooks)
{
    RecordingChart chart;
    chart.CMainInitialize();
    chart.CMainReconfiguration();
    ASSERT_EQ(32u, chart.journal.size());
    EXPECT_EQ("initialize Main_Idle_Do_Nothing", chart.journal[0]);
    EXPECT_EQ("initialize RTA", chart.journal[15]);
    EXPECT_EQ("configuration Main_Idle_Do_Nothing", chart.journal[16]);
    EXPECT_EQ("configuration RTA", chart.journal[31]);
}

TEST(CMainTest, AnEventRaisedByATransitionHookOnlyRecordsItsFlag)
{
    RecordingChart chart;
    chart.setCMainState(CMain::Utility);
    // Set after the chart is in Utility and before Back is raised, so that the entry into Home
    // caused by Back is the one that raises the event.
    chart.raiseOnHomeEntry = ChartEventNumber("UtilityPressed");
    chart.MainBackPressed(); // Utility -> Home; Home's entry raises UTILITY
    EXPECT_EQ(CMain::Home, chart.getCMainState()) << "no second evaluation inside the transition";
    // The flag survives the state change in which it was raised; otherwise the event would be
    // lost.
    EXPECT_TRUE(chart.eventFlag(ChartEventNumber("UtilityPressed")));
    chart.raiseOnHomeEntry = -1;
    // RTAHeld moves Home nowhere by itself, so the move to Utility can only come from the flag
    // recorded earlier.
    chart.MainRTAHeld(); // the next outermost raise evaluates the recorded flag
    EXPECT_EQ(CMain::Utility, chart.getCMainState());
}

TEST(CMainTest, ConditionVariableSetters)
{
    RecordingChart chart;
    // Both variables start at 0, so the wizard's condition is not met yet.
    chart.setCMainState(CMain::Wizard);
    chart.journal.clear();
    // Above the bound: refused, no hook, nothing changes.
    EXPECT_FALSE(chart.SetWizardEntryValue(2, true));
    // The bound is 1: the values 2 and 7 are refused, while 1 is accepted further down.
    EXPECT_FALSE(chart.UpdateWizardExit(7, true));
    EXPECT_EQ(0, chart.getWizardEntry());
    EXPECT_EQ(0, chart.getWizardExit());
    EXPECT_TRUE(chart.journal.empty());

    // An accepted wizard-state change with both variables 0 stays in the wizard.
    chart.MainWizardStateChange(4);
    EXPECT_EQ(CMain::Wizard, chart.getCMainState());
    // The flag remains because the chart did not move. The next step depends on it: a variable set
    // later finds the event still waiting.
    EXPECT_TRUE(chart.eventFlag(ChartEventNumber("WizardStateChange")));
    // The model's exit report, outside any raise, evaluates at once; the
    // wizard's exit hook resets WizardEntry inside that state change without
    // evaluating again.
    chart.SetWizardEntryValue(1, false);
    // The waiting WizardStateChange flag and the new value 1 together meet the condition, so the
    // setter itself moves the chart, with no further raise.
    EXPECT_EQ(CMain::Home, chart.getCMainState());
    // WizardEntry is still 1 here, as no hook has reset it. The next wizard-state change therefore
    // leaves at once, and the exit hook switched on below brings the variable back to 0.
    chart.setCMainState(CMain::Wizard);
    chart.resetEntryOnWizardExit = true;
    chart.MainWizardStateChange(4);
    EXPECT_EQ(CMain::Home, chart.getCMainState());
    EXPECT_EQ(0, chart.getWizardEntry());
    // Both variables are 0 again, so the following wizard-state change stays in the wizard and
    // just leaves its flag for the exit value to act on.
    chart.setCMainState(CMain::Wizard);
    chart.MainWizardStateChange(4);
    chart.journal.clear();
    EXPECT_TRUE(chart.SetWizardExitValue(1, true));
    EXPECT_EQ(CMain::Home, chart.getCMainState());
    // The display of WizardEntry stands between exit and entry because the exit hook sets it
    // there; it is called although the value was 0 already. A second evaluation would have added
    // more state hooks to this list.
    EXPECT_EQ((std::vector<std::string>{"exit Wizard", "display WizardEntry 0", "entry Home", "display Home"}),
              chart.journal);
    // The exit hook resets WizardEntry alone, so the 1 stored by the setter stays.
    EXPECT_EQ(1, chart.getWizardExit()) << "WizardExit keeps the model's last value";
}

TEST(CMainTest, ASetterInsideAStateChangeStoresWithoutEvaluating)
{
    RecordingChart chart;
    chart.setCMainState(CMain::Wizard);
    // Leaves the WizardStateChange flag set, so that a single variable of 1 would be enough to
    // send the chart to Home.
    chart.MainWizardStateChange(4); // accepted, stays: both variables 0
    chart.setExitOnWizardExit = true;
    chart.journal.clear();
    // The wizard's exit hook stores WizardExit 1 during this change. With the waiting flag that
    // would meet the wizard's condition, so an evaluation at this point would lead to Home instead
    // of Utility.
    chart.setCMainState(CMain::Utility); // the application's own change
    EXPECT_EQ(CMain::Utility, chart.getCMainState());
    EXPECT_EQ(1, chart.getWizardExit());
    EXPECT_EQ((std::vector<std::string>{"exit Wizard", "entry Utility", "display Utility"}), chart.journal)
        << "no evaluation saw the half-done change";
}

// The chart's transitions as data: for each state the events that move it
// and where to; every other event leaves it. Function keys lead to their
// menus from Home, Wizard, Recall, Store, Utility and the other block menus.
struct ChartRow {
    CMain::eCMainState state;
    // Keyed by event name. An event that is absent must leave the state alone; one that names the
    // row's own state is a real self-transition, and the two are checked differently.
    std::map<std::string, CMain::eCMainState> moves;
};

// Gives the moves of the nine function keys without the one named, which a block menu uses to
// leave out its own key. A name that matches none, such as the empty default of WithFunctionKeys,
// leaves all nine in.
std::map<std::string, CMain::eCMainState> FunctionKeyMoves(std::string const& except)
{
    const std::map<std::string, CMain::eCMainState> all = {
        {"GEQPressed", CMain::GEQ},           {"XOVERPressed", CMain::XOver},
        {"PEQPressed", CMain::PEQ},           {"FenrixPressed", CMain::Fenrix},
        {"CompressorPressed", CMain::Compressor}, {"DelayPressed", CMain::Delay},
        {"SubharmonicPressed", CMain::Subharmonic}, {"LimiterPressed", CMain::Limiter},
        {"RTAPressed", CMain::RTA}};
    std::map<std::string, CMain::eCMainState> moves;
    for (auto const& m : all)
        if (m.first != except)
            moves.insert(m);
    return moves;
}

std::map<std::string, CMain::eCMainState> WithFunctionKeys(std::map<std::string, CMain::eCMainState> moves,
                                                           std::string const& except = "")
{
    // insert() does not replace an existing key, so an entry written out in the row wins over the
    // general one.
    for (auto const& m : FunctionKeyMoves(except))
        moves.insert(m);
    return moves;
}

std::vector<ChartRow> ChartTable()
{
    using S = CMain;
    // Seven rows are written out here and nine are added below. Their order does not matter,
    // because every row carries its state. In Home, SelectPressed and ConfigurationChangeDone lead
    // back to Home and so count as moves, not as ignored events.
    std::vector<ChartRow> rows = {
        {S::Main_Idle_Do_Nothing, {}},
        {S::Home, WithFunctionKeys({{"WizardStateChange", S::Wizard},
                                    {"ConfigurationChangeStart", S::Reconfigure},
                                    {"ConfigurationChangeDone", S::Home},
                                    {"SelectPressed", S::Home},
                                    {"WizardPressed", S::Wizard},
                                    {"RecallPressed", S::Recall},
                                    {"StorePressed", S::Store},
                                    {"UtilityPressed", S::Utility}})},
        // With both condition variables 0, a wizard-state change keeps the wizard.
        {S::Wizard, WithFunctionKeys({{"BackPressed", S::Home},
                                      {"RecallPressed", S::Recall},
                                      {"StorePressed", S::Store},
                                      {"UtilityPressed", S::Utility}})},
        {S::Reconfigure, {{"ConfigurationChangeStart", S::Reconfigure}, {"ConfigurationChangeDone", S::Home}}},
        {S::Recall, WithFunctionKeys({{"ConfigurationChangeStart", S::Reconfigure},
                                      {"ConfigurationChangeDone", S::Home},
                                      {"BackPressed", S::Home},
                                      {"WizardPressed", S::Wizard},
                                      {"RecallPressed", S::Home},
                                      {"RecallRelease", S::Home},
                                      {"StorePressed", S::Store},
                                      {"UtilityPressed", S::Utility}})},
        {S::Store, WithFunctionKeys({{"WizardStateChange", S::Wizard},
                                     {"ConfigurationChangeStart", S::Reconfigure},
                                     {"ConfigurationChangeDone", S::Home},
                                     {"BackPressed", S::Home},
                                     {"WizardPressed", S::Wizard},
                                     {"RecallPressed", S::Recall},
                                     {"StorePressed", S::Home},
                                     {"StoreRelease", S::Home},
                                     {"StoreHeld", S::Home},
                                     {"SelectReleased", S::Home},
                                     {"UtilityPressed", S::Utility}})},
        {S::Utility, WithFunctionKeys({{"WizardStateChange", S::Wizard},
                                       {"ConfigurationChangeStart", S::Reconfigure},
                                       {"ConfigurationChangeDone", S::Home},
                                       {"BackPressed", S::Home},
                                       {"WizardPressed", S::Wizard},
                                       {"RecallPressed", S::Recall},
                                       {"StorePressed", S::Store}})},
    };
    // Each block menu is paired with the key that opens it. In its own menu that key does nothing:
    // GEQPressed leads to GEQ from XOver but leaves GEQ as it is.
    const std::pair<CMain::eCMainState, const char*> blocks[] = {
        {S::GEQ, "GEQPressed"},         {S::Fenrix, "FenrixPressed"},   {S::Subharmonic, "SubharmonicPressed"},
        {S::XOver, "XOVERPressed"},     {S::Compressor, "CompressorPressed"}, {S::Limiter, "LimiterPressed"},
        {S::PEQ, "PEQPressed"},         {S::Delay, "DelayPressed"},     {S::RTA, "RTAPressed"}};
    // The nine block menus share one set of moves apart from their own key. HomeTimer appears in
    // these rows alone; elsewhere it must change nothing.
    for (auto const& block : blocks)
        rows.push_back({block.first, WithFunctionKeys({{"WizardStateChange", S::Wizard},
                                                       {"ConfigurationChangeStart", S::Reconfigure},
                                                       {"ConfigurationChangeDone", S::Home},
                                                       {"BackPressed", S::Home},
                                                       {"WizardPressed", S::Wizard},
                                                       {"RecallPressed", S::Recall},
                                                       {"StorePressed", S::Store},
                                                       {"UtilityPressed", S::Utility},
                                                       {"HomeTimer", S::Home}},
                                                      block.second)});
    return rows;
}

TEST(CMainTest, EveryStateAndEventPairFollowsTheTransitionTable)
{
    const std::vector<ChartRow> rows = ChartTable();
    // Seven rows plus nine blocks. A state without a row would otherwise go untested without
    // notice.
    ASSERT_EQ(16u, rows.size());
    for (ChartRow const& row : rows) {
        // Checks the spelling of the table first. A misspelt event would match no number in the
        // loop below, and its move would not be tested.
        for (auto const& move : row.moves)
            ASSERT_GE(ChartEventNumber(move.first), 0);
        for (int n = 0; n < CMain::kEventCount; ++n) {
            // A new chart for every pair, so no flag, variable or previous state carries over from
            // one event to the next.
            RecordingChart chart;
            chart.setCMainState(row.state);
            chart.journal.clear();
            RaiseChartEvent(chart, n);
            const auto move = row.moves.find(kChartEventNames[n]);
            if (move == row.moves.end()) {
                EXPECT_EQ(row.state, chart.getCMainState())
                    << kChartStateNames[row.state] << " on " << kChartEventNames[n];
                // An ignored event may run its handler and hook but no state hook before them.
                // rfind with position 0 tests whether the line starts with that word; a plain
                // self-transition would start with "exit" and fail.
                EXPECT_TRUE(chart.journal.empty() || chart.journal[0].rfind("handler", 0) == 0 ||
                            chart.journal[0].rfind("hook", 0) == 0)
                    << kChartStateNames[row.state] << " on " << kChartEventNames[n];
            } else {
                EXPECT_EQ(move->second, chart.getCMainState())
                    << kChartStateNames[row.state] << " on " << kChartEventNames[n];
                // Tells a self-transition from no move, which the current state alone cannot do:
                // the chart came from the idle state, so the previous state becomes Home on Home's
                // Select only if the move took place.
                EXPECT_EQ(row.state, chart.getPreviousCMainState());
            }
        }
    }
}

TEST(CMainTest, TheWizardLeavesOnAWizardStateChangeOnlyWithAConditionSet)
{
    struct WizardCase {
        int32_t entry, exit;
        CMain::eCMainState expected;
    };
    // All four combinations of the two variables: either one is enough to leave, and both together
    // still lead to Home.
    for (const WizardCase c : {WizardCase{0, 0, CMain::Wizard}, WizardCase{1, 0, CMain::Home},
                               WizardCase{0, 1, CMain::Home}, WizardCase{1, 1, CMain::Home}}) {
        RecordingChart chart;
        // Set while the chart is still idle, where no variable can cause a move, and before the
        // wizard is entered, so the raise below finds both values in place.
        chart.SetWizardEntryValue(c.entry, false);
        chart.SetWizardExitValue(c.exit, false);
        chart.setCMainState(CMain::Wizard);
        chart.MainWizardStateChange(3);
        EXPECT_EQ(c.expected, chart.getCMainState()) << "entry " << c.entry << " exit " << c.exit;
    }
}

} // namespace
