#ifndef CONTROLLER_FRONTPANEL_H
#define CONTROLLER_FRONTPANEL_H

#include <array>
#include <atomic>
#include <cstdint>

// The parser of everything the front panel's microcontroller sends, one byte
// at a time: key and encoder change notifications, the key image, encoder
// counts, the alive answers, the firmware version and the factory data test.
// Multi-byte replies end with the XOR of their code and data; a reply whose
// checksum fails is dropped whole. One parser serves the whole process.
//
// The I/O thread feeds bytes while the scan thread takes key images and
// counts: the waiting image and count live in single atomic words, so a take
// never misses a reply that lands during it, and a count that lands before the
// previous one was taken adds to it instead of replacing it (the panel sends
// at most 127 steps per reply and announces the rest again, so fast turns
// bring several replies within one tick).
class FrontPanel {
public:
    static FrontPanel& getFrontPanelInstance();

    FrontPanel() = default;
    FrontPanel(const FrontPanel&) = delete;
    FrontPanel& operator=(const FrontPanel&) = delete;

    // Feeds one byte; 1 when the parser is idle after it, 0 while a reply is
    // still incomplete.
    int parse(unsigned char b);

    int key_changed() const { return static_cast<int>(m_keyChanged.load()); }
    void clear_key_changed() { m_keyChanged.store(0); }
    int key_data_available() const { return (m_keyWord.load() & kWaiting) != 0 ? 1 : 0; }
    void clear_key_data_available() { m_keyWord.fetch_and(~kWaiting); }
    // The last valid key image (bits 0 to 23); clears the key-data flag.
    unsigned get_key_data();

    unsigned encoder_changed() const { return m_encoderChanged.load(); }
    void clear_encoder_changed(unsigned char n);
    unsigned encoder_data_available() const { return (m_encoder0Word.load() & kCountWaiting) != 0 ? 1u : 0u; }
    void clear_encoder_data_available(unsigned char n);
    // The waiting count of encoder n, sign-extended; clears its data bit. Only
    // encoder 0 exists: counts for other numbers are not stored and read 0.
    int get_encoder_data(unsigned char n);

    // No reply sets it.
    int ready() const { return static_cast<int>(m_ready.load()); }
    void clearReady() { m_ready.store(0); }

    unsigned char firmwareVersion() const { return m_version.load(); }
    int alive() const { return static_cast<int>(m_alive.load()); }
    // Callers clear it before they ask whether the panel is alive.
    void clearAlive() { m_alive.store(0); }
    // The factory data test's reply: the announced count (0 after a bad
    // checksum) and the first 16 data bytes.
    unsigned char testCount() const { return m_testCount; }
    const std::array<unsigned char, 16>& testData() const { return m_testData; }
    int state() const { return static_cast<int>(m_state); }

    // The parser's states, one operation each.
    void get_command(unsigned char b);
    void parse_get_version_byte_1(unsigned char b);
    void parse_get_version_checksum(unsigned char b);
    void parse_get_data_test_count(unsigned char b);
    void parse_get_data_test_data(unsigned char b);
    void get_keys_pressed_byte_1(unsigned char b);
    void get_keys_pressed_byte_2(unsigned char b);
    void get_keys_pressed_byte_3(unsigned char b);
    void get_keys_pressed_checksum(unsigned char b);
    void get_encoder_value_encoder_num(unsigned char b);
    void get_encoder_value_encoder_value(unsigned char b);
    void get_encoder_value_checksum(unsigned char b);
    void get_encoder_changed_cmd_index(unsigned char b);
    void get_encoder_changed_cmd_checksum(unsigned char b);

private:
    static constexpr uint32_t kWaiting = 0x80000000u;

    void addData(unsigned char b) { m_checksum = static_cast<unsigned char>(m_checksum ^ b); }

    unsigned char m_checksum = 0;
    uint32_t m_state = 0;
    std::atomic<uint32_t> m_encoderChanged{0};
    std::atomic<uint32_t> m_keyChanged{0};
    // Key image in bits 0 to 23, kWaiting while it has not been taken.
    std::atomic<uint32_t> m_keyWord{0};
    // Encoder 0's count (32-bit) in the low half, kCountWaiting while it has
    // not been taken.
    static constexpr uint64_t kCountWaiting = uint64_t{1} << 32;
    std::atomic<uint64_t> m_encoder0Word{0};
    unsigned char m_pending1 = 0;
    unsigned char m_pending2 = 0;
    unsigned char m_pending3 = 0;
    std::array<unsigned char, 16> m_testData{};
    unsigned char m_testCount = 0;
    unsigned char m_testReceived = 0;
    std::atomic<uint32_t> m_ready{0};
    std::atomic<uint32_t> m_alive{0};
    std::atomic<unsigned char> m_version{0};
};

#endif
