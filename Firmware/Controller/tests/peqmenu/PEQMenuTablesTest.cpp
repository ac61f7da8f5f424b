// The PEQ menu's records, lists and root lists without a model: the names
// and lists made from the two tables, the values initialize writes, the
// layout selector's clamp, the root list of each layout, and what every
// record does while its proxy is unbound.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/PEQEditor.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/peqmenu/PeqMenuRig.h"
#include "tests/support/LcdTextReader.h"

using BlockMenuTest::BlockMenuDriver;
using ControllerTest::LcdTextReader;
using PeqMenuTest::PeqRecordingHandler;
using PeqMenuTest::ResetPeqMenu;

namespace {

// One generated parameter as the test sees it: its name, block and list
// position, its record as it stands in the list, its proxy and the proxy
// its record uses.
struct PeqGenerated {
    // The name is the spelling of the record's identifier, taken by the macro, so the test can
    // compare it with a name built from block, kind and band.
    std::string name;
    unsigned int block;
    PeqKind kind;
    // Counts from 1 to 8; 0 marks the two block-wide kinds, Enable and Flatten.
    unsigned int band;
    // Holds a CPEQMenuParam pointer, not a pointer to the derived record. Code that casts it back
    // must name that same CPEQMenuParam type, or the cast is undefined.
    void* record;
    const void* proxy;
    const void* recordProxy;
};

// Expands the two tables once for each block, so a parameter added to the tables appears here
// without an edit. The expected names, values and the total of 168 are kept by hand in the tests.
std::vector<PeqGenerated> AllPeqGenerated()
{
    std::vector<PeqGenerated> all;
    unsigned int block = 0;
// The address of Name.proxy can equal that of the sv variable only if the record refers to the
// proxy; a record holding its own copy would show a different address.
#define PEQ_TEST_ENTRY(B, Name, Kind, Record, band)                                                                    \
    all.push_back(                                                                                                     \
        {#Name, block, PeqKind::Kind, band, static_cast<CPEQMenuParam<Record>*>(&Name), &sv##Name, &Name.proxy});
// Sets the block before its parameters expand, because each pushed entry copies the current value
// of block.
#define PEQ_TEST_BLOCK(B, index)                                                                                       \
    block = index;                                                                                                     \
    PEQ_MENU_BLOCK_PARAMS(PEQ_TEST_ENTRY, B)
    PEQ_MENU_BLOCKS(PEQ_TEST_BLOCK)
#undef PEQ_TEST_BLOCK
#undef PEQ_TEST_ENTRY
    return all;
}

// Indexed by the numeric value of PeqKind, so the words must stay in the order of its enumerators.
// The prefixes below are indexed by block number, which makes Pre block 3.
const char* const kPeqTestKindWords[] = {"PeqEnable", "PeqFlatten", "Type", "Freq", "Gain", "Q", "Slope"};
const char* const kPeqTestPrefixes[] = {"Low", "Mid", "High", "Pre"};

class PEQMenuTablesTest : public ::testing::Test {
protected:
    // The records, proxies and menu are globals shared by the tests, so they are cleared on both
    // sides of each one. The driver member is built before this reset and destroyed after the one
    // in TearDown.
    void SetUp() override { ResetPeqMenu(); }
    void TearDown() override { ResetPeqMenu(); }

    // The entries of the list on top, as read off the LCD (rows 8, 16, 24).
    static std::vector<std::string> ListedEntries(ControllerTest::LcdFrame const& frame)
    {
        const LcdTextReader reader(frame);
        std::vector<std::string> texts;
        // A blank row adds no entry, so a list of two gives two texts rather than two and an empty
        // one.
        for (int y : {8, 16, 24}) {
            const std::string text = reader.ReadAt(10, y, Font3x5Font).text;
            if (!text.empty())
                texts.push_back(text);
        }
        return texts;
    }

    PeqRecordingHandler handler;
    // Must stay declared after handler: members are initialised in declaration order and the
    // driver is given the handler.
    BlockMenuDriver<CPEQMenu> driver{_PEQMenu, handler};
};

TEST_F(PEQMenuTablesTest, NamesListsAndProxiesAreOneToOne)
{
    const std::vector<PeqGenerated> all = AllPeqGenerated();
    // Four blocks of 42: Enable and Flatten, then five kinds for each of eight bands (2 + 8 * 5).
    ASSERT_EQ(168u, all.size());
    // Sets drop duplicates, so a size of 168 after the loop proves that no name, proxy or record
    // occurs twice.
    std::set<std::string> names;
    std::set<const void*> proxies;
    std::set<void*> records;
    for (PeqGenerated const& p : all) {
        SCOPED_TRACE(p.name);
        names.insert(p.name);
        proxies.insert(p.proxy);
        records.insert(p.record);
        EXPECT_EQ(p.proxy, p.recordProxy) << "each record uses the proxy of its own name";
        // The name is the block's prefix and the kind's word (with the band).
        const std::string word = kPeqTestKindWords[static_cast<unsigned>(p.kind)];
        // Block 1, band 4 and Freq give "MidBand4Freq"; block 0, band 0 and Enable give
        // "LowPeqEnable".
        const std::string expected =
            std::string(kPeqTestPrefixes[p.block]) + (p.band == 0 ? word : "Band" + std::to_string(p.band) + word);
        EXPECT_EQ(expected, p.name);
        const unsigned int index = PeqListIndex(p.kind, p.band);
        // Has to stop the test on failure, since the index is used on the list in the next check.
        ASSERT_LT(index, kPeqParamsPerBlock);
        EXPECT_EQ(p.record, PeqParamList(p.block)[index]);
        // PeqKindAt and PeqBandAt must undo PeqListIndex, so a position leads back to the kind and
        // band it came from.
        EXPECT_EQ(p.kind, PeqKindAt(index));
        EXPECT_EQ(p.band, PeqBandAt(index));
        EXPECT_NE(nullptr, PeqRowOpsOf(PeqParamList(p.block))[index]);
    }
    EXPECT_EQ(168u, names.size());
    EXPECT_EQ(168u, proxies.size());
    EXPECT_EQ(168u, records.size());
    // With 42 records a block, 41 is the last position. The inner cast gives the base pointer the
    // list stores, the outer one drops its type for the comparison.
    EXPECT_EQ(static_cast<void*>(static_cast<CPEQMenuParam<int>*>(&LowBand8Slope)), MenuLowPEQParamList[41]);
    EXPECT_EQ(static_cast<void*>(static_cast<CPEQMenuParam<int>*>(&PreBand8Slope)), MenuPrePEQParamList[41]);
    EXPECT_EQ(MenuPrePEQParamList, PeqParamList(3));
    // Blocks run from 0 to 3, so 4 is the first number without a list.
    EXPECT_EQ(nullptr, PeqParamList(4));
    // An array of the right length that is not one of the four lists has no row operations, and
    // neither has a null list.
    void* foreign[kPeqParamsPerBlock] = {};
    EXPECT_EQ(nullptr, PeqRowOpsOf(foreign));
    EXPECT_EQ(nullptr, PeqRowOpsOf(nullptr));
}

TEST_F(PEQMenuTablesTest, InitializeFillsEveryRecord)
{
    // The fixture's reset left numbers at zero and texts empty, so whatever the checks below find
    // was written by this call.
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The spot values.
    EXPECT_EQ(2000.0f, MidBand4Freq.value);
    EXPECT_EQ(2000.0f, MidBand4Freq.defaultValue);
    EXPECT_EQ(20000.0f, MidBand4Freq.max);
    EXPECT_EQ(20.0f, MidBand4Freq.min);
    EXPECT_EQ(1.0f, MidBand4Freq.step);
    EXPECT_EQ("BAND4 FREQUENCY", MidBand4Freq.label);
    EXPECT_EQ("%0.0f Hz", MidBand4Freq.format);
    EXPECT_EQ("Tunora", PrePeqEnable.label);
    EXPECT_EQ("PARAMETRIC EQ", HighPeqEnable.label);
    // Only the Pre block has a third flatten choice, so its highest value is 2 where the other
    // blocks stop at 1.
    EXPECT_EQ(static_cast<ePrePeqFlatten>(2), PrePeqFlatten.max);
    EXPECT_EQ(static_cast<eLowPeqFlatten>(1), LowPeqFlatten.max);
    EXPECT_EQ(static_cast<eMidPeqFlatten>(1), MidPeqFlatten.max);
    EXPECT_EQ(static_cast<eHighPeqFlatten>(1), HighPeqFlatten.max);
    EXPECT_EQ("BAND5 SLOPE", HighBand5Slope.label);

    // Every record, by kind and band.
    const float frequencies[] = {80, 200, 500, 2000, 5000, 15000, 15000, 15000};
    // Doubles hold the int and float values alike, so one table row can serve records of either
    // type.
    struct Expected {
        double value, max, min, step;
        const char* format;
    };
    for (PeqGenerated const& p : AllPeqGenerated()) {
        SCOPED_TRACE(p.name);
        // The row operations take the untyped record, which lets the loop treat all value types
        // alike.
        PeqRowOps const& ops = *PeqRowOpsOf(PeqParamList(p.block))[PeqListIndex(p.kind, p.band)];
        const std::string n = std::to_string(p.band);
        std::string label;
        Expected e{};
        switch (p.kind) {
        case PeqKind::Enable:
            label = p.block == 3 ? "Tunora" : "PARAMETRIC EQ";
            e = {1, 1, 0, 1, "%d"};
            break;
        case PeqKind::Flatten:
            label = "FLATTEN";
            e = {0, p.block == 3 ? 2.0 : 1.0, 0, 1, "%d"};
            break;
        case PeqKind::Type:
            label = "BAND" + n + " TYPE";
            e = {0, 2, 0, 1, "%d"};
            break;
        case PeqKind::Freq:
            label = "BAND" + n + " FREQUENCY";
            // Bands count from 1 and the array from 0: band 4 reads frequencies[3], which is 2000.
            e = {frequencies[p.band - 1], 20000, 20, 1, "%0.0f Hz"};
            break;
        case PeqKind::Gain:
            label = "BAND" + n + " GAIN";
            e = {0, 20, -20, 0.5, "%0.1f dB"};
            break;
        case PeqKind::Q:
            label = "BAND" + n + " Q";
            // The 0.1f literals must stay floats. The record's float widened to double equals 0.1f
            // widened, but not the double 0.1, and the comparison is exact.
            e = {1, 35, 0.1f, 0.1f, "%0.1f dB"};
            break;
        case PeqKind::Slope:
            label = "BAND" + n + " SLOPE";
            e = {3, 12, 3, 1, "%d"};
            break;
        }
        EXPECT_EQ(label, ops.label(p.record));
        // The fields by kind: the record's value type decides the cast.
        auto check = [&](auto* r) {
            EXPECT_EQ(e.value, static_cast<double>(r->value));
            EXPECT_EQ(e.value, static_cast<double>(r->defaultValue));
            EXPECT_EQ(e.max, static_cast<double>(r->max));
            EXPECT_EQ(e.min, static_cast<double>(r->min));
            EXPECT_EQ(e.step, static_cast<double>(r->step));
            EXPECT_EQ(e.format, r->format);
        };
        // The untyped pointer needs its exact type back. Flatten and Type records have an
        // enumeration of their own for each name, which a kind known only at run time cannot
        // select.
        if (p.kind == PeqKind::Freq || p.kind == PeqKind::Gain || p.kind == PeqKind::Q)
            check(static_cast<CPEQMenuParam<float>*>(p.record));
        else if (p.kind == PeqKind::Enable || p.kind == PeqKind::Slope)
            check(static_cast<CPEQMenuParam<int>*>(p.record));
        else
            EXPECT_EQ(label, ops.label(p.record)); // the enumerations' fields are checked below
    }
    EXPECT_EQ(static_cast<eLowBand3Type>(2), LowBand3Type.max);
    EXPECT_EQ(static_cast<ePreBand8Type>(0), PreBand8Type.value);
    EXPECT_EQ("%d", PreBand8Type.format);
    EXPECT_EQ("MenuConfig", PeqMenuConfig.label);
    EXPECT_EQ("%d", PeqMenuConfig.format);
    EXPECT_EQ(static_cast<ePeqMenuConfig>(2), PeqMenuConfig.max);
}

struct PeqConfigCase {
    int stored;
    int held;
};

// The mode stores the layout through the record's clamp, which needs the
// limits initialize gives: before it every layout would read 0.
TEST_F(PEQMenuTablesTest, TheLayoutSelectorClampsOnlyOnceInitialized)
{
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Both limits are still 0 from the reset, so the 2 is clamped to 0.
        PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(2), Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(0, static_cast<int>(PeqMenuConfig.value));
    }
    driver.ConfigurationDone();
    // The limits are now 0 and 2: 3 comes down to 2 and -1 up to 0, while values inside pass
    // unchanged.
    const PeqConfigCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 0}};
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (PeqConfigCase const& c : cases) {
        PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(c.stored), Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(c.held, static_cast<int>(PeqMenuConfig.value)) << c.stored;
        // The text follows the held value, not the one asked for: after storing 3 it reads "2".
        EXPECT_EQ(std::to_string(c.held), PeqMenuConfig.Display());
    }
}

