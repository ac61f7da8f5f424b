/*
 * Shows a two-level list, brands and then the models of one brand, that follows a choice state
 * variable. Bind subscribes to the variable, and its reports reach HandleChange, which builds the
 * lists once and from then on moves the two indices to the current value. BumpValue does not move
 * an index: it writes the neighbouring record, and the highlight moves when the report comes back.
 * The reader function passed to HandleChange, RowText and DrawLists decides which texts count as
 * records, so a subclass can reuse all three with another reader.
 */
#include "menus/wizard/WizardSpeakerChooser.h"

#include <exception>
#include <mutex>

#include "console/Console.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"
#include "values/PyxValue.h"

sFont const& WizardSpeakerChooser::title_font = Font7x13Font;
sFont const& WizardSpeakerChooser::item_font = Font5x8Font;

namespace {

const char* const notListedRow = "Not listed??";

// Requests a redraw through the main mode, and does nothing while there is none.
void MarkDisplayDirty()
{
    if (MainMode* mode = getMainMode())
        mode->SetDisplayDirty();
}

} // namespace

// Delegates first, so that every member is initialised before Bind lets reports in.
WizardSpeakerChooser::WizardSpeakerChooser(IEditorHost* editorHost, std::string heading, std::string vd,
                                           std::string object, std::string sv)
    : WizardSpeakerChooser(editorHost, std::move(heading), std::move(vd), std::move(object), std::move(sv),
                           DeferBinding{})
{
    Bind();
}

// The base is initialised before the members, so it gets the heading before heading_text moves the
// string away.
WizardSpeakerChooser::WizardSpeakerChooser(IEditorHost* editorHost, std::string heading, std::string vd,
                                           std::string object, std::string sv, DeferBinding)
    : FloatEditorBase(editorHost, heading, 0.0f, 1.0f), heading_text(std::move(heading)), vd_name(std::move(vd)),
      object_name(std::move(object)), sv_name(std::move(sv))
{
}

WizardSpeakerChooser::~WizardSpeakerChooser() { Release(); }

void WizardSpeakerChooser::Bind()
{
    // The handler is reached through the virtual call, so a subclass's
    // override takes the reports; it is bound only once the page is whole.
    choice.create(
        vd_name, object_name, sv_name, false, [this](OV2::PyxString text) { return MainSpeakerChange(text); },
        Junctra::SV_ASPECT_TEXT);
    // The subscription names the text aspect, so the enumeration list is asked for separately;
    // until it has entries HandleChange cannot build the lists.
    if (Junctra::GuiSV* sv = choice.registration.getSV())
        sv->requestValue(Junctra::SV_ASPECT_ENUMS);
}

void WizardSpeakerChooser::Release()
{
    // The mutex is recursive, so a thread that already holds it can still destroy the page. With
    // lists_built back at 0, BumpValue, SelectKeyPressed and the drawing treat the page as not
    // loaded.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    closing = true;
    lists_built = 0;
    choice.registration.destroy();
}

// The reported text is not used: HandleChange reads the value from the choice itself.
bool WizardSpeakerChooser::MainSpeakerChange(OV2::PyxString) { return HandleChange(&ReadCabinetChoice); }

std::string WizardSpeakerChooser::GetValueText(float index) { return RowText(index, &ReadCabinetChoice); }

void WizardSpeakerChooser::Draw() { DrawLists(&ReadCabinetChoice); }

WizardChoiceIdentity WizardSpeakerChooser::CurrentRecord(WizardChoiceReader read)
{
    WizardChoiceIdentity current;
    if (!read(choice.GetValue(false), current))
        current = WizardChoiceIdentity{"Custom", "Custom", "Custom"};
    return current;
}

