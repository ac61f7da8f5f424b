// The wizard's speaker and amplifier choosers: brand and model lists built
// from the model's enumeration list (custom record, unreadable texts), the
// key results and levels, the encoder writing record texts back, the
// replacement of a value that is no record, the loading screen, headings,
// the powered amplifier form, binding only once the page is whole and
// releasing first when it goes, refused texts, and the quoting of record
// texts on the console.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/EditorNew.h"
#include "menus/wizard/WizardAmpChooser.h"
#include "menus/wizard/WizardSpeakerChooser.h"
#include "modes/StateMutex.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
using Junctra::SV_ASPECT_TYPE;

// Goes through the record's own createXML, so the tests compare against exactly the text the
// writer makes. Type is the same for all, which leaves brand, series and model as the difference
// between two cabinets.
std::string Cabinet(std::string const& brand, std::string const& series, std::string const& model)
{
    OV2::CabinetInfo record;
    record.Brand = brand;
    record.Series = series;
    record.Model = model;
    record.Type = "Full Range";
    OV2::PyxString text;
    record.createXML(text);
    return text;
}

// Amplifier counterpart of Cabinet(). The speaker tests also use it for text that is well-formed
// XML but a record of the wrong kind.
std::string Amplifier(std::string const& brand, std::string const& series, std::string const& model)
{
    OV2::AmplifierInfo record;
    record.Brand = brand;
    record.Series = series;
    record.Model = model;
    OV2::PyxString text;
    record.createXML(text);
    return text;
}

// The model's choice state variable as the page's proxy sees it: the test
// offers the enumeration list and echoes values; every set is recorded. It
// can deliver a report as soon as a handler is registered, or while one is
// being removed, as a report in flight would.
class ChoiceSV : public Junctra::GuiSV {
public:
    ChoiceSV() : GuiSV(Junctra::NetPath(), 0) {}
    void addCallback(Junctra::GuiSVHandler* handler, SV_ASPECT_TYPE aspect) override
    {
        // Stored before any report goes out, so that a report on binding can already reach this
        // handler.
        handlers.emplace_back(handler, aspect);
        // Waits for the TEXT registration. Deliver() then finds the handlers already registered
        // for ENUMS, so the early report has an effect only if the page registered ENUMS first.
        if (reportOnBind && aspect == Junctra::SV_ASPECT_TEXT)
            Deliver(Junctra::SV_ASPECT_ENUMS);
    }
    void removeCallback(Junctra::GuiSVHandler* handler, SV_ASPECT_TYPE aspect) override
    {
        // A registration is the pair of handler and aspect, and one call takes away one pair. The
        // break is needed because erase() invalidates the iterator the loop would advance.
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (it->first == handler && it->second == aspect) {
                handlers.erase(it);
                break;
            }
        // Runs after the erase, so the pair just removed stays silent while the page's other
        // registration, if still present, is called in the middle of the page's teardown.
        if (reportOnRelease) {
            Deliver(Junctra::SV_ASPECT_ENUMS);
            Deliver(Junctra::SV_ASPECT_TEXT);
        }
    }
    void getEnums(std::vector<OV2::PyxString>& out) override { out.assign(enums.begin(), enums.end()); }
    void requestValue(SV_ASPECT_TYPE aspect) override { requests.push_back(aspect); }
    void requestMeterValue(SV_ASPECT_TYPE) override {}
    // Only the TEXT aspect carries a value; the others get an empty PyxValue. The validity check
    // below follows the same split and stays false until Offer() or Echo() has run.
    OV2::PyxValue getCurrentValue(SV_ASPECT_TYPE aspect) override
    {
        return aspect == Junctra::SV_ASPECT_TEXT ? OV2::PyxValue(OV2::PyxString(value)) : OV2::PyxValue();
    }
    bool isCurrentValueValid(SV_ASPECT_TYPE aspect) override { return aspect == Junctra::SV_ASPECT_TEXT && valid; }
    // Records the write and leaves value alone. The page therefore sees its own write come back
    // only when a test calls Echo() or EchoLastSet(), which lets the tests look at the time in
    // between.
    void setValue(SV_ASPECT_TYPE aspect, const OV2::PyxValue& v) override
    {
        sets.push_back(v.toString());
        setAspects.push_back(aspect);
    }
    void bumpValue(SV_ASPECT_TYPE, const OV2::PyxValue&) override {}
    void getAttribute() override {}
    void lock() override {}
    void unlock() override {}
    OV2::PyxDataType getRawDataType() override { return OV2::PyxStringType; }
    void setRawDataType(OV2::PyxDataType) override {}
    void subscribe(SV_ASPECT_TYPE, bool) override {}
    void unsubscribe(SV_ASPECT_TYPE, bool) override {}
    bool unsubscribe() override { return true; }
    void resubscribe() override {}

