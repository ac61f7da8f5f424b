#include "frontpanel/FrontPanel.h"

namespace {

enum ParserState : uint32_t {
    kIdle = 0,
    kVersionByte = 1,
    kVersionChecksum = 2,
    kTestCount = 3,
    kTestData = 4,
    kKeyByte1 = 5,
    kKeyByte2 = 6,
    kKeyByte3 = 7,
    kKeyChecksum = 8,
    kCountEncoder = 9,
    kCountValue = 10,
    kCountChecksum = 11,
    kChangedEncoder = 12,
    kChangedChecksum = 13,
};

constexpr unsigned char kKeyChangedCode = 0x84;
constexpr unsigned char kEncoderChangedCode = 0x85;
constexpr unsigned char kAliveCode = 0xC0;
constexpr unsigned char kKeyImageCode = 0xC1;
constexpr unsigned char kEncoderCountCode = 0xC2;
constexpr unsigned char kNotAliveCode = 0xFD;
constexpr unsigned char kDataTestCode = 0xFE;
constexpr unsigned char kVersionCode = 0xFF;

} // namespace

FrontPanel& FrontPanel::getFrontPanelInstance()
{
    static FrontPanel instance;
    return instance;
}

int FrontPanel::parse(unsigned char b)
{
    switch (m_state) {
    case kIdle: get_command(b); break;
    case kVersionByte: parse_get_version_byte_1(b); break;
    case kVersionChecksum: parse_get_version_checksum(b); break;
    case kTestCount: parse_get_data_test_count(b); break;
    case kTestData: parse_get_data_test_data(b); break;
    case kKeyByte1: get_keys_pressed_byte_1(b); break;
    case kKeyByte2: get_keys_pressed_byte_2(b); break;
    case kKeyByte3: get_keys_pressed_byte_3(b); break;
    case kKeyChecksum: get_keys_pressed_checksum(b); break;
    case kCountEncoder: get_encoder_value_encoder_num(b); break;
    case kCountValue: get_encoder_value_encoder_value(b); break;
    case kCountChecksum: get_encoder_value_checksum(b); break;
    case kChangedEncoder: get_encoder_changed_cmd_index(b); break;
    case kChangedChecksum: get_encoder_changed_cmd_checksum(b); break;
    default: m_state = kIdle; break; // unreachable: every state is handled above
    }
    return m_state == kIdle ? 1 : 0;
}

void FrontPanel::get_command(unsigned char b)
{
    m_checksum = b;
    switch (b) {
    case kKeyChangedCode: m_keyChanged.store(1); break;
    case kAliveCode: m_alive.store(1); break;
    case kNotAliveCode: m_alive.store(0); break;
    case kVersionCode: m_state = kVersionByte; break;
    case kDataTestCode: m_state = kTestCount; break;
    case kKeyImageCode: m_state = kKeyByte1; break;
    case kEncoderCountCode: m_state = kCountEncoder; break;
    case kEncoderChangedCode: m_state = kChangedEncoder; break;
    default: break; // no reply code: resynchronise on the next one
    }
}

void FrontPanel::parse_get_version_byte_1(unsigned char b)
{
    addData(b);
    m_pending1 = b;
    m_state = kVersionChecksum;
}

void FrontPanel::parse_get_version_checksum(unsigned char b)
{
    if (b == m_checksum)
        m_version.store(m_pending1);
    m_state = kIdle;
}

void FrontPanel::parse_get_data_test_count(unsigned char b)
{
    addData(b);
    m_testCount = b;
    m_testReceived = 0;
    m_state = kTestData;
}

void FrontPanel::parse_get_data_test_data(unsigned char b)
{
    if (m_testReceived < m_testCount) {
        addData(b);
        if (m_testReceived < m_testData.size())
            m_testData[m_testReceived] = b;
        ++m_testReceived;
        return;
    }
    if (b != m_checksum)
        m_testCount = 0; // its data read as invalid
    m_state = kIdle;
}

void FrontPanel::get_keys_pressed_byte_1(unsigned char b)
{
    addData(b);
    m_pending1 = b;
    m_state = kKeyByte2;
}

void FrontPanel::get_keys_pressed_byte_2(unsigned char b)
{
    addData(b);
    m_pending2 = b;
    m_state = kKeyByte3;
}

void FrontPanel::get_keys_pressed_byte_3(unsigned char b)
{
    addData(b);
    m_pending3 = b;
    m_state = kKeyChecksum;
}

void FrontPanel::get_keys_pressed_checksum(unsigned char b)
{
    if (b == m_checksum) {
        const uint32_t image = static_cast<uint32_t>(m_pending1) | static_cast<uint32_t>(m_pending2) << 8 |
                               static_cast<uint32_t>(m_pending3) << 16;
        m_keyWord.store(image | kWaiting);
    }
    m_state = kIdle;
}

void FrontPanel::get_encoder_value_encoder_num(unsigned char b)
{
    addData(b);
    m_pending1 = b;
    m_state = kCountValue;
}

void FrontPanel::get_encoder_value_encoder_value(unsigned char b)
{
    addData(b);
    m_pending2 = b;
    m_state = kCountChecksum;
}

void FrontPanel::get_encoder_value_checksum(unsigned char b)
{
    m_state = kIdle;
    if (b != m_checksum || m_pending1 != 0)
        return; // only encoder 0 has a count store
    const uint32_t count = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(m_pending2)));
    uint64_t word = m_encoder0Word.load();
    for (;;) {
        // 32-bit two's complement sum with a count not yet taken
        const uint32_t sum = (word & kCountWaiting) != 0 ? static_cast<uint32_t>(word) + count : count;
        if (m_encoder0Word.compare_exchange_weak(word, kCountWaiting | sum))
            return;
    }
}

void FrontPanel::get_encoder_changed_cmd_index(unsigned char b)
{
    addData(b);
    m_pending1 = b;
    m_state = kChangedChecksum;
}

void FrontPanel::get_encoder_changed_cmd_checksum(unsigned char b)
{
    if (b == m_checksum && m_pending1 < 32)
        m_encoderChanged.fetch_or(1u << m_pending1);
    m_state = kIdle;
}

unsigned FrontPanel::get_key_data() { return m_keyWord.fetch_and(~kWaiting) & 0xFFFFFF; }

void FrontPanel::clear_encoder_changed(unsigned char n)
{
    if (n < 32)
        m_encoderChanged.fetch_and(~(1u << n));
}

void FrontPanel::clear_encoder_data_available(unsigned char n)
{
    if (n == 0)
        m_encoder0Word.fetch_and(~kCountWaiting);
}

int FrontPanel::get_encoder_data(unsigned char n)
{
    if (n != 0)
        return 0;
    const uint64_t word = m_encoder0Word.fetch_and(~kCountWaiting);
    return static_cast<int32_t>(static_cast<uint32_t>(word));
}
