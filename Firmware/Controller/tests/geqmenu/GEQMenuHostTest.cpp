// The GEQ menu's host: the root by EqMenuConfig, initialize (the records'
// numbers and texts, always the stereo page first), reconfig (the
// configured root, inactive, one editor), the dual-mono list and its pages,
// a binding that throws part-way, and OnEntry (copies of the held values,
// zeros before any report, the top page shown).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "menus/blocks/GEQEditor.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/geqmenu/GEQMenuTestRig.h"

using ControllerTest::eventually;
using GeqMenuTest::GeqPath;
using GeqMenuTest::GeqStoringHandler;
using GeqMenuTest::StateGuard;

namespace {

class GeqHostTest : public ::testing::Test {
protected:
    // These tests work on the global menu and its records, so each starts and ends with them
    // unbound.
    void SetUp() override { GeqMenuTest::UnbindGeqMenu(); }
    void TearDown() override { GeqMenuTest::UnbindGeqMenu(); }
    // Null when the top editor is not a GEQEditor, which is how the tests tell the dual-mono list
    // from a band page.
    static GEQEditor* TopPage() { return dynamic_cast<GEQEditor*>(_GEQMenu.TopEditor()); }

    GeqStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CGEQMenu> driver{_GEQMenu, handler};
};

TEST_F(GeqHostTest, TheRootFollowsEqMenuConfig)
{
    struct GeqRootCase {
        int config;
        sMenuItem* root;
    };
    // Only 1 selects the list. Values outside the two known ones, here 2 and -1, fall back to the
    // stereo root.
    const GeqRootCase roots[] = {{0, &StereoMenuGEQ}, {1, &LRMenuGEQ}, {2, &StereoMenuGEQ}, {-1, &StereoMenuGEQ}};
    StateGuard guard(getStateMutex());
    for (GeqRootCase const& c : roots) {
        EqMenuConfig.value = static_cast<eEqMenuConfig>(c.config);
        // The static function and the menu's own method have to agree for each value.
        EXPECT_EQ(c.root, GEQMenu::GetRootMenu()) << c.config;
        EXPECT_EQ(c.root, _GEQMenu.GetRootMenu()) << c.config;
    }
}

TEST_F(GeqHostTest, InitializeFillsTheRecordsAndAlwaysOpensTheStereoPage)
{
    StateGuard guard(getStateMutex());
    // Dual mono and a gain of 5 are put in beforehand, so the checks below show that initialize
    // resets both. The reset configuration is also why the stereo page opens although 1 was set.
    EqMenuConfig.value = static_cast<eEqMenuConfig>(1);
    StereoGainArray.value[4] = 5.0f;
    _GEQMenu.initialize(&handler);

    EXPECT_EQ(&handler, _GEQMenu.ModeHandler());
    ASSERT_EQ(1u, _GEQMenu.EditorCount());
    GEQEditor* page = TopPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("STEREO", page->TabTitle());
    EXPECT_EQ(StereoMenuGEQParamList, page->List());
    EXPECT_FALSE(page->IsActive());
    // The page has no DONE row, which would make the count one larger.
    EXPECT_EQ(GEQEditor::kRows, static_cast<unsigned int>(page->RowCount()));

    EXPECT_EQ(0, static_cast<int>(EqMenuConfig.value));
    EXPECT_EQ(1, static_cast<int>(EqMenuConfig.max));
    EXPECT_EQ(0, static_cast<int>(EqMenuConfig.min));
    EXPECT_EQ("MenuConfig", EqMenuConfig.label);
    for (GeqSide const& side : kGeqSides) {
        SCOPED_TRACE(side.object);
        EXPECT_TRUE(side.enable->value);
        EXPECT_TRUE(side.enable->defaultValue);
        EXPECT_TRUE(side.enable->max);
        EXPECT_FALSE(side.enable->min);
        EXPECT_EQ("GRAPHIC EQ", side.enable->label);
        EXPECT_EQ("%d", side.enable->format);
        EXPECT_EQ(0, static_cast<int>(side.quickCurve->value));
        EXPECT_EQ(5, static_cast<int>(side.quickCurve->max));
        EXPECT_EQ(0, static_cast<int>(side.quickCurve->min));
        EXPECT_EQ(1, static_cast<int>(side.quickCurve->step));
        EXPECT_EQ("QUICK CURVE", side.quickCurve->label);
        EXPECT_EQ(12.0f, side.gains->max);
        EXPECT_EQ(-12.0f, side.gains->min);
        EXPECT_EQ(1.0f, side.gains->step);
        EXPECT_EQ(0.0f, side.gains->defaultValue);
        EXPECT_EQ("%0.0f dB", side.gains->format);
        for (unsigned int band = 0; band < kGeqBands; ++band) {
            // Covers band 4 of the stereo side too, which held 5 before the call.
            EXPECT_EQ(0.0f, side.gains->value[band]) << band;
            EXPECT_EQ(kGeqBandNames[band], side.gains->label[band]) << band;
        }
    }
    // The loop compares the labels only with kGeqBandNames, so a shifted table would still pass
    // it. These three tie fixed indexes to their texts.
    EXPECT_EQ("1.0 kHz", StereoGainArray.label[17]);
    EXPECT_EQ("20.0 kHz", LeftGainArray.label[30]);
    EXPECT_EQ("31.5 Hz", RightGainArray.label[2]);
}

TEST_F(GeqHostTest, ReconfigLeavesOneInactiveRootOfTheConfiguredShape)
{
    struct GeqShapeCase {
        int config;
        bool list;
    };
    // The order makes reconfig replace a stereo page by the list, the list by a page, a page by
    // another page, and a page by the list again. The value 2 counts as stereo here as well.
    const GeqShapeCase shapes[] = {{1, true}, {0, false}, {2, false}, {1, true}};
    driver.ConfigurationDone();
    for (GeqShapeCase const& c : shapes) {
        SCOPED_TRACE(c.config);
        StateGuard guard(getStateMutex());
        EqMenuConfig.value = static_cast<eEqMenuConfig>(c.config);
        _GEQMenu.reconfig(&handler);
        ASSERT_EQ(1u, _GEQMenu.EditorCount());
        IEditor* root = _GEQMenu.TopEditor();
        if (c.list) {
            EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(root));
        } else {
            ASSERT_NE(nullptr, TopPage());
            EXPECT_EQ("STEREO", TopPage()->TabTitle());
            EXPECT_FALSE(TopPage()->IsActive());
        }
        // A later change of the configuration waits for the next reconfig.
        EqMenuConfig.value = static_cast<eEqMenuConfig>(c.list ? 0 : 1);
        // The root is chosen inside reconfig alone: writing the other value to the record leaves
        // the same editor object on top.
        EXPECT_EQ(root, _GEQMenu.TopEditor());
    }
}

