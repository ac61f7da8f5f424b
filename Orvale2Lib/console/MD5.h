#ifndef OV2_MD5_H
#define OV2_MD5_H

#include <cstdint>
#include <ostream>
#include <string>

namespace OV2 {

// RFC 1321 message digest. The older WebSocket handshake reads the raw
// sixteen bytes of `digest` after finalize().
class MD5 {
public:
    MD5();
    // Digest of the text's bytes, finalized at once.
    explicit MD5(const std::string& text);

    void init();
    // Adds input. It does not look at `finalized`: input after finalize()
    // moves the state but not the digest.
    void update(const unsigned char* input, uint32_t length);
    void update(const char* input, uint32_t length);
    // Pads and stores the digest; a second call does nothing.
    MD5& finalize();
    // 32 lowercase hex digits, or the empty text before finalize().
    std::string hexdigest() const;

    // State words A, B, C, D, each least significant byte first.
    uint8_t digest[16] = {};

private:
    void transform(const uint8_t block[64]);
    static void decode(uint32_t* output, const uint8_t* input, uint32_t length);
    static void encode(uint8_t* output, const uint32_t* input, uint32_t length);

    bool finalized = false;
    uint8_t buffer[64] = {};
    uint32_t count[2] = {}; // bits so far, low word first
    uint32_t state[4] = {};
};

std::ostream& operator<<(std::ostream& out, const MD5& md5);

// Hex digest of the text.
std::string md5(const std::string& text);

} // namespace OV2

#endif