struct PeqRootCase {
    int config;
    sMenuItem* root;
    const char* text;
    // In list order, since the test compares the first three and then the last with what the LCD
    // shows.
    std::vector<std::string> entries;
};

TEST_F(PEQMenuTablesTest, EachLayoutOpensItsBlockList)
{
    driver.ConfigurationDone();
    const PeqRootCase cases[] = {
        {0,
         &MenuPeqHML,
         "2x5,2x6 MENU",
         {"Tunora MENU", "HIGH OUTPUT PEQ MENU", "MID OUTPUT PEQ MENU", "LOW OUTPUT PEQ MENU"}},
        {1, &MenuPeqHL, "2x3,2x4 MENU", {"Tunora MENU", "HIGH OUTPUT PEQ MENU", "LOW OUTPUT PEQ MENU"}},
        {2, &MenuPeqH, "2x2 MENU", {"Tunora MENU", "HIGH OUTPUT PEQ MENU"}},
    };
    for (PeqRootCase const& c : cases) {
        SCOPED_TRACE(c.text);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(c.config), Junctra::SV_ASPECT_UNITS);
            EXPECT_EQ(c.root, PEQMenu::GetRootMenu());
            EXPECT_EQ(c.root, _PEQMenu.GetRootMenu());
            EXPECT_EQ(c.text, c.root->text());
        }
        // Reopens the menu on the root list of the layout just stored. Unlike initialize, this
        // call must leave the layout alone, or each case would show the full list.
        driver.ConfigurationDone();
        ASSERT_EQ(1u, _PEQMenu.EditorCount());
        ASSERT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_PEQMenu.TopEditor()));
        driver.Enter();
        // Three rows from line 8 and no title: the last entry comes into
        // view by scrolling.
        std::vector<std::string> seen = ListedEntries(driver.Draw());
        // Layout 0 has four entries, of which three fit; layout 2 has only two, so the count is
        // capped at the list's size.
        EXPECT_EQ(std::vector<std::string>(c.entries.begin(),
                                           c.entries.begin() + (c.entries.size() > 3 ? 3 : c.entries.size())),
                  seen);
        // The 40 is well beyond the four entries of the longest list, so the list must hold at its
        // end with the last entry on the lowest filled row.
        driver.Encoder(3, 40);
        const std::vector<std::string> last = ListedEntries(driver.Draw());
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(c.entries.back(), last.back());
        driver.Exit();
    }
    // A selector outside its range (never stored through the clamp) opens
    // the full list.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Written directly because SetValue would clamp 7 to 2 and the shortest list would open
    // instead.
    PeqMenuConfig.value = static_cast<ePeqMenuConfig>(7);
    EXPECT_EQ(&MenuPeqHML, PEQMenu::GetRootMenu());
}

