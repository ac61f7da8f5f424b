#ifndef TOLVANE_ICOMMANDPROCESSOR_H
#define TOLVANE_ICOMMANDPROCESSOR_H

#include <string>

// The channel for text a command processor sends on its own (change notices).
// May be called from any thread; nothing is deleted through it.
class IAsyncMessageSender {
public:
    virtual void SendAsyncMessage(const std::string& text) = 0;

protected:
    ~IAsyncMessageSender() = default;
};

// One text client's command processor. The line server calls, in order:
// SetAsyncMessageSender (the connection), OnStarted, then isOpen before every
// line and ProcessCommand with every line (line feed included), OnStopping
// once, and SetAsyncMessageSender(nullptr) before it lets the processor go.
// Only the line-feed-ended lines of the texts returned reach the client.
class ICommandProcessor {
public:
    virtual std::string OnStarted() = 0;
    virtual std::string OnStopping() = 0;
    virtual std::string ProcessCommand(const std::string& line) = 0;
    // False once the processor has closed: the connection then ends.
    virtual bool isOpen() = 0;
    // A processor that sends from other threads must not use the sender
    // after it has been replaced by null.
    virtual void SetAsyncMessageSender(IAsyncMessageSender* sender) = 0;
    virtual ~ICommandProcessor() = default;
};

#endif
