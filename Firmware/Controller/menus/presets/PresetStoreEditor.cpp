#include "menus/presets/PresetStoreEditor.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/presets/StaticPresetNameGenerator.h"
#include "modes/MainMode.h"
#include "objects/ObjectOutput.h"
#include "process/ProcessObjects.h"

namespace {

// A preset number as the editor's index, without overflow for any number.
int IndexOfPreset(unsigned int preset) { return static_cast<int>(std::min<unsigned int>(preset, 1u << 30)) - 1; }

} // namespace

PresetStoreEditor::PresetStoreEditor(IEditorHost* editorHost, bool selectStoresFlag)
    : Editor(editorHost), namingWindow(LcdDisplay::getInstance(), StringEditWindow::kMaximumLength, true),
      listWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), title("STORE PRESET"),
      selectStores(selectStoresFlag ? 1 : 0)
{
    selected = IndexOfPreset(CurrentPresetNumber());
    newName = PresetNameOf(static_cast<unsigned int>(selected + 1));
    namingWindow.SetCursorMode(EncoderStringEditWindow::CURSOR_MODE_TOGGLE);
    InitNamingWindow();
    rangeCheck();
    scrollBar.Init(&listWindow, kPresets, kRows, 8, 8, 1);
}

void PresetStoreEditor::LoadCurrent()
{
    selected = IndexOfPreset(CurrentPresetNumber());
    newName = PresetNameOf(static_cast<unsigned int>(selected + 1));
}

void PresetStoreEditor::InitNamingWindow()
{
    namingWindow.SetCursorPos(0);
    std::ostringstream heading;
    heading << "Edit Name (Preset" << (selected + 1) << ")";
    namingWindow.title = heading.str();
    namingWindow.titleFont = &Font5x8Font;
    namingWindow.SetString(newName);
}

void PresetStoreEditor::rangeCheck()
{
    selected = std::clamp(selected, 0, kPresets - 1);
    if (selected > firstVisible + kRows - 1)
        firstVisible = selected - (kRows - 1);
    else if (selected < firstVisible)
        firstVisible = selected;
}

void PresetStoreEditor::ActivateEditor()
{
    LoadCurrent();
    namingDone = 0;
    InitNamingWindow();
    rangeCheck();
}

void PresetStoreEditor::SetName(std::string const& name)
{
    newName = name;
    namingDone = 1;
}

void PresetStoreEditor::onPresetNameChange(unsigned int preset, std::string const&)
{
    const int index = IndexOfPreset(preset);
    if (namingDone) {
        if (isInView(index))
            host->OnDrawEditor(this);
    } else if (index == selected) {
        newName = PresetNameOf(preset);
        InitNamingWindow();
        host->OnDrawEditor(this);
    }
}

void PresetStoreEditor::onPresetRecall(unsigned int preset)
{
    if (namingDone)
        return;
    selected = IndexOfPreset(preset);
    newName = PresetNameOf(preset);
    InitNamingWindow();
    host->OnDrawEditor(this);
}

bool PresetStoreEditor::Store()
{
    MainMode* mode = getMainMode();
    if (!mode)
        return true; // no model bindings: nothing is sent, as when unbound
    const unsigned int preset = static_cast<unsigned int>(selected + 1);
    try {
        mode->setPresetName(preset, newName);
    } catch (std::exception const& error) {
        // Storing now would keep the preset's old name while the screen
        // reports success.
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      "Preset " + std::to_string(preset) + " not stored: " + error.what() + "\n");
        return false;
    }
    mode->setPresetStore(preset);
    return true;
}

int PresetStoreEditor::MainEncoder(int steps, unsigned long)
{
    if (!namingDone) {
        namingWindow.OnEncoderChanged(steps);
        return eEditorRcNone;
    }
    selected = static_cast<int>(std::clamp<long long>(static_cast<long long>(selected) + steps, 0, kPresets - 1));
    rangeCheck();
    return eEditorRcNone;
}

IEditor::eEditorRc PresetStoreEditor::SelectKeyPressed()
{
    if (!namingDone) {
        namingWindow.OnSelect();
        return eEditorRcNone;
    }
    if (!selectStores)
        return eEditorRcNone;
    return Store() ? eEditorRcClose : eEditorRcNone;
}

IEditor::eEditorRc PresetStoreEditor::SelectKeyHeld()
{
    if (!namingDone)
        namingWindow.OnSelectHold();
    return eEditorRcNone;
}

IEditor::eEditorRc PresetStoreEditor::MenuKeyPressed()
{
    if (!namingDone) {
        newName = namingWindow.GetString();
        namingDone = 1;
        return eEditorRcNone;
    }
    return Store() ? eEditorRcClose : eEditorRcNone;
}

IEditor::eEditorRc PresetStoreEditor::BackKeyPressed()
{
    if (!namingDone)
        return namingWindow.OnBack() ? eEditorRcNone : eEditorRcCancel;
    namingDone = 0;
    InitNamingWindow();
    return eEditorRcNone;
}

void PresetStoreEditor::Draw()
{
    if (!namingDone) {
        namingWindow.OnPaint();
        listWindow.foreground = 0;
        listWindow.background = 1;
        listWindow.SetFont(Font3x5Font);
        listWindow.PutString(0, 56, "<STORE> - CONTINUE", window::JUSTIFY_LEFT);
        return;
    }
    listWindow.foreground = 0;
    listWindow.background = 1;
    listWindow.Clear(window::DRAW_NORMAL);
    listWindow.SetFont(Font5x8Font);
    listWindow.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
    unsigned width = 0;
    unsigned titleHeight = 0;
    listWindow.MeasureString(width, titleHeight, title.c_str());
    unsigned y = titleHeight + 1;
    scrollBar.SetPageIndex(static_cast<unsigned>(firstVisible));
    scrollBar.Draw();
    for (int i = firstVisible; i <= kPresets - 1 && i <= firstVisible + kRows - 1; ++i) {
        const unsigned int n = static_cast<unsigned int>(i + 1);
        const std::string row = StaticPresetNameGenerator(n, 0, &listWindow, 118);
        unsigned h = 0;
        listWindow.MeasureString(width, h, row.c_str());
        if (i == selected) {
            const std::string preview = std::to_string(n) + ": " + newName;
            const std::string shown = listWindow.TextShorten(window::SHORTEN_MIDDLE, preview, 0, 118).text;
            listWindow.Fill(rectangle(8, static_cast<int>(y) - 1, 127, static_cast<int>(y + h) - 1),
                            window::DRAW_NORMAL);
            listWindow.foreground = 1;
            listWindow.background = 0;
            listWindow.PutString(10, y, shown.c_str(), window::JUSTIFY_LEFT);
            listWindow.foreground = 0;
            listWindow.background = 1;
        } else {
            listWindow.PutString(10, y, row.c_str(), window::JUSTIFY_LEFT);
        }
        y += h + 1;
    }
    listWindow.Invalidate();
}