// Works in stages: drop the report when closing, wait for an enumeration, replace an unreadable
// value, build the lists if needed, then look up the indices. The order matters, as the lookup
// indexes lists that exist only after a successful build.
bool WizardSpeakerChooser::HandleChange(WizardChoiceReader read)
{
    if (closing)
        return true;
    if (choice.EnumCount() == 0) {
        MarkDisplayDirty();
        return true;
    }
    WizardChoiceIdentity current;
    if (!read(choice.GetValue(false), current)) {
        // No record: the model is given the custom record instead, and its
        // echo brings the handler back.
        current = WizardChoiceIdentity{"Custom", "Custom", "Custom"};
        // The entry's own text is written, not one composed from the fields, so the value is
        // always a member of the enumeration. If no entry reads as the custom record, nothing is
        // written and the code goes on with current set to it.
        for (unsigned int i = 0; i < choice.EnumCount(); ++i) {
            const OV2::PyxString entry = choice.GetEnum(i);
            WizardChoiceIdentity scratch;
            if (read(entry, scratch) && scratch.SameRecord(current)) {
                WriteChoice(entry);
                return false;
            }
        }
    }
    if (lists_built == 0)
        BuildLists(read);
    if (lists_built == 0) {
        // Nothing readable in the list: the page stays on "Loading...".
        MarkDisplayDirty();
        return true;
    }

    // The custom record is also filed under the ordinary brands, so while a model list is open it
    // must not change the brand. With brand 2 open and its last row, the custom record, chosen,
    // brand_index stays 2 and only model_index moves; at level 0 the same value selects the custom
    // brand.
    if (!(current.IsCustomBrand() && level != 0)) {
        for (unsigned int k = 0; k < brand_records.size(); ++k) {
            WizardChoiceIdentity brand;
            if (read(brand_records[k], brand) && brand.brand == current.brand) {
                brand_index = k;
                break;
            }
        }
    }
    const std::shared_ptr<RecordList> models = model_records[brand_index];
    // Compares the parsed records rather than the texts, so two spellings of one record still
    // match.
    for (unsigned int m = 0; m < models->size(); ++m) {
        WizardChoiceIdentity record;
        if (read((*models)[m], record) && record.SameRecord(current)) {
            model_index = m;
            break;
        }
    }
    MarkDisplayDirty();
    return true;
}

// Groups the entries by brand in the order the brands first appear. brands, brand_records and
// model_records grow together, so one index means the same brand in all three. A pass that finds
// no readable record adds nothing, which lets the next report try again without duplicates.
void WizardSpeakerChooser::BuildLists(WizardChoiceReader read)
{
    // A text that is no record of this kind is left out, rather than filed
    // under whatever brand was read before it.
    std::vector<WizardChoiceIdentity> brands;
    OV2::PyxString customRecord;
    bool haveCustom = false;
    for (unsigned int i = 0; i < choice.EnumCount(); ++i) {
        const OV2::PyxString entry = choice.GetEnum(i);
        WizardChoiceIdentity record;
        if (!read(entry, record))
            continue;
        if (!haveCustom && record.IsCustomRecord()) {
            customRecord = entry;
            haveCustom = true;
        }
        // Entries A/1, B/1, A/2 give the brand records A/1 and B/1, and the model lists {A/1, A/2}
        // and {B/1}.
        std::size_t j = 0;
        while (j < brands.size() && brands[j].brand != record.brand)
            ++j;
        if (j == brands.size()) {
            brands.push_back(record);
            // A brand is represented by its first record, so turning to that brand at level 0
            // writes its first model as the value.
            brand_records.push_back(entry);
            model_records.push_back(std::make_shared<RecordList>());
        }
        model_records[j]->push_back(entry);
    }
    if (brand_records.empty())
        return;
    // Without a custom record no brand is the custom brand: an index past
    // the list, so SELECT on the first brand opens its models.
    custom_brand_index = static_cast<unsigned int>(brand_records.size());
    if (haveCustom) {
        // Gives each ordinary brand the custom record as its last model; the custom brand is
        // passed over and its index noted for SelectKeyPressed.
        for (std::size_t k = 0; k < brands.size(); ++k) {
            if (brands[k].IsCustomBrand())
                custom_brand_index = static_cast<unsigned int>(k);
            else
                model_records[k]->push_back(customRecord);
        }
    }
    lists_built = 1;
}