TEST_F(GeqHostTest, TheDualMonoListOpensTheLeftAndTheRightPage)
{
    EXPECT_EQ("LEFT GEQ MENU", LRMenuGEQItems[0].text());
    EXPECT_EQ("RIGHT GEQ MENU", LRMenuGEQItems[1].text());
    EXPECT_EQ("STEREO GEQ MENU", StereoMenuGEQ.text());
    EXPECT_EQ("LR MENU", LRMenuGEQ.text());
    driver.ConfigurationDone();
    {
        // The record and reconfig are handled under the state mutex, and the guard ends before the
        // driver plays the keys.
        StateGuard guard(getStateMutex());
        EqMenuConfig.value = static_cast<eEqMenuConfig>(1);
        _GEQMenu.reconfig(&handler);
    }
    driver.Enter();
    // The list opens with its first item selected, so SELECT puts the left page on top of it: two
    // editors.
    EXPECT_EQ(0, driver.Select());
    ASSERT_EQ(2u, _GEQMenu.EditorCount());
    {
        StateGuard guard(getStateMutex());
        ASSERT_NE(nullptr, TopPage());
        EXPECT_EQ("LEFT", TopPage()->TabTitle());
        EXPECT_EQ(LeftMenuGEQParamList, TopPage()->List());
        EXPECT_TRUE(TopPage()->IsActive());
        EXPECT_EQ(33, TopPage()->RowCount());
    }
    // Holding the GEQ key closes the left page and opens the next item.
    EXPECT_EQ(0, driver.BlockKeyHeld());
    // Still two, as the right page took the place of the left one instead of being stacked on it.
    // The page itself answers a held key with 4; the menu acts on that, and its caller sees 0.
    ASSERT_EQ(2u, _GEQMenu.EditorCount());
    {
        StateGuard guard(getStateMutex());
        ASSERT_NE(nullptr, TopPage());
        EXPECT_EQ("RIGHT", TopPage()->TabTitle());
        EXPECT_EQ(RightMenuGEQParamList, TopPage()->List());
    }
    // The first BACK closes the right page and returns 0. The second returns 1 to leave the menu
    // but does not remove the list, so one editor remains for the next entry.
    EXPECT_EQ(0, driver.Back());
    EXPECT_EQ(1, driver.Back()) << "the list is the last editor";
    EXPECT_EQ(1u, _GEQMenu.EditorCount());
}

