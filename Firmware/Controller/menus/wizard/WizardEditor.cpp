/*
 * Runs a wizard as a stack of pages picked from a transition table by state number. Keys and
 * encoder steps go to the top page, and while a wizard runs its return code is written to the
 * model as a wizard event. A state event then replaces the top page. With no wizard running,
 * cancel pops the stack instead. The stack is touched only under pageLock, while pages are called
 * on shared copies after the lock is released.
 */
#include "menus/wizard/WizardEditor.h"

#include <iostream>
#include <utility>

#include "menus/wizard/WizardMenuParams.h"

namespace {

using PageGuard = std::lock_guard<std::recursive_mutex>;

// Every wizard write goes to the binding's own aspect.
constexpr Junctra::SV_ASPECT_TYPE kWizardAspect = Junctra::SV_ASPECT_UNITS;

} // namespace

// Opens on the state the model already holds and writes nothing back. A state without a page
// leaves the stack empty, and keys then do nothing.
WizardEditor::WizardEditor(IEditor::IEditorHost* editorHost, Transition const* table, int rows) : Editor(editorHost)
{
    LoadTable(table, rows);
    InitStack(static_cast<int>(WizardState.GetValue()));
}

WizardEditor::WizardEditor(IEditor::IEditorHost* editorHost, Transition const* table, int rows, eWizardStates start)
    : Editor(editorHost)
{
    LoadTable(table, rows);
    InitStack(start);
    WizardState.SetValue(static_cast<unsigned int>(start), kWizardAspect);
}

WizardEditor::WizardEditor(IEditor::IEditorHost* editorHost, Transition const* table, int rows, eWizardEditorRunAll choice)
    : Editor(editorHost)
{
    LoadTable(table, rows);
    eWizardRunAll runAll = WizardRunAllNone;
    if (choice == WizardEditorRunSetup)
        runAll = WizardRunAllSetup;
    else if (choice == WizardEditorRunAllWizards)
        runAll = WizardRunAllWizards;
    // Written ahead of the start state, so the run-all choice is already set when that state goes
    // out.
    WizardRunAll.SetValue(runAll, kWizardAspect);
    InitStack(StartSetupWizard);
    WizardState.SetValue(static_cast<unsigned int>(StartSetupWizard), kWizardAspect);
}

WizardEditor::~WizardEditor() { ClearStack(); }

void WizardEditor::LoadTable(Transition const* table, int rows)
{
    // A null table loads nothing; of two rows for the same state the later one wins.
    for (int i = 0; table != nullptr && i < rows; ++i)
        transitions[table[i].state] = table[i];
}

std::shared_ptr<IEditor> WizardEditor::BuildPage(int state)
{
    const auto row = transitions.find(state);
    if (row == transitions.end() || !row->second.factory) {
        std::cerr << "wizard: no page for state " << state << "\n";
        return nullptr;
    }
    // The shared pointer takes ownership of what the factory returns. A null result counts as no
    // page for both callers.
    return std::shared_ptr<IEditor>(row->second.factory(this));
}

void WizardEditor::InitStack(int state)
{
    std::shared_ptr<IEditor> page = BuildPage(state);
    if (!page)
        return;
    page->Activate();
    PageGuard guard(pageLock);
    pages.push(sState{state, std::move(page)});
}

// Gives the number of pages left, so 0 means either that the last page went or that there was
// none. The page is deactivated after the lock is released, so its code never runs under this
// function's guard.
int WizardEditor::PopState()
{
    std::shared_ptr<IEditor> removed;
    int left = 0;
    {
        PageGuard guard(pageLock);
        if (pages.empty())
            return 0;
        removed = pages.top().page;
        pages.pop();
        left = static_cast<int>(pages.size());
    }
    removed->Deactivate();
    return left;
}

void WizardEditor::ClearStack()
{
    // With two pages the first pop gives 1 and the loop goes on; the second gives 0 and ends it.
    while (PopState() > 0) {
    }
}

std::shared_ptr<IEditor> WizardEditor::TopPage() const
{
    PageGuard guard(pageLock);
    return pages.empty() ? nullptr : pages.top().page;
}

int WizardEditor::ShownState() const
{
    PageGuard guard(pageLock);
    return pages.empty() ? -1 : pages.top().state;
}

std::size_t WizardEditor::PageCount() const
{
    PageGuard guard(pageLock);
    return pages.size();
}

