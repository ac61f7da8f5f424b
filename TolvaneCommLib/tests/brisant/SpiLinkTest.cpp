/*
 * Sends echo requests of growing size through the SPI port to a simulated DSP and checks that
 * serial, size and bytes come back intact. The test serialises a request, writes it to the port
 * and waits in next(), while the port's callback feeds received blocks into a stream and queues
 * finished messages. One mutex guards both the partial message and the queue.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <vector>

#include "brisant/Message.h"
#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"
#include "ports/IPortListener.h"
#include "sim/Board.h"
#include "sim/SimulatedDsp.h"
#include "spi/CSPIPort.h"

namespace {

class EchoRequest : public Message {
public:
    EchoRequest(short serial, std::vector<char> bytes) : Message(kEchoMessage, serial), m_bytes(std::move(bytes)) {}
    int SerializePayload(TxMessageStream& s) const override
    {
        // The count byte makes the payload, and so the size field, one larger than the data.
        s.WriteByte(static_cast<char>(m_bytes.size()));
        s.Write(m_bytes.data(), static_cast<unsigned int>(m_bytes.size()));
        return 0;
    }

private:
    std::vector<char> m_bytes;
};

// Reassembles whatever the port delivers, one message per stream.
class Reassembler : public IPortListener {
public:
    void OnDataReceived(char const* data, unsigned long count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A block can end one message and start the next, so the loop runs until it is used up. A
        // partial message stays in m_current for the next call.
        while (count > 0) {
            if (m_current == nullptr) {
                m_current.reset(new RxMessageStream);
            }
            const unsigned int used = m_current->Write(data, static_cast<unsigned int>(count));
            data += used;
            count -= used;
            if (m_current->IsValid()) {
                m_messages.push_back(std::move(m_current));
                m_changed.notify_all();
            } else if (used == 0) {
                // Nothing taken and nothing finished means no progress; looping on would hang with
                // the lock held. The rest of the block is dropped.
                break;
            }
        }
    }
    std::unique_ptr<RxMessageStream> next()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The predicate also covers a message that arrived before the wait began. Null after 10
        // seconds turns a lost answer into a test failure.
        if (!m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return !m_messages.empty(); })) {
            return nullptr;
        }
        auto message = std::move(m_messages.front());
        m_messages.erase(m_messages.begin());
        return message;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::unique_ptr<RxMessageStream> m_current;
    std::vector<std::unique_ptr<RxMessageStream>> m_messages;
};

// Host framing against the simulated DSP's own codec, over the SPI port.
TEST(BrisantOverSpi, EchoesOfEverySizeComeBackWithTheirSerial)
{
    Platform::board().reset();
    Platform::SimulatedDsp::Options options;
    options.running = true;
    Platform::SimulatedDsp dsp(options);
    Reassembler listener;
    CSPIPort port;
    // Set before Open, so that data arriving early finds its listener. The listener is declared
    // before the port and so outlives it.
    port.SetListener(&listener);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(1, port.Open("/dev/spi0", 1));

    TxMessageStream tx;
    for (short serial = 1; serial <= 115; ++serial) {
        // Address 5 bytes + header 7 + count 1 + serial bytes: up to 128.
        std::vector<char> bytes(static_cast<std::size_t>(serial));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The pattern starts at the serial, 2 5 for serial 2 and 3 6 9 for serial 3, so a
            // stale or shifted answer does not match.
            bytes[i] = static_cast<char>(i * 3 + serial);
        }
        tx.Clear();
        tx.WriteAddress(CBrisantAddress(0x1234u), false);
        ASSERT_EQ(0, EchoRequest(serial, bytes).Serialize(tx));
        port.Write(tx.GetBuffer(), tx.GetCount());

        auto answer = listener.next();
        ASSERT_NE(nullptr, answer) << serial;
        EXPECT_EQ(0u, answer->GetAddressLength());
        // These three getters use up the 7 header bytes in wire order; the ReadByte below relies
        // on that to find the count byte.
        EXPECT_EQ(static_cast<unsigned int>(Message::kEchoMessage), Message::GetType(*answer));
        EXPECT_EQ(bytes.size() + 1, Message::GetSize(*answer));
        EXPECT_EQ(static_cast<unsigned int>(serial), Message::GetSerialNumber(*answer));
        EXPECT_EQ(static_cast<char>(bytes.size()), answer->ReadByte());
        const char* echoed = answer->ReadRawData(static_cast<unsigned int>(bytes.size()));
        ASSERT_NE(nullptr, echoed);
        EXPECT_EQ(bytes, std::vector<char>(echoed, echoed + bytes.size()));
    }
    port.Close();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, output.find("error")) << output;
    EXPECT_EQ(0, dsp.protocolErrors());
    Platform::board().reset();
}

} // namespace
