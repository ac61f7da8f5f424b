#ifndef CONTROLLER_MENUS_IEDITOR_H
#define CONTROLLER_MENUS_IEDITOR_H

#include <any>

class Variables;

// A front-panel screen: it takes the keys, encoder steps and events meant
// for the screen and draws it. Every call holds the state mutex.
class IEditor {
public:
    // What a key operation or an event asks of the host: 0 keep the editor,
    // 1 to 3 close it, 4 close it and open the next item of the list below;
    // any other value keeps the editor.
    enum eEditorRc {
        eEditorRcNone = 0,
        eEditorRcClose = 1,
        eEditorRcCancel = 2,
        eEditorRcDone = 3,
        eEditorRcNext = 4,
        eEditorRcOther = 5,
    };

    // The host as an editor sees it.
    class IEditorHost {
    public:
        virtual ~IEditorHost() = default;
        virtual void OnEntry() = 0;
        virtual void OnExit() = 0;
        virtual void OnDraw() = 0;
        // The key operations and OnEvent return 1 when the only editor left
        // asked to close (the screen is done), else 0.
        virtual int OnBackKeyPressed() = 0;
        virtual int OnSelectKeyPressed() = 0;
        virtual int OnSelectKeyHeld() = 0;
        virtual int OnMenuKeyPressed() = 0;
        virtual int OnMenuKeyHeld() = 0;
        // Always 1: an encoder step never closes a screen.
        virtual int OnMainEncoder(int steps, unsigned long ms) = 0;
        virtual int OnEvent(unsigned int event, std::any const& data) = 0;
        // Covers the top editor with a new one the host then owns.
        virtual void OnEditorCreated(IEditor* editor) = 0;
        // Draws the editor only while it is on top.
        virtual void OnDrawEditor(IEditor* editor) = 0;
        virtual Variables* GetVariables() = 0;
    };

    virtual ~IEditor() = default;
    virtual eEditorRc BackKeyPressed() = 0;
    virtual eEditorRc SelectKeyPressed() = 0;
    virtual eEditorRc SelectKeyHeld() = 0;
    virtual eEditorRc MenuKeyPressed() = 0;
    virtual eEditorRc MenuKeyHeld() = 0;
    virtual int MainEncoder(int steps, unsigned long ms) = 0;
    virtual eEditorRc Event(unsigned int event, std::any const& data) = 0;
    virtual void Draw() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

#endif