// Keeps the depth unchanged, except that an empty stack grows to one page. The new page must not
// be null, since it is activated without a check.
void WizardEditor::ReplaceTop(int state, std::shared_ptr<IEditor> page)
{
    std::shared_ptr<IEditor> old = TopPage();
    if (old)
        old->Deactivate();
    {
        PageGuard guard(pageLock);
        if (!pages.empty())
            pages.pop();
        pages.push(sState{state, page});
    }
    page->Activate();
    // The old page goes with the last copy, outside the lock.
}

int WizardEditor::ProcessReturn(IEditor::eEditorRc rc)
{
    // Read once, so the whole return code is handled under one view of whether a wizard runs.
    const bool running = WizardState.GetValue() != 0;
    switch (rc) {
    case eEditorRcClose:
        if (running)
            WizardEvent.SetValue(WizardEventNext, kWizardAspect);
        return 0;
    case eEditorRcCancel:
        if (running) {
            WizardEvent.SetValue(WizardEventPrevious, kWizardAspect);
            return 0;
        }
        // With two pages, cancel uncovers the lower one and gives 0; on the last page it gives 2,
        // passing the cancel on to the caller.
        return PopState() > 0 ? 0 : 2;
    case eEditorRcDone:
        if (running) {
            WizardEvent.SetValue(WizardEventExit, kWizardAspect);
            return 0;
        }
        return 3;
    case eEditorRcOther:
        if (running)
            WizardEvent.SetValue(WizardEventCancel, kWizardAspect);
        return 0;
    default:
        return 0;
    }
}

// The local copy keeps the page alive until its key handler returns, even if the page is replaced
// on the stack meanwhile.
IEditor::eEditorRc WizardEditor::Forward(IEditor::eEditorRc (IEditor::*key)())
{
    std::shared_ptr<IEditor> page = TopPage();
    if (!page)
        return eEditorRcNone;
    return static_cast<eEditorRc>(ProcessReturn(((*page).*key)()));
}

IEditor::eEditorRc WizardEditor::BackKeyPressed() { return Forward(&IEditor::BackKeyPressed); }
IEditor::eEditorRc WizardEditor::SelectKeyPressed() { return Forward(&IEditor::SelectKeyPressed); }
IEditor::eEditorRc WizardEditor::MenuKeyPressed() { return Forward(&IEditor::MenuKeyPressed); }
IEditor::eEditorRc WizardEditor::MenuKeyHeld() { return Forward(&IEditor::MenuKeyHeld); }

int WizardEditor::MainEncoder(int steps, unsigned long ms)
{
    std::shared_ptr<IEditor> page = TopPage();
    if (!page)
        return 0;
    return ProcessReturn(static_cast<eEditorRc>(page->MainEncoder(steps, ms)));
}

IEditor::eEditorRc WizardEditor::Event(unsigned int event, std::any const& data)
{
    std::shared_ptr<IEditor> page = TopPage();
    // The page sees each event first, but for event 0 its return code is dropped, as the state
    // alone decides.
    const eEditorRc pageRc = page ? page->Event(event, data) : eEditorRcNone;
    if (event != 0)
        return page ? static_cast<eEditorRc>(ProcessReturn(pageRc)) : eEditorRcNone;
    // The data must hold exactly an unsigned int; even a plain int makes any_cast throw.
    const unsigned int state = std::any_cast<unsigned int>(data);
    if (state == 0)
        return eEditorRcClose;
    // The state already shown builds its page anew, as the model asks.
    std::shared_ptr<IEditor> next = BuildPage(static_cast<int>(state));
    // A state without a page leaves the current one shown.
    if (next)
        ReplaceTop(static_cast<int>(state), std::move(next));
    return eEditorRcNone;
}

void WizardEditor::Draw()
{
    std::shared_ptr<IEditor> page = TopPage();
    if (page)
        page->Draw();
}

// An editor handed to this host is destroyed at once and never shown, so the pointer is dead when
// the call returns.
void WizardEditor::OnEditorCreated(IEditor* editor) { delete editor; }

void WizardEditor::OnDrawEditor(IEditor* editor)
{
    std::shared_ptr<IEditor> page = TopPage();
    // Requests from a covered or replaced page are ignored, as only the top page may draw.
    if (page && page.get() == editor)
        Draw();
}