    // The model's enumeration list and value arrive (aspect 5).
    void Offer(std::vector<std::string> list, std::string current)
    {
        // List, value and valid flag are all in place before the report, because a handler reads
        // them back through getEnums() and getCurrentValue(). No TEXT report follows, so the page
        // has to take the current value from the ENUMS report.
        enums = std::move(list);
        value = std::move(current);
        valid = true;
        Deliver(Junctra::SV_ASPECT_ENUMS);
    }
    // The model reports a new value (aspect 0).
    void Echo(std::string current)
    {
        value = std::move(current);
        valid = true;
        Deliver(Junctra::SV_ASPECT_TEXT);
    }
    // The model takes the last value written and reports it back.
    void EchoLastSet() { Echo(sets.back()); }
    void Deliver(SV_ASPECT_TYPE aspect)
    {
        // Iterates over a copy, because a handler may add or remove registrations while it runs
        // and that would invalidate iterators into handlers.
        const auto now = handlers;
        for (auto const& h : now)
            if (h.second == aspect)
                (*h.first)(*this, aspect);
    }

    std::vector<std::string> enums;
    std::string value;
    bool valid = false;
    bool reportOnBind = false;
    bool reportOnRelease = false;
    std::vector<std::string> sets;
    // Filled together with sets, one entry per write. The encoder test clears sets but not this
    // vector, so after that the indexes no longer match and only back() can be compared.
    std::vector<SV_ASPECT_TYPE> setAspects;
    std::vector<SV_ASPECT_TYPE> requests;
    // Raw pointers that the fake does not own. The page has to remove its registrations before its
    // handlers die, which the teardown tests check by expecting this list to be empty.
    std::vector<std::pair<Junctra::GuiSVHandler*, SV_ASPECT_TYPE>> handlers;
};

// Hands out the same state variable for whatever path is asked, so a wrong path would go unnoticed
// by the page. Tests that care about the path look in paths.
class ChoiceDriver : public IModelDriver {
public:
    explicit ChoiceDriver(std::shared_ptr<ChoiceSV> choice) : sv(std::move(choice)) {}
    virtual ~ChoiceDriver() = default;
    void addListener(IListener*) override {}
    void removeListener(IListener*) override {}
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath& path, bool, OV2::PyxDataType) override
    {
        // Kept in the console's notation, so a test can search it for the object name it passed to
        // the page.
        paths.push_back(path.getPath(Junctra::NetPath::NP_CONSOLE, false));
        return sv;
    }
    std::shared_ptr<ChoiceSV> sv;
    bool LinkUp() override { return false; }
    std::vector<std::string> paths;
};

// The choice state variable published behind the model driver, with the
// state mutex held as every call into a page holds it.
struct ChooserRig {
    // Declared before driver, whose initializer uses it; members are initialized in the order of
    // declaration.
    std::shared_ptr<ChoiceSV> sv = std::make_shared<ChoiceSV>();
    std::shared_ptr<ChoiceDriver> driver = std::make_shared<ChoiceDriver>(sv);
    MenuTest::TestHost host;
    // Last member, so the mutex is taken before the constructor body publishes the driver and let
    // go after the destructor body has withdrawn it. A page declared after the rig in a test is
    // destroyed first, with the mutex held and the driver still published.
    Guard guard{getStateMutex()};

    ChooserRig() { publishModelDriver(driver); }
    ~ChooserRig() { publishModelDriver(nullptr); }
};