// Forwards to the fake console, but refuses one state variable.
class GeqRefusingDriver : public IModelDriver {
public:
    GeqRefusingDriver(std::shared_ptr<IModelDriver> forward, std::string object, std::string sv)
        : inner(std::move(forward)), refusedObject(std::move(object)), refusedSv(std::move(sv))
    {
    }
    virtual ~GeqRefusingDriver() = default;
    // Listeners are not kept, so no configuration events come through this driver. It serves only
    // to answer the bindings.
    void addListener(IListener*) override {}
    void removeListener(IListener*) override {}
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath& path, bool polled, OV2::PyxDataType type) override
    {
        OV2::PyxString object;
        OV2::PyxString sv;
        path.getObject(object, Junctra::NetPath::NP_CONSOLE);
        path.getSV(sv);
        // Both names have to match: the quick curves of the other sides and the other variables of
        // the same object still reach the inner driver.
        if (std::string(object) == refusedObject && std::string(sv) == refusedSv)
            throw std::runtime_error("refused");
        return inner->getSV(path, polled, type);
    }
    bool LinkUp() override { return inner->LinkUp(); }

private:
    std::shared_ptr<IModelDriver> inner;
    std::string refusedObject;
    std::string refusedSv;
};

TEST_F(GeqHostTest, ABindingThatThrowsEndsReconfigThereAndKeepsTheStack)
{
    GeqMenuTest::GeqConsoleRig rig;
    GeqMenuTest::AddGeqVariables(rig.fake);
    driver.ConfigurationDone();
    // Declared after the rig and so destroyed before it: the mutex is free again when the rig goes
    // down.
    StateGuard guard(getStateMutex());
    IEditor* root = _GEQMenu.TopEditor();
    // Kept to show later that this binding was not touched: the left gains are bound after the
    // left quick curve.
    Junctra::GuiSV* leftBand0 = svLeftGainArray[0].registration.getSV();
    ASSERT_NE(nullptr, leftBand0);
    ASSERT_NE(nullptr, svLeftQuickCurve.registration.getSV());

    // Wraps the rig's mailbox, so the bindings made ahead of the refused one succeed as usual.
    publishModelDriver(std::make_shared<GeqRefusingDriver>(rig.mailbox, "LeftGEQ", "QuickCurve"));
    EqMenuConfig.value = static_cast<eEqMenuConfig>(1);
    EXPECT_THROW(_GEQMenu.reconfig(&handler), std::runtime_error);
    // The bindings come before the stack is rebuilt. A throw among them therefore leaves the
    // stereo page in place, although the configuration already asks for the list.
    EXPECT_EQ(root, _GEQMenu.TopEditor()) << "the stack is left as it was";
    EXPECT_EQ(1u, _GEQMenu.EditorCount());
    EXPECT_NE(nullptr, svStereoGainArray[30].registration.getSV());
    EXPECT_NE(nullptr, svLeftEqEnable.registration.getSV()) << "bound before the failure";
    // A binding is released before its replacement is requested, so a refused request leaves it
    // empty instead of restoring the old one.
    EXPECT_EQ(nullptr, svLeftQuickCurve.registration.getSV()) << "its old binding already dropped";
    EXPECT_EQ(leftBand0, svLeftGainArray[0].registration.getSV()) << "later ones keep their binding";

    // With the rig's own driver back, the same call runs to its end. The configuration is still 1,
    // so the list now becomes the root.
    publishModelDriver(rig.mailbox);
    _GEQMenu.reconfig(&handler);
    EXPECT_NE(nullptr, svLeftQuickCurve.registration.getSV());
    EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_GEQMenu.TopEditor()));
}

