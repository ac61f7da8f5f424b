#ifndef CONTROLLER_MENUS_BLOCKS_SUBHEDITOR_H
#define CONTROLLER_MENUS_BLOCKS_SUBHEDITOR_H

#include <string>

#include "menus/blocks/BlockRowListPage.h"
#include "widgets/LevelMeterWidget.h"

// The sub-harmonic synthesiser's page: "SUBHARMONIC SYNTH MENU", three of
// its four settings' rows, and below them the synthesised level ("LEVEL")
// and the two bands' levels ("36-56", "24-36") as meters that read the
// model's meters at every draw. Editing, the switch moves by the detents at
// aspect 1, the three levels by the detents in percent (aspect 2); the
// model's answer changes the row.
class SubHEditor : public BlockRowListPage {
public:
    static RowListLayout const& PageLayout();

    // list: MenuSubHParamList, not owned; count: the rows used (at most its
    // four).
    SubHEditor(IEditorHost* editorHost, void** list, unsigned int count, bool withDone);

    LevelMeter const& SynthesisMeter() const { return synthesisMeter; }
    LevelMeter const& LowerBandMeter() const { return lowerBandMeter; }
    LevelMeter const& UpperBandMeter() const { return upperBandMeter; }
    bool IsActive() const { return active != 0; }

protected:
    std::string EntryLabel(unsigned int entry) override;
    std::string EntryValue(unsigned int entry) override;
    void EditEntry(unsigned int entry, int steps, unsigned long time) override;
    void DrawExtra() override;

private:
    bool Known(unsigned int entry) const;

    void** params;
    unsigned int entries;
    LevelMeter synthesisMeter;
    LevelMeter lowerBandMeter;
    LevelMeter upperBandMeter;
};

#endif