// Keeps the framework's diagnostic lines while it lives.
class DiagnosticLines : public OV2::ObjectOutputHandler {
public:
    DiagnosticLines() { OV2::ObjectOutput::setHandler(this); }
    // Leaves no handler set, rather than putting back one that was there before, so two of these
    // must not overlap.
    ~DiagnosticLines() override { OV2::ObjectOutput::setHandler(nullptr); }
    void handleText(OV2::ObjectOutputType, uint32_t, const std::string& text) override
    {
        // Shared with Saw(), so a line may arrive on another thread while the test searches.
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(text);
    }
    bool Saw(std::string const& part)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (std::string const& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex lock;
    std::vector<std::string> lines;
};

// Asks for the first count rows of the current level: brand names at level 0, series and model at
// level 1. Tests often ask for one row more than they expect, to see the empty text that marks the
// end of the list.
std::vector<std::string> RowTexts(WizardSpeakerChooser& page, unsigned int count)
{
    std::vector<std::string> rows;
    for (unsigned int i = 0; i < count; ++i)
        rows.push_back(page.GetValueText(static_cast<float>(i)));
    return rows;
}

// The page as the LCD shows it: the text rows of the font, everywhere or
// only below the heading.
std::vector<ControllerTest::LcdTextReader::Row> ShownRows(WizardSpeakerChooser& page, sFont const& font,
                                                         bool belowHeading = false)
{
    page.Draw();
    // Draw() fills the window; the flush brings the whole of it to the LCD, whose last frame is
    // read below.
    page.Window().InvalidateAndFlush();
    int top = 0;
    if (belowHeading && !page.HeadingLines().empty()) {
        unsigned int w = 0;
        unsigned int h = 0;
        page.Window().SetFont(Font7x13Font);
        page.Window().MeasureString(w, h, page.HeadingLines().front().c_str());
        // Height of the heading as drawn: two lines of 13 pixels put the top at 26. With no
        // heading lines, or without belowHeading, the search starts at 0 and covers the full
        // screen.
        top = static_cast<int>(page.HeadingLines().size() * h);
    }
    return ControllerTest::LcdTextReader(ControllerTest::LcdSingletonRig::Get().LastFrame())
        .Rows(font, rectangle(0, top, 127, 63));
}

// Undoes the line breaking of a heading, so a test can compare the sentence without knowing where
// it was broken: {"Select Main", "Speaker brand."} gives "Select Main Speaker brand.".
std::string Joined(std::vector<std::string> const& lines)
{
    std::string joined;
    for (std::string const& line : lines)
        joined += (joined.empty() ? "" : " ") + line;
    return joined;
}

const std::string A1 = Cabinet("Avell", "Arc", "A10");
const std::string A2 = Cabinet("Avell", "Arc", "A15");
const std::string A3 = Cabinet("Avell", "Pro", "P12");
const std::string B1 = Cabinet("Brisk", "Vanta", "V12");
const std::string CustomCab = Cabinet("Custom", "Custom", "Custom");
// Gives the brands Avell (0), Custom (1) and Brisk (2) by first appearance. A3 stands after B1 on
// purpose of the order check: Avell's models have to be gathered from positions 0, 1 and 4. The
// constants above must come first, as they are initialized in order.
const std::vector<std::string> abList = {A1, A2, CustomCab, B1, A3};

TEST(WizardSpeakerChooserTest, BrandsAndModelsStandInTheOrderOfTheList)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    ASSERT_EQ(1u, rig.driver->paths.size());
    EXPECT_NE(std::string::npos, rig.driver->paths[0].find("SetupWizardCurrentChoices"));
    ASSERT_EQ(1u, rig.sv->requests.size()) << "the list is asked for at once";
    EXPECT_EQ(Junctra::SV_ASPECT_ENUMS, rig.sv->requests[0]);

    rig.sv->Offer(abList, A1);
    ASSERT_TRUE(page.ListsBuilt());
    ASSERT_EQ(3u, page.BrandCount());
    EXPECT_EQ((std::vector<std::string>{"Avell", "Not listed??", "Brisk"}), RowTexts(page, 3));

    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    ASSERT_EQ(1, page.Level());
    // Avell's three models in list order, then the custom entry, which belongs to no brand but is
    // added to the end of the models. The fifth row is past the end and empty.
    EXPECT_EQ((std::vector<std::string>{"Arc A10", "Arc A15", "Pro P12", "Not listed??", ""}), RowTexts(page, 5));

    EXPECT_EQ(IEditor::eEditorRcNone, page.BackKeyPressed());
    // A reported value moves the brand highlight without a key: B1 is a Brisk record, so the index
    // becomes 2.
    rig.sv->Echo(B1);
    EXPECT_EQ(2u, page.BrandIndex());
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    EXPECT_EQ((std::vector<std::string>{"Vanta V12", "Not listed??", ""}), RowTexts(page, 3));