TEST_F(GeqHostTest, OnEntryCopiesTheHeldValuesAndShowsTheTopPage)
{
    // Before any binding: everything reads 0, the page is still shown.
    driver.ConfigurationDone();
    {
        // Values other than 0 are written first, so the zeros found after Enter can only come from
        // the copying on entry.
        StateGuard guard(getStateMutex());
        for (GeqSide const& side : kGeqSides) {
            side.enable->value = true;
            side.quickCurve->value = static_cast<eStereoQuickCurve>(3);
            side.gains->value.fill(4.0f);
        }
    }
    driver.Enter();
    {
        StateGuard guard(getStateMutex());
        for (GeqSide const& side : kGeqSides) {
            SCOPED_TRACE(side.object);
            EXPECT_FALSE(side.enable->value);
            EXPECT_EQ(0, static_cast<int>(side.quickCurve->value));
            for (float gain : side.gains->value)
                EXPECT_EQ(0.0f, gain);
        }
        ASSERT_NE(nullptr, TopPage());
        EXPECT_TRUE(TopPage()->IsActive());
    }
    driver.Exit();

    // A report while the menu was not shown (nobody stored it) arrives
    // with the next entry.
    // The handler is made before the console and so outlives it: reports
    // keep arriving on the console's thread until the rig is gone, and the
    // bindings pass every one of them to the handler.
    CModeEventHandler homeScreen;
    GeqMenuTest::GeqConsoleRig rig;
    GeqMenuTest::AddGeqVariables(rig.fake);
    // A second driver on the same global menu, this time with a handler that does not store
    // reports in the records. The fixture's handler would blur the difference between a held value
    // and a copied one.
    BlockMenuTest::BlockMenuDriver<CGEQMenu> home{_GEQMenu, homeScreen};
    home.ConfigurationDone();
    rig.fake.pushChange(GeqPath("LeftGEQ", "125 Hz"), "-6");
    rig.fake.pushChange(GeqPath("RightGEQ", "QuickCurve"), "4");
    // Waits for the values held by the bindings, which GetValue returns; the records' own value
    // fields are checked separately below.
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return LeftGainArray.GetValue(8) == -6.0f && RightQuickCurve.GetValue() == 4 && StereoEqEnable.GetValue();
    }));
    {
        StateGuard guard(getStateMutex());
        // The binding already holds -6 while the record still has the 0 from before: only the next
        // entry copies it.
        EXPECT_EQ(0.0f, LeftGainArray.value[8]);
    }
    home.Enter();
    // Locals are destroyed in reverse order, so this guard frees the mutex before the rig and its
    // console thread go away.
    StateGuard guard(getStateMutex());
    EXPECT_EQ(-6.0f, LeftGainArray.value[8]);
    EXPECT_EQ(4, static_cast<int>(RightQuickCurve.value));
    EXPECT_TRUE(StereoEqEnable.value);
    EXPECT_TRUE(LeftEqEnable.value);
}

TEST_F(GeqHostTest, OnEntryWithAnEmptyStackOnlyCopiesTheValues)
{
    StateGuard guard(getStateMutex());
    // Nothing is bound here, so the copy on entry has to turn this 3 into 0.
    StereoGainArray.value[0] = 3.0f;
    // This test never plays a configuration done, so no root editor was made, and OnEntry has to
    // cope without a top page to show.
    ASSERT_EQ(0u, _GEQMenu.EditorCount());
    _GEQMenu.OnEntry();
    EXPECT_EQ(0.0f, StereoGainArray.value[0]);
    EXPECT_EQ(0u, _GEQMenu.EditorCount());
}

} // namespace
