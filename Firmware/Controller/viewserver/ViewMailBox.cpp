#include "viewserver/ViewMailBox.h"

#include <atomic>
#include <boost/regex.hpp>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <thread>

#include "frontpanel/Encoder.h"
#include "objects/ObjectOutput.h"
#include "viewserver/IViewMailBox.h"

namespace {

const boost::regex& keyExpression()
{
    static const boost::regex expression(R"((set \\\\Keys\\)([a-z0-9A-Z]+)\s*([a-zA-Z]+)\s*$)");
    return expression;
}

const boost::regex& encoderExpression()
{
    static const boost::regex expression(R"((((set)|(bump)){1} \\\\Encoders\\)([a-z0-9A-Z]+)\s*([-0-9]+)\s*$)");
    return expression;
}

// The tick count of the previous encoder line of any view connection.
std::atomic<uint32_t> previousEncoderTimeStamp{0};

constexpr const char* kKeyWords[kNumberOfKeys] = {
    "EncoderSelect", "Back",        "Wizard",  "Recall",   "Store",    "Utility",  "Geq",
    "Xover",         "Peq",         "Fenrix",  "Compressor", "Delay",  "Subharmonic", "Limiter",
    "Rta",           "MuteLowL",    "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR",
};

constexpr const char* kStateWords[] = {"Press", "Release", "Held", "Repeat"};

void reportViewError(const std::string& text) { OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "View server: " + text); }

} // namespace

ViewMailBox::ViewMailBox(IViewMailBox* listener, std::chrono::milliseconds linePause)
    : m_listener(listener), m_linePause(linePause)
{
}

KEY_ID ViewMailBox::keyFromWord(const std::string& word)
{
    for (int key = 0; key < kNumberOfKeys; ++key)
        if (word == kKeyWords[key])
            return static_cast<KEY_ID>(key);
    return kUnknownKey;
}

KEY_STATE ViewMailBox::keyStateFromWord(const std::string& word)
{
    for (int state = 0; state < 4; ++state)
        if (word == kStateWords[state])
            return static_cast<KEY_STATE>(state);
    return kUnknownKeyState;
}

int ViewMailBox::stepsFromText(const std::string& text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > int64_t(INT_MAX) + 1) {
            value = int64_t(INT_MAX) + 1; // saturated: the rest cannot bring it back
            break;
        }
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

std::string ViewMailBox::ProcessCommand(const std::string& line)
{
    try {
        boost::smatch groups;
        if (line.size() <= kLongestLine) {
            if (boost::regex_match(line, groups, keyExpression()))
                HandleButtonMessage(groups[2].str(), groups[3].str());
            if (boost::regex_match(line, groups, encoderExpression()))
                HandleEncoderMessage(groups[5].str(), groups[6].str());
        }
    } catch (const std::exception& error) {
        reportViewError(std::string("a key or encoder line failed: ") + error.what());
    }
    if (m_linePause.count() > 0)
        std::this_thread::sleep_for(m_linePause);
    return std::string();
}

void ViewMailBox::HandleButtonMessage(const std::string& keyWord, const std::string& stateWord)
{
    if (m_listener != nullptr)
        m_listener->ViewOnKeyChange(keyFromWord(keyWord), keyStateFromWord(stateWord));
}

void ViewMailBox::HandleEncoderMessage(const std::string& name, const std::string& number)
{
    const uint32_t now = Encoder::getEncoderInstance().GetCurrentTimestamp();
    const uint32_t elapsed = now - previousEncoderTimeStamp.exchange(now);
    const int steps = stepsFromText(number);
    const ENCODER_ID encoder = name == "Main" ? ENCODER_MAIN : static_cast<ENCODER_ID>(1);
    if (m_listener != nullptr)
        m_listener->ViewOnEncoderChange(encoder, steps, elapsed);
}

void ViewMailBox::SetAsyncMessageSender(IAsyncMessageSender* sender)
{
    std::fputs(sender == nullptr ? "Clearing AsyncMessageSender\n" : "Setting AsyncMessageSender\n", stdout);
    std::fflush(stdout);
    std::lock_guard<std::mutex> guard(m_senderMutex);
    m_sender = sender;
}

void ViewMailBox::Outbox(std::string line)
{
    std::lock_guard<std::mutex> guard(m_senderMutex);
    if (m_sender != nullptr)
        m_sender->SendAsyncMessage(line);
}
