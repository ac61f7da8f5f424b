#ifndef CONTROLLER_MENUS_WIZARD_WIZARDSPEAKERCHOOSER_H
#define CONTROLLER_MENUS_WIZARD_WIZARDSPEAKERCHOOSER_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/CSVParam.h"
#include "menus/framework/FloatEditorBase.h"
#include "menus/wizard/WizardChoiceRecord.h"
#include "text/PyxString.h"
#include "widgets/VerticalScrollBar.h"

// The setup wizard's speaker chooser: the brands of the speaker records the
// model offers in a choice state variable's enumeration list, then the
// models of the chosen brand. It keeps no choice of its own: every encoder
// turn writes the highlighted record text as the state variable's value,
// and the page follows what the model echoes.
//
// The lists are built once, by the change handler on the console input
// thread, and read by Draw and the keys; the state mutex that both hold
// orders them, lists_built is set only after the lists are complete, and
// the indices both sides use are atomic. A subclass binds the choice only
// when it is complete (the deferring constructor and Bind) and releases it
// first thing in its own destructor (Release), so no report ever reaches a
// page that is half built or half destroyed.
class WizardSpeakerChooser : public FloatEditorBase {
public:
    static sFont const& title_font;
    static sFont const& item_font;

    // The heading and the VD, object and state variable of the choice.
    WizardSpeakerChooser(IEditorHost* host, std::string heading, std::string vd, std::string object,
                         std::string sv);
    ~WizardSpeakerChooser() override;

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    void Draw() override;

    // One entry towards the sign of delta, never past either end; the entry
    // is written again even when it did not change.
    void BumpValue(float delta) override;
    float GetValue() override { return 0.0f; }
    std::string GetValueText(float index) override;

    // The choice's change handler: builds the lists on the first report
    // with a readable enumeration list and follows the current value. False
    // after replacing an unreadable value by the custom record.
    virtual bool MainSpeakerChange(OV2::PyxString text);

    // For tests and the page's readers.
    bool ListsBuilt() const { return lists_built.load() != 0; }
    int Level() const { return level; }
    unsigned int BrandIndex() const { return brand_index.load(); }
    unsigned int ModelIndex() const { return model_index.load(); }
    unsigned int TopRow() const { return top_row; }
    std::size_t BrandCount() const { return ListsBuilt() ? brand_records.size() : 0; }
    std::string const& HeadingText() const { return heading_text; }
    std::vector<std::string> const& HeadingLines() const { return heading_lines; }

protected:
    struct DeferBinding {};
    // Leaves the choice unbound: the subclass calls Bind at the end of its
    // own constructor.
    WizardSpeakerChooser(IEditorHost* host, std::string heading, std::string vd, std::string object,
                         std::string sv, DeferBinding);

    // Binds the choice and asks the model for its enumeration list.
    void Bind();
    // Stops every change report before anything of the page goes; the most
    // derived destructor calls it first (calling it again does nothing).
    void Release();

    bool HandleChange(WizardChoiceReader read);
    std::string RowText(float index, WizardChoiceReader read);
    // The heading at y 0; returns the first free y below it.
    unsigned int DrawHeading(std::string const& text);
    void DrawLoading(unsigned int y);
    void DrawLists(WizardChoiceReader read);
    // The current value's record; "Custom" in every field when unreadable.
    WizardChoiceIdentity CurrentRecord(WizardChoiceReader read);

private:
    using RecordList = std::vector<OV2::PyxString>;

    void BuildLists(WizardChoiceReader read);
    // Writes a record text of the enumeration list as the value; a text no
    // command line can carry is refused and reported, the page stays.
    void WriteChoice(OV2::PyxString const& text);
    void KeepVisible(unsigned int index, unsigned int rows);
    unsigned int DrawRows(unsigned int y, std::size_t count, unsigned int highlighted);

    unsigned int rows_per_page = 3;
    unsigned int top_row = 0;
    std::atomic<unsigned int> brand_index{0};
    std::atomic<unsigned int> model_index{0};
    std::atomic<unsigned int> custom_brand_index{0};
    std::string heading_text;
    std::vector<std::string> heading_lines;
    VerticalScrollBar scroll_bar;
    std::atomic<int> lists_built{0};
    std::vector<OV2::PyxString> brand_records;
    std::vector<std::shared_ptr<RecordList>> model_records;
    int level = 0;
    // Set when the page starts to go: a report that still arrives is ignored.
    std::atomic<bool> closing{false};
    std::string vd_name;
    std::string object_name;
    std::string sv_name;
    CSVParam<OV2::PyxString> choice;
};

#endif
