#include "menus/presets/PresetRecallEditor.h"

#include <algorithm>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/presets/StaticPresetNameGenerator.h"
#include "modes/MainMode.h"
#include "process/ProcessObjects.h"

namespace {

int RecallIndexOfPreset(unsigned int preset)
{
    return static_cast<int>(std::min<unsigned int>(preset, 1u << 30)) - 1;
}

} // namespace

PresetRecallEditor::PresetRecallEditor(IEditorHost* editorHost, std::string listTitle, bool selectRecallsFlag)
    : Editor(editorHost), title(std::move(listTitle)), selectRecalls(selectRecallsFlag ? 1 : 0),
      m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false)
{
    selected = RecallIndexOfPreset(CurrentPresetNumber());
    rangeCheck();
    scrollBar.Init(&m_window, kPresets, kRows, 8, 8, 1);
}

void PresetRecallEditor::rangeCheck()
{
    selected = std::clamp(selected, 0, kPresets - 1);
    if (selected > firstVisible + kRows - 1)
        firstVisible = selected - (kRows - 1);
    else if (selected < firstVisible)
        firstVisible = selected;
}

void PresetRecallEditor::ActivateEditor()
{
    selected = RecallIndexOfPreset(CurrentPresetNumber());
    rangeCheck();
}

void PresetRecallEditor::Recall()
{
    if (MainMode* mode = getMainMode())
        mode->setPresetRecall(static_cast<unsigned int>(selected + 1));
}

int PresetRecallEditor::MainEncoder(int steps, unsigned long)
{
    selected = static_cast<int>(std::clamp<long long>(static_cast<long long>(selected) + steps, 0, kPresets - 1));
    rangeCheck();
    return eEditorRcNone;
}

IEditor::eEditorRc PresetRecallEditor::MenuKeyPressed()
{
    Recall();
    return eEditorRcClose;
}

IEditor::eEditorRc PresetRecallEditor::SelectKeyPressed()
{
    if (!selectRecalls)
        return eEditorRcNone;
    Recall();
    return eEditorRcClose;
}

void PresetRecallEditor::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
    unsigned width = 0;
    unsigned titleHeight = 0;
    m_window.MeasureString(width, titleHeight, title.c_str());
    unsigned y = titleHeight + 1;
    scrollBar.SetPageIndex(static_cast<unsigned>(firstVisible));
    scrollBar.Draw();
    for (int i = firstVisible; i <= kPresets - 1 && i <= firstVisible + kRows - 1; ++i) {
        const std::string row = StaticPresetNameGenerator(static_cast<unsigned int>(i + 1), 0, &m_window, 118);
        unsigned h = 0;
        m_window.MeasureString(width, h, row.c_str());
        if (i == selected) {
            m_window.Fill(rectangle(8, static_cast<int>(y) - 1, 127, static_cast<int>(y + h) - 1),
                          window::DRAW_NORMAL);
            m_window.foreground = 1;
            m_window.background = 0;
            m_window.PutString(10, y, row.c_str(), window::JUSTIFY_LEFT);
            m_window.foreground = 0;
            m_window.background = 1;
        } else {
            m_window.PutString(10, y, row.c_str(), window::JUSTIFY_LEFT);
        }
        y += h + 1;
    }
    m_window.Invalidate();
}