    page.BackKeyPressed();
    rig.sv->Echo(CustomCab);
    EXPECT_EQ(1u, page.BrandIndex());
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed()) << "the custom brand has no model level";
    EXPECT_EQ(0, page.Level());
    EXPECT_TRUE(rig.sv->sets.empty()) << "nothing is written without a turn";
}

TEST(WizardSpeakerChooserTest, SelectOnNotListedAtTheBrandLevelEndsThePage)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    rig.sv->Offer(abList, A1);
    page.MainEncoder(1, 0); // to the custom brand: its first record is written
    ASSERT_EQ((std::vector<std::string>{CustomCab}), rig.sv->sets);
    // The fake does not take a write over by itself; this plays the model's answer, after which
    // the brand index must be 1.
    rig.sv->EchoLastSet();
    EXPECT_EQ(1u, page.BrandIndex());
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
    EXPECT_EQ(0, page.Level()) << "no model level";
}

TEST(WizardSpeakerChooserTest, NotListedAtTheModelLevelKeepsTheBrand)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    // A3 is Avell's third model, so the page starts at brand 0 and, after SELECT, model 2. One
    // step up reaches entry 3, the custom one.
    rig.sv->Offer(abList, A3);
    page.SelectKeyPressed();
    ASSERT_EQ(2u, page.ModelIndex());
    page.MainEncoder(1, 0);
    ASSERT_EQ(CustomCab, rig.sv->sets.back());
    rig.sv->EchoLastSet();
    // The reported record would match brand 1 in the list. At the model level the custom value has
    // to select the last model entry instead, or the user would lose the brand being browsed.
    EXPECT_EQ(0u, page.BrandIndex()) << "the page stays on the brand it came from";
    EXPECT_EQ(3u, page.ModelIndex());
    ControllerTest::LcdSingletonRig::Get();
    bool headerShown = false;
    for (auto const& row : ShownRows(page, Font5x8Font, true))
        if (row.Text() == "Not listed")
            headerShown = true;
    EXPECT_TRUE(headerShown);
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
}

TEST(WizardSpeakerChooserTest, TheEncoderMovesOneEntryAndWritesAtTheEndsToo)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    rig.sv->Offer(abList, A1);
    struct Turn {
        const char* name;
        std::string from;
        int level;
        int steps;
        std::string written;
    };
    // The size of a turn is ignored and only its sign counts: 5 steps up from Avell (0) write the
    // Custom record (1), not Brisk (2), and 2 steps down from A3 write A2, not A1. At either end
    // the current record is written again instead of nothing.
    const Turn turns[] = {
        {"down on the first brand", A1, 0, -1, A1},
        {"up on the last brand", B1, 0, 1, B1},
        {"several steps up move one brand", A1, 0, 5, CustomCab},
        {"several steps down move one brand", B1, 0, -3, CustomCab},
        {"a brand writes its first record", CustomCab, 0, 1, B1},
        {"down on the first model", A1, 1, -1, A1},
        {"up on the last model", CustomCab, 1, 1, CustomCab},
        {"one model up", A2, 1, 1, A3},
        {"one model down", A3, 1, -2, A2},
    };
    for (Turn const& t : turns) {
        // The page is reused for all rows, so it may still be at the model level from the row
        // before. A BACK at the brand level returns eEditorRcCancel and leaves the page usable.
        page.BackKeyPressed();
        page.BackKeyPressed();
        if (t.level == 1) {
            // Avell must be current before SELECT, because SELECT on the custom brand closes the
            // page rather than opening models. The starting value of the row is reported
            // afterwards, at the level under test.
            rig.sv->Echo(A1);
            page.SelectKeyPressed();
        }
        rig.sv->Echo(t.from);
        ASSERT_EQ(t.level, page.Level()) << t.name;
        // Drops the write of the previous row, so exactly one entry is expected from this turn.
        rig.sv->sets.clear();
        EXPECT_EQ(0, page.MainEncoder(t.steps, 0)) << t.name;
        ASSERT_EQ(1u, rig.sv->sets.size()) << t.name;
        EXPECT_EQ(t.written, rig.sv->sets[0]) << t.name;
        EXPECT_EQ(Junctra::SV_ASPECT_TEXT, rig.sv->setAspects.back()) << t.name;
    }
}

