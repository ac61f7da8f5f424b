#ifndef CONTROLLER_MENUS_GENERICPARAMETERCHOOSER_H
#define CONTROLLER_MENUS_GENERICPARAMETERCHOOSER_H

#include <cctype>
#include <functional>
#include <string>

#include "fonts/Fonts.h"
#include "menus/framework/GenericParameterEditor.h"
#include "widgets/VerticalScrollBar.h"

// The list page of an enumerated menu parameter: entries 0 to GetMax(), each
// named by the generator and shown in upper case, the parameter's value
// highlighted. Each encoder step bumps the parameter at once.
template <class T>
class GenericParameterChooser : public FloatEditorBase {
public:
    GenericParameterChooser(IEditorHost* editorHost, T* param, std::string (*generatorFunction)(unsigned int),
                            int rows)
        : FloatEditorBase(editorHost, param->label, static_cast<float>(param->min),
                          static_cast<float>(param->GetMax())),
          parameter(param), visibleRows(rows)
    {
        if (generatorFunction)
            generator = generatorFunction;
        unsigned width = 0;
        unsigned titleHeight = 0;
        m_window.SetFont(Font7x13Font);
        m_window.MeasureString(width, titleHeight, title.c_str());
        unsigned letterHeight = 0;
        m_window.SetFont(Font5x8Font);
        m_window.MeasureString(width, letterHeight, "A");
        scrollBar.Init(&m_window, static_cast<unsigned>(EntryCount()), static_cast<unsigned>(visibleRows),
                       static_cast<unsigned char>(titleHeight + 4), static_cast<unsigned char>(letterHeight + 1), 0);
    }

    void BumpValue(float delta) override
    {
        parameter->BumpValue(GenericParameterEditor<T>::StepOf(delta), Junctra::SV_ASPECT_UNITS);
    }
    float GetValue() override { return static_cast<float>(parameter->GetValue()); }
    std::string GetValueText(float value) override { return generator(static_cast<unsigned int>(value)); }

    void Draw() override
    {
        m_window.foreground = 0;
        m_window.background = 1;
        m_window.SetFont(Font7x13Font);
        m_window.Clear(window::DRAW_NORMAL);
        unsigned width = 0;
        unsigned titleHeight = 0;
        m_window.MeasureString(width, titleHeight, title.c_str());
        m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
        selectedIndex = static_cast<unsigned int>(parameter->GetValue());
        if (static_cast<long long>(selectedIndex) > static_cast<long long>(topIndex) + visibleRows - 1)
            topIndex = selectedIndex - static_cast<unsigned>(visibleRows) + 1;
        else if (selectedIndex < topIndex)
            topIndex = selectedIndex;
        scrollBar.SetPageIndex(topIndex);
        scrollBar.Draw();
        m_window.SetFont(Font5x8Font);
        unsigned y = titleHeight + 5;
        for (long long i = topIndex; i < static_cast<long long>(topIndex) + visibleRows; ++i) {
            if (i >= EntryCount())
                break;
            std::string text = GetValueText(static_cast<float>(i));
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            unsigned h = 0;
            m_window.MeasureString(width, h, text.c_str());
            if (i == static_cast<long long>(selectedIndex)) {
                m_window.Fill(rectangle(8, static_cast<int>(y) - 1, 127, static_cast<int>(y + h) - 1));
                m_window.foreground = 1;
                m_window.background = 0;
                m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT);
                m_window.foreground = 0;
                m_window.background = 1;
            } else {
                m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT);
            }
            y += h + 2;
        }
        m_window.Invalidate();
    }

    unsigned int TopIndex() const { return topIndex; }

protected:
    long long EntryCount() const { return static_cast<long long>(parameter->GetMax()) + 1; }

    T* parameter;
    int visibleRows;
    unsigned int topIndex = 0;
    unsigned int selectedIndex = 0;
    VerticalScrollBar scrollBar;
    std::function<std::string(unsigned int)> generator;
};

#endif