void WizardSpeakerChooser::WriteChoice(OV2::PyxString const& text)
{
    Junctra::GuiSV* sv = choice.registration.getSV();
    if (sv == nullptr)
        return;
    // An exception from the check or from setValue ends here as a message, so it does not leave
    // the key press or report that caused the write.
    try {
        // Refused here, before the state variable takes it: a text holding
        // both kinds of quote, or a line break, cannot be one console token.
        OV2::Console::quoteArgument(text);
        sv->setValue(Junctra::SV_ASPECT_TEXT, OV2::PyxValue(text));
    } catch (std::exception const& e) {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      "Wizard chooser \"" + heading_text + "\": choice not sent: " + e.what());
    }
}

void WizardSpeakerChooser::BumpValue(float delta)
{
    if (lists_built == 0 || (level != 0 && level != 1))
        return;
    std::shared_ptr<RecordList> models;
    RecordList const* list = &brand_records;
    unsigned int i = brand_index;
    if (level == 1) {
        // The local shared pointer keeps the model list alive while list points into it.
        models = model_records[brand_index];
        list = models.get();
        i = model_index;
    }
    if (delta < 0 && i > 0)
        --i;
    else if (delta > 0)
        ++i;
    // With 5 entries, turning up from 4 gives 5, which is brought back to 4. The subtraction
    // cannot wrap, because a built brand list holds at least one entry and so does each model
    // list.
    if (i >= list->size())
        i = delta > 0 ? static_cast<unsigned int>(list->size() - 1) : 0;
    WriteChoice((*list)[i]);
}

std::string WizardSpeakerChooser::RowText(float index, WizardChoiceReader read)
{
    if (level != 0 && level != 1)
        return "ERROR";
    // Written as a negated comparison so that NaN is rejected along with negatives; neither may be
    // converted to an unsigned index.
    if (lists_built == 0 || !(index >= 0.0f))
        return std::string();
    const std::size_t i = static_cast<std::size_t>(index);
    std::shared_ptr<RecordList> models;
    RecordList const* list = &brand_records;
    if (level == 1) {
        models = model_records[brand_index];
        list = models.get();
    }
    if (i >= list->size())
        return std::string();
    WizardChoiceIdentity record;
    // The result is not checked, since BuildLists files only entries that the reader accepted.
    read((*list)[i], record);
    if (record.IsCustomBrand())
        return notListedRow;
    return level == 0 ? record.brand : record.series + " " + record.model;
}

IEditor::eEditorRc WizardSpeakerChooser::BackKeyPressed()
{
    if (level == 0)
        return eEditorRcCancel;
    // brand_index is kept, and the next Draw scrolls down from row 0 just far enough to show it.
    level = 0;
    top_row = 0;
    return eEditorRcNone;
}

IEditor::eEditorRc WizardSpeakerChooser::SelectKeyPressed()
{
    if (lists_built == 0)
        return eEditorRcNone;
    if (level == 1)
        return eEditorRcClose;
    // The custom brand has no models to choose from, so SELECT ends the page here. No value is
    // written on SELECT, because turning the encoder has already written it.
    if (level == 0 && brand_index == custom_brand_index)
        return eEditorRcClose;
    top_row = 0;
    level = 1;
    return eEditorRcNone;
}

unsigned int WizardSpeakerChooser::DrawHeading(std::string const& text)
{
    rectangle client;
    m_window.GetClientRect(client);
    heading_lines = m_window.BreakIntoLines(text, &title_font, client);
    unsigned int y = 0;
    unsigned int width = 0;
    unsigned int lineHeight = 0;
    // Measures in the window's current font, which must therefore already be title_font. The first
    // line's height serves for all: two lines with a height of 13 return y 26.
    if (!heading_lines.empty())
        m_window.MeasureString(width, lineHeight, heading_lines.front().c_str());
    for (std::string const& line : heading_lines) {
        m_window.PutString(0, y, line.c_str(), window::JUSTIFY_LEFT);
        y += lineHeight;
    }
    return y;
}

