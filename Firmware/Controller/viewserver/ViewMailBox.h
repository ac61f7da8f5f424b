#ifndef CONTROLLER_VIEWMAILBOX_H
#define CONTROLLER_VIEWMAILBOX_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include "frontpanel/FrontPanelIds.h"
#include "servers/ICommandProcessor.h"

class IViewMailBox;

// The command processor of one remote view connection. It reads the view's
// key and encoder lines
//   set \\Keys\<key word> <state word>
//   set \\Encoders\<name> <steps>      (or bump: both are a relative turn)
// and reports them to its listener as front-panel events; every other line
// is ignored without a reply. It passes the outbox's mirror lines to its
// connection while the connection exists.
//
// The process locale is left alone (the controller formats numbers in the
// C locale on many threads). The sender is set, cleared and used under the
// mailbox's mutex, so once SetAsyncMessageSender(nullptr) has returned the
// connection is never called again.
class ViewMailBox : public ICommandProcessor {
public:
    // One line per pause at most, the line rate of a view connection.
    static constexpr std::chrono::milliseconds kLinePause{10};
    static constexpr KEY_ID kUnknownKey = static_cast<KEY_ID>(kNumberOfKeys);
    static constexpr KEY_STATE kUnknownKeyState = static_cast<KEY_STATE>(4);
    // A longer line is no key or encoder line a view sends: it is dropped
    // before it is parsed (the expressions' backtracking on a long line
    // would cost the controller a noticeable time per line).
    static constexpr std::size_t kLongestLine = 256;

    // The listener is not owned; null drops the events.
    explicit ViewMailBox(IViewMailBox* listener, std::chrono::milliseconds linePause = kLinePause);
    ViewMailBox(const ViewMailBox&) = delete;
    ViewMailBox& operator=(const ViewMailBox&) = delete;
    ~ViewMailBox() override = default;

    std::string OnStarted() override { return "Controller Started"; }
    std::string OnStopping() override { return "Controller Stopping"; }
    // Acts on a key or encoder line (a line longer than kLongestLine is
    // dropped unread), pauses, and answers nothing. An error of the listener
    // is reported and ends only that line.
    std::string ProcessCommand(const std::string& line) override;
    bool isOpen() override { return true; }
    void SetAsyncMessageSender(IAsyncMessageSender* sender) override;

    // Sends one mirror line to the connection, or drops it when there is none.
    void Outbox(std::string line);

    // The KEY_ID of a key word (21 for any other word) and the KEY_STATE of
    // a state word (4 for any other word).
    static KEY_ID keyFromWord(const std::string& word);
    static KEY_STATE keyStateFromWord(const std::string& word);
    // An optional minus and the digits up to the first other character, as
    // atoi reads them, saturated to the int range.
    static int stepsFromText(const std::string& text);

private:
    void HandleButtonMessage(const std::string& keyWord, const std::string& stateWord);
    void HandleEncoderMessage(const std::string& name, const std::string& number);

    IViewMailBox* m_listener;
    std::chrono::milliseconds m_linePause;
    std::mutex m_senderMutex;
    IAsyncMessageSender* m_sender = nullptr;
};

#endif
