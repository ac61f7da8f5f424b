#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "browser/BrisantModuleBrowser.h"
#include "sim/SimBrisantWire.h"

namespace {

using Bytes = std::vector<uint8_t>;
using RC = IModuleBrowser::RC;
using Clock = std::chrono::steady_clock;

// A port whose DSP side a test scripts: every written frame goes to the
// script, which may answer at once (before the exchange waits) or later.
class ScriptedPort : public IPort {
public:
    std::function<void(const Bytes&)> onWrite;
    IPortListener* listener = nullptr;
    std::mutex lock;
    std::vector<Bytes> written;

    void Write(char const* data, unsigned long count) override
    {
        const Bytes frame(data, data + count);
        {
            std::lock_guard<std::mutex> guard(lock);
            written.push_back(frame);
        }
        if (onWrite) {
            onWrite(frame);
        }
    }
    void SetListener(IPortListener* l) override { listener = l; }
    void deliver(const Bytes& bytes)
    {
        listener->OnDataReceived(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::size_t writes()
    {
        std::lock_guard<std::mutex> guard(lock);
        return written.size();
    }
};

Platform::SimBrisantMessage decode(const Bytes& frame)
{
    Platform::SimBrisantMessage m;
    std::string error;
    EXPECT_TRUE(Platform::decodeSimBrisant(frame, m, error)) << error;
    return m;
}

Bytes answer(uint8_t type, uint16_t serial, const Bytes& payload)
{
    return Platform::encodeSimBrisant(type, serial, payload);
}

class TransportTest : public ::testing::Test {
protected:
    TransportTest() : browser(Tolvane::String("DSP"), &port) { browser.SetMaxResponseWaitTime(200); }
    // The scripted DSP echoes every echo request at once.
    void echoAtOnce()
    {
        port.onWrite = [this](const Bytes& frame) {
            const auto m = decode(frame);
            port.deliver(answer(m.type, m.serial, m.payload));
        };
    }
    ScriptedPort port;
    BrisantModuleBrowser browser;
};

TEST_F(TransportTest, RegistersWithThePortAndEchoes)
{
    EXPECT_EQ(&browser, port.listener);
    EXPECT_STREQ("DSP", browser.GetName().c_str());
    echoAtOnce();
    char out[120] = {};
    unsigned int echoed = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("hello", 5, out, &echoed));
    EXPECT_EQ(5u, echoed);
    EXPECT_EQ(0, std::memcmp(out, "hello", 5));
    const auto sent = decode(port.written.back());
    EXPECT_TRUE(sent.address.empty()); // requests about the DSP go to its root
    EXPECT_EQ(0xAA, sent.type);

    const std::string longest(120, 'x');
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho(longest.data(), 120, out, &echoed));
    EXPECT_EQ(120u, echoed);
    const std::size_t before = port.writes();
    const std::string tooLong(121, 'x');
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.TestServerEcho(tooLong.data(), 121, out, &echoed));
    EXPECT_EQ(0u, echoed);
    EXPECT_EQ(before, port.writes()); // nothing sent

    int back = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.PingServer(-123456, &back));
    EXPECT_EQ(-123456, back);
}

TEST_F(TransportTest, ResultCodesOfTheExchange)
{
    struct Case {
        const char* name;
        std::function<Bytes(const Platform::SimBrisantMessage&)> reply; // empty: no answer
        RC expected;
    };
    const Case cases[] = {
        {"no answer", nullptr, IModuleBrowser::kNoResponse},
        {"failure response",
         [](const Platform::SimBrisantMessage& m) {
             return answer(0x9E, m.serial, {'n', 'o', 0});
         },
         IModuleBrowser::kFailureResponse},
        {"unexpected type",
         [](const Platform::SimBrisantMessage& m) {
             return answer(0xA1, m.serial, {0, 0, 0, 0});
         },
         IModuleBrowser::kUnexpectedResponse},
        {"right type, malformed payload",
         [](const Platform::SimBrisantMessage& m) { return answer(0x81, m.serial, {1}); },
         IModuleBrowser::kUnexpectedResponse},
        {"version",
         [](const Platform::SimBrisantMessage& m) {
             return answer(0x81, m.serial, {2, 7, 0, 0, 0, 0, 0x2A, 0x2A, 0x2A});
         },
         IModuleBrowser::kSuccess},
    };
    for (const auto& c : cases) {
        port.onWrite = [&](const Bytes& frame) {
            if (c.reply) {
                port.deliver(c.reply(decode(frame)));
            }
        };
        Tolvane::String version("unset");
        const auto start = Clock::now();
        EXPECT_EQ(c.expected, browser.GetServerProtocolVersion(&version)) << c.name;
        if (c.expected == IModuleBrowser::kNoResponse) {
            EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200)) << c.name;
        }
        EXPECT_STREQ(c.expected == IModuleBrowser::kSuccess ? "2.7" : "???", version.c_str()) << c.name;
    }
}