void WizardSpeakerChooser::DrawLoading(unsigned int y)
{
    m_window.PutString(40, y + 10, "Loading...", window::JUSTIFY_LEFT);
    // "Loading..." is printed in the font the caller left selected; the item font is needed only
    // to measure a row for the scroll bar.
    m_window.SetFont(item_font);
    unsigned int width = 0;
    unsigned int h = 0;
    m_window.MeasureString(width, h, " ");
    rows_per_page = 4;
    scroll_bar.Init(&m_window, 0, 4, static_cast<unsigned char>(y % 256), static_cast<unsigned char>((h + 1) % 256),
                    0);
    scroll_bar.SetPageIndex(top_row);
    scroll_bar.Draw();
    m_window.Invalidate();
}

// Scrolls as little as possible. With 4 rows from top_row 0, index 5 moves top_row to 2, showing 2
// to 5; index 1 then moves it to 1. rows must be at least 1.
void WizardSpeakerChooser::KeepVisible(unsigned int index, unsigned int rows)
{
    if (index > top_row + rows - 1)
        top_row = index - rows + 1;
    else if (index < top_row)
        top_row = index;
}

unsigned int WizardSpeakerChooser::DrawRows(unsigned int y, std::size_t count, unsigned int highlighted)
{
    for (std::size_t i = top_row; i < top_row + rows_per_page && i < count; ++i) {
        // Goes through the virtual call, so a subclass's own reader supplies the text.
        const std::string text = GetValueText(static_cast<float>(i));
        unsigned int w = 0;
        unsigned int hr = 0;
        m_window.MeasureString(w, hr, text.c_str());
        if (i == highlighted) {
            m_window.Fill(rectangle(8, static_cast<int>(y) - 1, static_cast<int>(w) + 10,
                                    static_cast<int>(y + hr) - 1));
            m_window.foreground = 1;
            m_window.background = 0;
            m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT);
            m_window.foreground = 0;
            m_window.background = 1;
        } else {
            m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT);
        }
        // The two extra rows leave space for the highlight box, which starts one row above its
        // text.
        y += hr + 2;
    }
    return y;
}

void WizardSpeakerChooser::DrawLists(WizardChoiceReader read)
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(title_font);
    m_window.Clear(window::DRAW_NORMAL);
    std::string heading = heading_text;
    if (level == 0)
        heading += " brand.";
    else if (level == 1)
        heading += " model.";
    unsigned int y = DrawHeading(heading);
    if (lists_built == 0) {
        DrawLoading(y);
        return;
    }
    m_window.SetFont(item_font);
    const WizardChoiceIdentity current = CurrentRecord(read);
    unsigned int width = 0;
    unsigned int h = 0;
    if (level == 0) {
        rows_per_page = 4;
        m_window.MeasureString(width, h, " ");
        const unsigned int b = brand_index;
        KeepVisible(b, 4);
        scroll_bar.Init(&m_window, static_cast<unsigned int>(brand_records.size()), 4,
                        static_cast<unsigned char>(y % 256), static_cast<unsigned char>((h + 1) % 256), 0);
        scroll_bar.SetPageIndex(top_row);
        scroll_bar.Draw();
        DrawRows(y + 1, brand_records.size(), brand_index);
    } else if (level == 1) {
        rows_per_page = 3;
        // Names the brand of the current value, not that of brand_index. When the custom record is
        // chosen inside a brand, the header reads "Not listed" while the rows still show that
        // brand's models.
        const std::string header = current.IsCustomBrand() ? std::string("Not listed") : current.brand;
        m_window.MeasureString(width, h, header.c_str());
        m_window.PutString(1, y, header.c_str(), window::JUSTIFY_LEFT);
        const unsigned int y2 = y + h + 1;
        const std::shared_ptr<RecordList> models = model_records[brand_index];
        KeepVisible(model_index, 3);
        scroll_bar.Init(&m_window, static_cast<unsigned int>(models->size()), 3,
                        static_cast<unsigned char>(y2 % 256), static_cast<unsigned char>((h + 1) % 256), 0);
        scroll_bar.SetPageIndex(top_row);
        scroll_bar.Draw();
        DrawRows(y2 + 1, models->size(), model_index);
    }
    m_window.Invalidate();
}