TEST_F(PEQMenuTablesTest, InitializeOpensTheFullListAndDropsEveryOpenPage)
{
    driver.ConfigurationDone();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(2), Junctra::SV_ASPECT_UNITS);
        // Puts the Pre block's page over the root list, so that initialize has a second page to
        // drop.
        _PEQMenu.OnEditorCreated(MenuPrePEQ.factory(&_PEQMenu));
        ASSERT_EQ(2u, _PEQMenu.EditorCount());
        _PEQMenu.initialize(&handler);
        EXPECT_EQ(1u, _PEQMenu.EditorCount());
        EXPECT_EQ(0, static_cast<int>(PeqMenuConfig.value));
    }
    driver.Enter();
    // "MID OUTPUT PEQ MENU" is the telling entry: the lists of layouts 1 and 2 do not have it.
    EXPECT_EQ((std::vector<std::string>{"Tunora MENU", "HIGH OUTPUT PEQ MENU", "MID OUTPUT PEQ MENU"}),
              ListedEntries(driver.Draw()));
}

// Without a model every proxy is unbound: sets and bumps go nowhere, reads
// are 0, the text "0" and every enumeration text "EMPTY"; OnEntry copies
// the zeros in.
TEST_F(PEQMenuTablesTest, UnboundRecordsReadZeroAndSendNothing)
{
    driver.ConfigurationDone();
    // Has to follow ConfigurationDone: the defaults are then in the records, and the zeros found
    // later show that entering overwrote them.
    driver.Enter();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (PeqGenerated const& p : AllPeqGenerated()) {
        SCOPED_TRACE(p.name);
        PeqRowOps const& ops = *PeqRowOpsOf(PeqParamList(p.block))[PeqListIndex(p.kind, p.band)];
        EXPECT_NO_THROW(ops.set(p.record, 1, SV_ASPECT_OWN));
        EXPECT_NO_THROW(ops.bump(p.record, -1, Junctra::SV_ASPECT_STEP));
        EXPECT_EQ(0.0, ops.value(p.record));
        EXPECT_EQ("0", ops.display(p.record));
    }
    // The default was 80 and the minimum 20, so the 0 also shows that the copy on entry is not
    // clamped.
    EXPECT_EQ(0.0f, LowBand1Freq.value) << "OnEntry copied the unbound read, not the default";
    EXPECT_EQ(0, PrePeqEnable.value);
    EXPECT_EQ("EMPTY", PrePeqEnable.Display(1));
    EXPECT_EQ("EMPTY", PrePeqFlatten.Display(static_cast<ePrePeqFlatten>(0)));
    EXPECT_EQ("EMPTY", HighBand8Type.Display(static_cast<eHighBand8Type>(0)));
    EXPECT_EQ("EMPTY", LowBand2Gain.Display(0.0f));
    // None of the 168 sets and bumps above may reach the change handler.
    EXPECT_TRUE(handler.Reports().empty());
}

} // namespace