TEST_F(TransportTest, PingWithAnotherSizeFails)
{
    for (uint8_t size : {3, 5}) {
        port.onWrite = [&](const Bytes& frame) {
            const auto m = decode(frame);
            Bytes payload{size};
            payload.resize(1 + size, 7);
            port.deliver(answer(0xAA, m.serial, payload));
        };
        int back = 99;
        EXPECT_EQ(IModuleBrowser::kUnexpectedResponse, browser.PingServer(1, &back));
        EXPECT_EQ(0, back);
    }
}

TEST_F(TransportTest, AnswersWithAnotherSerialAreDropped)
{
    port.onWrite = [&](const Bytes& frame) {
        const auto m = decode(frame);
        port.deliver(answer(0xAA, static_cast<uint16_t>(m.serial + 1), m.payload)); // not ours
        port.deliver(answer(0xAA, m.serial, m.payload));
    };
    char out[8];
    unsigned int echoed = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("ab", 2, out, &echoed));

    port.onWrite = [&](const Bytes& frame) {
        const auto m = decode(frame);
        port.deliver(answer(0xAA, static_cast<uint16_t>(m.serial - 1), m.payload));
    };
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.TestServerEcho("ab", 2, out, &echoed));
}

TEST_F(TransportTest, LateAnswerDoesNotPoisonTheNextExchange)
{
    std::thread late;
    port.onWrite = [&](const Bytes& frame) {
        const auto m = decode(frame);
        late = std::thread([this, m] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // after the 200 ms wait
            port.deliver(answer(0xAA, m.serial, m.payload));
        });
    };
    char out[8];
    unsigned int echoed = 0;
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.TestServerEcho("1", 1, out, &echoed));
    late.join(); // the late answer is queued now

    echoAtOnce();
    const auto start = Clock::now();
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("2", 1, out, &echoed));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150)); // no waiting for the deadline
    EXPECT_EQ('2', out[0]);
}

TEST_F(TransportTest, SerialNumbersWrapAndBothEndsAreValid)
{
    echoAtOnce();
    Message::_nextSerialNumber = 65535;
    char out[8];
    unsigned int echoed = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("a", 1, out, &echoed));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("b", 1, out, &echoed));
    EXPECT_EQ(65535, decode(port.written[0]).serial);
    EXPECT_EQ(0, decode(port.written[1]).serial);
}

TEST_F(TransportTest, MessageSplitOverDeliveriesIsAssembled)
{
    port.onWrite = [&](const Bytes& frame) {
        const auto m = decode(frame);
        const Bytes whole = answer(0xAA, m.serial, m.payload);
        for (uint8_t b : whole) {
            port.deliver({b});
        }
    };
    char out[8];
    unsigned int echoed = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho("xyz", 3, out, &echoed));
    EXPECT_EQ(3u, echoed);
}

TEST_F(TransportTest, ConcurrentCallersNeverInterleaveExchanges)
{
    std::atomic<int> outstanding{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> answers;
    std::mutex answersLock;
    port.onWrite = [&](const Bytes& frame) {
        if (++outstanding > 1) {
            overlapped = true;
        }
        const auto m = decode(frame);
        std::lock_guard<std::mutex> guard(answersLock);
        answers.emplace_back([&, m] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --outstanding;
            port.deliver(answer(m.type, m.serial, m.payload));
        });
    };
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                int back = 0;
                if (browser.PingServer(t * 100 + i, &back) != IModuleBrowser::kSuccess || back != t * 100 + i) {
                    ++failures;
                }
            }
        });
    }
    for (auto& c : callers) {
        c.join();
    }
    for (auto& a : answers) {
        a.join();
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(0, failures);
}

TEST_F(TransportTest, RequestThatCannotBeSerialisedIsNotSent)
{
    class Oversized : public Message {
    public:
        using ResponseType = SuccessResponse;
        Oversized() : Message(kSendPOSpecRequest, 1) {}
        int SerializePayload(TxMessageStream& s) const override
        {
            s.WriteString(std::string(200, 'L'));
            return 0;
        }
    };
    std::unique_ptr<SuccessResponse> response;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.SendRequest(CBrisantAddress(1u), Oversized(), 50, &response));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, port.writes());
    EXPECT_EQ(nullptr, response);
}

} // namespace
