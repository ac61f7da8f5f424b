#ifndef CONTROLLER_LONGTEXTSCENE_H
#define CONTROLLER_LONGTEXTSCENE_H

#include "widgets/TextScene.h"

// A text scene whose texts are word-wrapped to their rectangle's width;
// centred-middle text becomes a block centred vertically in the rectangle.
class LongTextScene : public TextScene {
public:
    using TextScene::TextScene;

    // Measures with the banner's window, whose font is left as it was.
    void AddString(std::string const& text, rectangle const& rect, sFont const* font,
                   window::eJustification justification) override;
};

#endif
