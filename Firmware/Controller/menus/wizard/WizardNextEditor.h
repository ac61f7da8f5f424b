#ifndef CONTROLLER_MENUS_WIZARD_WIZARDNEXTEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDNEXTEDITOR_H

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fonts/sFont.h"
#include "menus/framework/Editor.h"
#include "menus/wizard/WizardTickSource.h"
#include "widgets/LevelMeterWidget.h"
#include "widgets/SpeakerStackWidget.h"
#include "window/window.h"

// The wizard's general page: text that says what the wizard does or what
// to do, and a highlighted prompt at the bottom. Five forms: plain; titled
// (a title over small body text with a chosen justification); generated
// (the body text made once, at construction); speaker stack (text and
// speaker stack made again at every draw); timed (a bar filling over 20
// seconds while the page is active, advanced by a thread of its own).
// SELECT gives the select result (also while the bar fills), BACK 2, the
// held menu key 3; the encoder, the menu key and events do nothing.
//
// The timed form's thread waits on a tick source (the monotonic clock
// unless a test gives its own) and only counts seconds and marks the main
// mode's display dirty: it takes neither the display nor the state mutex,
// so DeactivateEditor may join it while its caller holds both. The
// destructor also stops a thread that is still running.
class WizardNextEditor : public Editor {
public:
    using TextGenerator = std::function<std::string()>;
    using StackGenerator = std::function<SpeakerStackWidget::eSpeakerStackConfig()>;

    static const sFont& text_font;
    static const sFont& smText_font;
    static const sFont& button_font;

    // Plain: body text in Font7x13Font, prompt.
    WizardNextEditor(IEditorHost* host, std::string text, std::string prompt, eEditorRc selectResult);
    // Titled: title, body text in Font5x8Font placed by the justification,
    // prompt.
    WizardNextEditor(IEditorHost* host, std::string title, std::string text, window::eJustification justification,
                     std::string prompt, eEditorRc selectResult);
    // Generated: the generator gives the body text once, here; the prompt is
    // "PRESS SELECT".
    WizardNextEditor(IEditorHost* host, TextGenerator text, eEditorRc selectResult);
    // Speaker stack: both generators are called at every draw.
    WizardNextEditor(IEditorHost* host, TextGenerator text, StackGenerator stack, std::string prompt,
                     eEditorRc selectResult);
    // Timed: body text, prompt; the flag is not used.
    WizardNextEditor(IEditorHost* host, std::string text, std::string prompt, bool unused, eEditorRc selectResult);
    ~WizardNextEditor() override;
    WizardNextEditor(WizardNextEditor const&) = delete;
    WizardNextEditor& operator=(WizardNextEditor const&) = delete;

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return selectResult; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    int MainEncoder(int, unsigned long) override { return eEditorRcNone; }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;
    void ActivateEditor() override;
    void DeactivateEditor() override;

    // The timer thread's entry and its loop.
    static void TimerCallback(WizardNextEditor* page);
    void TimerFunction();

    // The ticks the timed form's thread waits for; set before activation.
    void SetTickSource(std::shared_ptr<WizardTickSource> source);
    unsigned int ElapsedSeconds() const { return elapsedSeconds.load(); }
    unsigned int WaitSeconds() const { return waitSeconds; }
    bool TimerRunning() const { return timerThread.joinable(); }
    std::vector<std::string> const& Lines() const { return lines; }
    std::string const& Prompt() const { return prompt; }

private:
    WizardNextEditor(IEditorHost* host, eEditorRc selectResult);
    std::vector<std::string> Break(std::string const& text, sFont const& font);
    // The body of an untitled page in the 7 x 13 font; a body that would run
    // into the prompt box, the progress bar or off the screen keeps its place
    // in the next smaller font.
    void SetBody(std::string const& text);
    void StopTimer();

    std::vector<std::string> lines;
    sFont const* bodyFont = &text_font;
    window::eJustification justification = window::JUSTIFY_CENTER;
    std::string prompt;
    window pageWindow;
    eEditorRc selectResult;
    TextGenerator textGenerator;
    bool generated = false;
    StackGenerator stackGenerator;
    SpeakerStackWidget speakerStack;
    bool hasTitle = false;
    std::string title;
    bool timed = false;
    std::atomic<unsigned int> elapsedSeconds{0};
    unsigned int waitSeconds = 0;
    std::shared_ptr<WizardTickSource> ticks;
    std::thread timerThread;
    ProgressMeter progressBar;
};

#endif