TEST(WizardSpeakerChooserTest, AValueThatIsNoRecordIsReplacedByTheCustomRecord)
{
    struct Case {
        const char* name;
        std::string value;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "Avell Arc A10"},
        {"a record of another kind", Amplifier("Avell", "Arc", "A10")},
    };
    for (Case const& c : cases) {
        ChooserRig rig;
        WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices",
                                  "MainSpeaker");
        // The report itself triggers the replacement: the value cannot be read as a cabinet, the
        // list holds a custom record, and that record is written once.
        rig.sv->Offer(abList, c.value);
        ASSERT_EQ((std::vector<std::string>{CustomCab}), rig.sv->sets) << c.name;
        // Calling the handler directly with the same bad value writes the custom record a second
        // time, hence the count of 2. The result is false because the highlight has nothing new to
        // show yet.
        EXPECT_FALSE(page.MainSpeakerChange(c.value)) << c.name << ": no redraw until the echo";
        ASSERT_EQ(2u, rig.sv->sets.size()) << c.name;
        rig.sv->EchoLastSet();
        EXPECT_EQ(1u, page.BrandIndex()) << c.name;
        EXPECT_EQ(2u, rig.sv->sets.size()) << c.name << ": the echo writes nothing more";
    }
    // Without a custom record nothing can stand in for it: nothing is written.
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    // The lists are still built from the two readable records; only the replacement is skipped.
    rig.sv->Offer({A1, B1}, "");
    EXPECT_TRUE(rig.sv->sets.empty());
    EXPECT_TRUE(page.ListsBuilt());
}

TEST(WizardSpeakerChooserTest, TextsThatAreNoRecordsAreLeftOutOfTheLists)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    // Three of the six texts are not cabinets: plain words, XML that breaks off, and an amplifier
    // record. The amplifier also says Brisk, so a mix-up of kinds would show as an extra model or
    // a changed brand order. A2 comes last and still joins Avell.
    rig.sv->Offer({"garbage first", A1, "<Cabinet Brand='", Amplifier("Brisk", "X", "Y"), B1, A2}, A1);
    ASSERT_TRUE(page.ListsBuilt());
    EXPECT_EQ((std::vector<std::string>{"Avell", "Brisk", ""}), RowTexts(page, 3));
    page.SelectKeyPressed();
    EXPECT_EQ((std::vector<std::string>{"Arc A10", "Arc A15", ""}), RowTexts(page, 3));
}

TEST(WizardSpeakerChooserTest, WithoutACustomRecordNoBrandIsTheCustomBrand)
{
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    // Avell is at index 0 here. The absence of a custom brand must not be taken for index 0, or
    // SELECT would close the page instead of opening the models.
    rig.sv->Offer({A1, B1}, A1);
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed()) << "the first brand opens its models";
    EXPECT_EQ(1, page.Level());
    EXPECT_EQ((std::vector<std::string>{"Arc A10", ""}), RowTexts(page, 2)) << "and no \"Not listed??\" row";
}

TEST(WizardSpeakerChooserTest, AListWithNoReadableRecordStaysOnLoading)
{
    ControllerTest::LcdSingletonRig::Get();
    // One list is empty, the other has entries but no cabinet among them. Both must leave the page
    // in the same state.
    const std::vector<std::vector<std::string>> lists = {{}, {"", "nothing", Amplifier("A", "B", "C")}};
    for (auto const& list : lists) {
        ChooserRig rig;
        WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices",
                                  "MainSpeaker");
        // The empty list comes with a readable value, which alone is not enough to build the
        // lists. In the other case the value is unreadable too, and with no custom record to
        // write, sets stays empty.
        if (list.empty())
            rig.sv->Offer(list, A1);
        else
            rig.sv->Offer(list, "");
        EXPECT_FALSE(page.ListsBuilt()) << list.size();
        EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed()) << list.size();
        EXPECT_EQ(0, page.Level());
        EXPECT_EQ(0, page.MainEncoder(1, 0));
        EXPECT_TRUE(rig.sv->sets.empty()) << list.size();
        bool loading = false;
        // Below the heading's two lines (13 high), 10 lower.
        for (auto const& row : ShownRows(page, Font7x13Font))
            if (row.y == 2 * 13 + 10 && row.Text().find("Loading...") != std::string::npos)
                loading = true;
        EXPECT_TRUE(loading) << list.size();
        // The page can still be left while it is loading: holding MENU and pressing BACK both give
        // a result that is not eEditorRcNone.
        EXPECT_EQ(IEditor::eEditorRcDone, page.MenuKeyHeld());
        EXPECT_EQ(IEditor::eEditorRcNone, page.MenuKeyPressed());
        EXPECT_EQ(IEditor::eEditorRcCancel, page.BackKeyPressed());
    }
}

