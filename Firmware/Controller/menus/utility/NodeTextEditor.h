#ifndef CONTROLLER_MENUS_NODETEXTEDITOR_H
#define CONTROLLER_MENUS_NODETEXTEDITOR_H

#include <string>

#include "menus/framework/Editor.h"
#include "widgets/EncoderStringEditWindow.h"
#include "window/window.h"

// The common page of the editors of one of the node's text settings: the
// operator composes the text on an encoder-driven entry (at most 16
// characters), UTILITY leads to a confirmation page and UTILITY again sends
// the text to the model; BACK leaves without sending. The subclass names its
// texts and does the sending.
class NodeTextEditor : public Editor {
public:
    static constexpr unsigned kMaximumLength = 16;

    NodeTextEditor(IEditorHost* host, std::string heading, std::string confirmation);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc SelectKeyHeld() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNone; }
    int MainEncoder(int delta, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    void InitEditWindow();

    bool IsConfirming() const { return confirming; }
    EncoderStringEditWindow& EditWindow() { return editWindow; }

protected:
    // Sends the edited text (trailing blanks removed) to the model; false
    // when the text could not be sent, which keeps the page open.
    virtual bool Send(std::string const& value) = 0;
    // The line below the entry.
    virtual const char* Footer() const { return "<UTILITY> - CONTINUE"; }

    window m_window;
    EncoderStringEditWindow editWindow;
    std::string text;
    bool confirming = false;

private:
    std::string heading;
    std::string confirmation;
};

#endif
