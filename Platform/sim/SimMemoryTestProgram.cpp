/*
 * Plays the DSP side of a polled memory test: write() takes a poll, computes its answer at once
 * and signals it on the handshake line, and read() hands that answer out. The answer waits as
 * m_pending while holdAnswer(true) is in force and is readable once m_ready is set. Both the link
 * side and the test side may call in, so the changing state sits behind m_lock, and the line is
 * driven only after that lock is released.
 */
#include "sim/SimMemoryTestProgram.h"

#include <algorithm>
#include <cstring>

#include "pio/PioController.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"

namespace Platform {
namespace {

void driveLine(bool high) { board().pioA().driveInput(BoardLine::kDspHandshake, high); }

void putLittle32(std::vector<uint8_t>& out, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

} // namespace

std::shared_ptr<SimMemoryTestProgram> SimMemoryTestProgram::create(const std::map<std::string, std::string>& settings,
                                                                   std::string& error)
{
    Settings s;
    for (const auto& setting : settings) {
        uint32_t number = 0;
        // The value is parsed before the name is looked at, so an unknown setting with a bad value
        // is reported as not a number.
        if (!simProgramNumber(setting.second, number)) {
            error = std::string(kName) + " setting " + setting.first + " is not a number: " + setting.second;
            return nullptr;
        }
        if (setting.first == "cyclesPerPoll") {
            s.cyclesPerPoll = number;
        } else if (setting.first == "errorAtCycle") {
            s.errorAtCycle = number;
        } else if (setting.first == "answeredPolls") {
            // Being named at all turns the silence on, whatever the number: with answeredPolls=0
            // the very first poll goes unanswered.
            s.fallsSilent = true;
            s.answeredPolls = number;
        } else {
            error = std::string(kName) + " has no setting " + setting.first;
            return nullptr;
        }
    }
    return std::make_shared<SimMemoryTestProgram>(s);
}

// The line is driven outside the program's lock: watchers of the PIO
// controller run on this thread.
int SimMemoryTestProgram::write(uint32_t device, const uint8_t* data, int length)
{
    bool lower = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A write of fewer than four bytes gives count 0, which the next test refuses. The top
        // byte is made unsigned before its shift, as a shift by 24 in a plain int could reach the
        // sign bit.
        const uint32_t count = length >= 4 ? data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24) : 0;
        // The count must equal the bytes behind the count word, so a poll of 8 bytes is 12 long. A
        // refused poll changes only the error count: an answer still waiting stays readable and
        // the line is not touched.
        if ((device & kPollFlag) == 0 || length < 5 || count == 0 || count > kMaxPoll ||
            count != static_cast<uint32_t>(length - 4)) {
            ++m_protocolErrors;
            return -1;
        }
        m_polls.emplace_back(data, data + length);
        if (m_polls.size() > kPollHistory) {
            m_polls.pop_front();
        }
        ++m_pollCount;
        // A new poll drops an answer that was not read yet, even if the program falls silent with
        // this poll.
        m_ready = false;
        m_pending = false;
        if (m_settings.fallsSilent && m_pollCount > m_settings.answeredPolls) {
            // Hung: the line stays high and no answer comes.
        } else {
            // Added in 64 bits and capped, so that the counter stays at its top value instead of
            // wrapping round to a small one.
            const uint64_t cycles = uint64_t(m_cycles) + m_settings.cyclesPerPoll;
            m_cycles = static_cast<uint32_t>(std::min<uint64_t>(cycles, 0xFFFFFFFFu));
            // Once set, the error stays set. With cyclesPerPoll 3 and errorAtCycle 7 the polls
            // reach cycles 3, 6 and 9, and the third one shows it.
            m_error = m_error || (m_settings.errorAtCycle != 0 && m_cycles >= m_settings.errorAtCycle);
            m_answer.assign(count, 0);
            std::vector<uint8_t> words(8, 0);
            putLittle32(words, 0, m_cycles);
            putLittle32(words, 4, m_error ? 1 : 0);
            // A short poll gets the words cut off: with a count of 4 the answer holds the cycles
            // but not the error flag.
            std::copy_n(words.begin(), std::min<std::size_t>(count, words.size()), m_answer.begin());
            m_pending = m_hold;
            m_ready = !m_hold;
            lower = !m_hold;
        }
    }
    // Raised first even when the answer is ready already, so that a poll answered at once still
    // gives the line's watchers a falling edge.
    driveLine(true);
    if (lower) {
        driveLine(false);
    }
    return length;
}

int SimMemoryTestProgram::read(uint32_t device, uint8_t* buffer, int length)
{
    if (length < 0) {
        return -1;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Cleared ahead of the checks: a read with no answer ready returns `length` and zeros, not -1,
    // and shows only in m_protocolErrors.
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    if ((device & kAnswerFlag) == 0 || !m_ready) {
        ++m_protocolErrors;
        return length;
    }
    std::copy_n(m_answer.begin(), std::min<std::size_t>(m_answer.size(), static_cast<std::size_t>(length)), buffer);
    // An answer can be read once; reading again before another poll is answered counts as a
    // protocol error.
    m_ready = false;
    ++m_answersRead;
    return length;
}

void SimMemoryTestProgram::holdAnswer(bool hold)
{
    bool lower = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hold = hold;
        // Holding acts on later polls only, so an answer that is ready already stays readable.
        // Letting go with nothing pending leaves the line alone.
        if (!hold && m_pending) {
            m_pending = false;
            m_ready = true;
            lower = true;
        }
    }
    if (lower) {
        driveLine(false);
    }
}

std::vector<std::vector<uint8_t>> SimMemoryTestProgram::polls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_polls.begin(), m_polls.end()};
}

uint64_t SimMemoryTestProgram::pollCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pollCount;
}

uint32_t SimMemoryTestProgram::cycles() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cycles;
}

int SimMemoryTestProgram::answersRead() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_answersRead;
}

int SimMemoryTestProgram::protocolErrors() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_protocolErrors;
}

} // namespace Platform