TEST(WizardSpeakerChooserTest, TheHeadingNamesTheLevel)
{
    ControllerTest::LcdSingletonRig::Get();
    ChooserRig rig;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    rig.sv->Offer(abList, A1);
    // The order matters: the brand heading is checked at level 0 and SELECT then moves the same
    // page to level 1 for the model heading.
    for (const char* level : {" brand.", " model."}) {
        if (std::string(level) == " model.")
            page.SelectKeyPressed();
        const auto rows = ShownRows(page, Font7x13Font);
        EXPECT_EQ(std::string("Select Main Speaker") + level, Joined(page.HeadingLines()));
        ASSERT_GE(page.HeadingLines().size(), 2u) << "broken at the window's width";
        // The whole screen is read in the heading's font, so the heading lines must be the first
        // rows found, though more rows may follow.
        ASSERT_GE(rows.size(), page.HeadingLines().size());
        for (std::size_t i = 0; i < page.HeadingLines().size(); ++i)
            EXPECT_EQ(page.HeadingLines()[i], rows[i].Text()) << level;
    }
}

TEST(WizardSpeakerChooserTest, TheCurrentBrandIsKeptInView)
{
    ControllerTest::LcdSingletonRig::Get();
    ChooserRig rig;
    // A heading of one line, so four rows fit below it.
    WizardSpeakerChooser page(&rig.host, "Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    std::vector<std::string> list;
    for (const char* brand : {"B0", "B1", "B2", "B3", "B4", "B5"})
        list.push_back(Cabinet(brand, "S", "M"));
    // Six brands and four visible rows: to show brand 5 in the last row, the first row has to be 5
    // - 3 = 2.
    rig.sv->Offer(list, list[5]);
    auto rows = ShownRows(page, Font5x8Font, true);
    EXPECT_EQ(2u, page.TopRow()) << "the current brand is the last row shown";
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ("[B5]", rows.back().Marked());
    // Brand 1 lies just above the first visible row 2, so the list scrolls up by one and no
    // further.
    rig.sv->Echo(list[1]);
    rows = ShownRows(page, Font5x8Font, true);
    EXPECT_EQ(1u, page.TopRow()) << "a brand above the first row becomes the first";
}

TEST(WizardSpeakerChooserTest, ATextThatCannotTravelIsRefusedAndReported)
{
    ChooserRig rig;
    DiagnosticLines diagnostics;
    WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices", "MainSpeaker");
    // Holds an apostrophe inside double quotes and apostrophes around other attributes. With both
    // kinds of quote in the text, neither can enclose it on the console.
    const std::string bothQuotes = "<Cabinet Brand=\"Qu'ote\" Series='S' Model='M'/>";
    rig.sv->Offer({A1, bothQuotes}, A1);
    // The text is readable XML and makes a brand of its own, so the refusal comes at the time of
    // writing and not when the lists are built.
    ASSERT_EQ(2u, page.BrandCount());
    page.MainEncoder(1, 0);
    EXPECT_TRUE(rig.sv->sets.empty()) << "refused before the state variable takes it";
    EXPECT_TRUE(diagnostics.Saw("choice not sent"));
    EXPECT_EQ(0, page.Level()) << "the page stays";
    // Leads to A1, whose attributes stand in apostrophes and which has no double quote, so it can
    // be enclosed in double quotes.
    page.MainEncoder(-1, 0);
    EXPECT_EQ((std::vector<std::string>{A1}), rig.sv->sets) << "and goes on writing what can travel";
}

TEST(WizardSpeakerChooserTest, AReportWhileThePageGoesIsIgnored)
{
    ChooserRig rig;
    {
        WizardSpeakerChooser page(&rig.host, "Select Main Speaker", "Node", "SetupWizardCurrentChoices",
                                  "MainSpeaker");
        rig.sv->Offer(abList, A1);
        // Set without a report, so the page could learn of it only through the reports sent while
        // it removes its handlers.
        rig.sv->value = "not a record";
        rig.sv->reportOnRelease = true;
    }
    // A handler that still ran would read a value that is no record and write the custom record
    // from abList, so an empty sets shows that none acted.
    EXPECT_TRUE(rig.sv->sets.empty()) << "no handler ran on the page being destroyed";
    EXPECT_TRUE(rig.sv->handlers.empty());
}

const std::string D1 = Amplifier("Dravik", "DA", "DA-900");
const std::string D2 = Amplifier("Dravik", "DA", "DA-2400");
const std::string K1 = Amplifier("Ambrel", "Kelvo", "K2");
const std::string CustomAmp = Amplifier("Custom", "Custom", "Custom");

TEST(WizardAmpChooserTest, TheListFormWorksOnAmplifierRecords)
{
    ControllerTest::LcdSingletonRig::Get();
    ChooserRig rig;
    // Made through the factory the menus use, with the four text arguments spelled out as template
    // types. The caller owns the result; the cast to a reference throws if the factory made
    // another type.
    std::unique_ptr<IEditor> made(EditorNew5<WizardAmpChooser, char const*, char const*, char const*, char const*>(
        &rig.host, "Select high amplifier.", "Node", "SetupWizardCurrentChoices", "HighAmplifier"));
    auto& page = dynamic_cast<WizardAmpChooser&>(*made);
    EXPECT_FALSE(page.Powered());
    // The cabinet at the end mirrors the speaker test: here it is the record of the wrong kind. It
    // repeats D1's brand and model, so accepting it would give Dravik a second model row.
    rig.sv->Offer({D1, CustomAmp, K1, Cabinet("Dravik", "DA", "DA-900")}, D1);
    EXPECT_EQ((std::vector<std::string>{"Dravik", "Not listed??", "Ambrel", ""}), RowTexts(page, 4));
    page.Draw();
    EXPECT_EQ("Select high amplifier. brand.", Joined(page.HeadingLines()));
    page.SelectKeyPressed();
    EXPECT_EQ((std::vector<std::string>{"DA DA-900", "Not listed??", ""}), RowTexts(page, 3));
    // From DA-900, Dravik's one model, a step up reaches the custom entry, so the amplifier's
    // custom record is written.
    page.MainEncoder(1, 0);
    EXPECT_EQ((std::vector<std::string>{CustomAmp}), rig.sv->sets);
}

TEST(WizardAmpChooserTest, ThePoweredFormShowsTheCurrentAmplifierOnTwoLines)
{
    ControllerTest::LcdSingletonRig::Get();
    ChooserRig rig;
    std::unique_ptr<IEditor> made(
        EditorNew6<WizardAmpChooser, char const*, char const*, char const*, char const*, bool>(
            &rig.host, "Powered speaker high amplifier.", "Node", "SetupWizardCurrentChoices", "HighAmplifier",
            true));
    auto& page = dynamic_cast<WizardAmpChooser&>(*made);
    EXPECT_TRUE(page.Powered());
    rig.sv->Offer({D1, D2, CustomAmp}, D2);
    struct Shown {
        std::string value;
        std::string first;
        std::string second;
    };
    for (Shown const& s : {Shown{D2, "Dravik", "[DA DA-2400]"}, Shown{CustomAmp, "Custom", "[Custom Custom]"}}) {
        rig.sv->Echo(s.value);
        std::vector<std::string> texts;
        for (auto const& row : ShownRows(page, Font5x8Font, true))
            texts.push_back(row.Marked());
        // Exactly two rows below the heading: the brand, then series and model highlighted, as the
        // brackets of Marked() show. A list would give more rows.
        ASSERT_EQ(2u, texts.size()) << s.value;
        EXPECT_EQ(s.first, texts[0]);
        EXPECT_EQ(s.second, texts[1]);
    }
    EXPECT_EQ("Powered speaker high amplifier.", Joined(page.HeadingLines())) << "the heading alone";

    // The levels are there, unseen: SELECT first steps to the model level.
    rig.sv->Echo(D1);
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNone, page.BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcCancel, page.BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    // The second SELECT in a row is the one that closes, and it leaves the page at the model
    // level.
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
    // The written record shows the level: among Dravik's models one step up from D1 is D2, while
    // at the brand level it would have been CustomAmp.
    page.MainEncoder(1, 0);
    EXPECT_EQ((std::vector<std::string>{D2}), rig.sv->sets) << "the encoder still writes";
}

TEST(WizardAmpChooserTest, AReportAsSoonAsTheBindingExistsReachesTheAmplifierHandler)
{
    ChooserRig rig;
    rig.sv->enums = {D1, K1, CustomAmp};
    rig.sv->value = K1;
    rig.sv->valid = true;
    // The report now arrives inside the page's constructor. Were the handlers bound while the base
    // part is being built, virtual calls would still resolve to the base, amplifier texts would be
    // read as cabinets and no list would be built.
    rig.sv->reportOnBind = true;
    WizardAmpChooser page(&rig.host, "Select low amplifier.", "Node", "SetupWizardCurrentChoices", "LowAmplifier");
    ASSERT_TRUE(page.ListsBuilt()) << "the report was handled as amplifier records";
    EXPECT_EQ((std::vector<std::string>{"Dravik", "Ambrel", "Not listed??"}), RowTexts(page, 3));
    // K1 is the current value and Ambrel the second brand, so the early report has set the
    // highlight as well as the lists.
    EXPECT_EQ(1u, page.BrandIndex());
    EXPECT_TRUE(rig.sv->sets.empty());
}

TEST(WizardAmpChooserTest, AReportWhileThePageGoesIsIgnored)
{
    ChooserRig rig;
    {
        WizardAmpChooser page(&rig.host, "Select low amplifier.", "Node", "SetupWizardCurrentChoices",
                              "LowAmplifier", true);
        // The list has a custom record, so a late handler would have something to write; without
        // it the check on sets below would prove nothing.
        rig.sv->Offer({D1, CustomAmp}, D1);
        rig.sv->value = "";
        rig.sv->reportOnRelease = true;
    }
    EXPECT_TRUE(rig.sv->sets.empty());
    EXPECT_TRUE(rig.sv->handlers.empty());
}

// Against the console client: the record texts that the tunings' writer
// makes (apostrophes around attributes, an apostrophe in a name escaped)
// travel in double quotes and arrive unchanged.
TEST(WizardChooserConsoleTest, RecordTextsTravelQuotedAndArriveUnchanged)
{
    MenuTest::ProxyRig rig;
    const std::string path = "\\\\Node\\SetupWizardCurrentChoices\\SV\\MainSpeaker";
    const std::string first = Cabinet("O'Brisk", "Arc", "A10");
    const std::string second = Cabinet("O'Brisk", "Arc", "A15");
    // Guards the premise of the test: the name's apostrophe must be escaped in the record text, so
    // that the text compared below really contains an escape that could be altered on the way.
    ASSERT_NE(std::string::npos, first.find("&apos;"));
    rig.fake.addVariable(path, {first, 0, 0, first, {first, second, CustomCab}});
    MenuTest::TestHost host;
    // Declared outside the locked blocks so it lives through the waits. The mutex is taken for
    // each group of page calls and for each look, and is free in between for reports arriving from
    // the console.
    std::unique_ptr<WizardSpeakerChooser> page;
    {
        Guard guard(getStateMutex());
        page = std::make_unique<WizardSpeakerChooser>(&host, "Select Main Speaker", "Node",
                                                      "SetupWizardCurrentChoices", "MainSpeaker");
    }
    ASSERT_TRUE(ControllerTest::eventually([&] {
        Guard guard(getStateMutex());
        return page->ListsBuilt();
    }));
    {
        Guard guard(getStateMutex());
        page->SelectKeyPressed();
        // SELECT has opened the models of O'Brisk with A10 current; one step up is A15, the text
        // in second.
        page->MainEncoder(1, 0);
    }
    ASSERT_TRUE(ControllerTest::eventually([&] { return rig.fake.variable(path).text == second; }));
    bool quoted = false;
    // rfind with position 0 tests for the start of the line. The text must follow a space, stand
    // in double quotes and end the line, so an unquoted or re-escaped record does not match.
    for (std::string const& line : rig.LinesOf(path))
        if (line.rfind("set ", 0) == 0 && line.find(" \"" + second + "\"\n") != std::string::npos)
            quoted = true;
    EXPECT_TRUE(quoted);
    ASSERT_TRUE(ControllerTest::eventually([&] {
        Guard guard(getStateMutex());
        return page->ModelIndex() == 1;
    })) << "the echo moves the highlight";
    Guard guard(getStateMutex());
    // Destroys the page while the mutex is held. Left to the end of the scope, the guard, declared
    // later, would be released first and the page would go without it.
    page.reset();
}

} // namespace
