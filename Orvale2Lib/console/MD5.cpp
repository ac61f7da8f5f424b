/*
 * Computes MD5 digests from input that may arrive in pieces. update() gathers bytes in a 64-byte
 * buffer and passes full blocks to transform(), which folds them into the four state words.
 * finalize() sends the padding and the bit count through the same update() and then writes the
 * state out as the digest. It resets the count but not the state, so init() must run before the
 * object is used for another message.
 */
#include "console/MD5.h"

#include <cstdio>
#include <cstring>

namespace OV2 {
namespace {

// n must lie between 1 and 31, because a shift by 32 is undefined. The shifts in the table run
// from 4 to 23.
constexpr uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-step shift amounts and sine-derived constants of the four rounds.
constexpr int SHIFTS[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                            14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                            4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr uint32_t SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

MD5::MD5() { init(); }

MD5::MD5(const std::string& text)
{
    init();
    update(text.data(), static_cast<uint32_t>(text.size()));
    finalize();
}

void MD5::init()
{
    finalized = false;
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
}

void MD5::update(const unsigned char* input, uint32_t length)
{
    // Bytes already waiting in the buffer. After 100 bytes count[0] is 800, so index is 36.
    uint32_t index = (count[0] / 8) % 64;
    const uint32_t bits = length << 3;
    // An unsigned sum smaller than what was added has wrapped, which means a carry into the high
    // word.
    if ((count[0] += bits) < bits)
        ++count[1];
    // These are the top three bits of length, which the shift by 3 above pushed out.
    count[1] += length >> 29;

    const uint32_t firstPart = 64 - index;
    uint32_t i = 0;
    // With 36 bytes waiting and 100 new ones, 28 fill the buffer, one block of 64 is taken
    // straight from the input, and the last 8 go to the start of the buffer.
    if (length >= firstPart) {
        std::memcpy(&buffer[index], input, firstPart);
        transform(buffer);
        for (i = firstPart; i + 63 < length; i += 64)
            transform(&input[i]);
        index = 0;
    }
    // What is left is shorter than the free space, so the buffer is never full between calls.
    std::memcpy(&buffer[index], &input[i], length - i);
}

void MD5::update(const char* input, uint32_t length) { update(reinterpret_cast<const unsigned char*>(input), length); }

MD5& MD5::finalize()
{
    if (finalized)
        return *this;
    static const uint8_t padding[64] = {0x80};
    uint8_t bits[8];
    // Saved before padding, because update() counts the padding bytes too and the message length
    // must not include them.
    encode(bits, count, 8);
    const uint32_t index = (count[0] / 8) % 64;
    // Pads to 56 bytes modulo 64, which leaves room for the 8 length bytes. Index 3 gives 53.
    // Index 56 gives 64, since at least the 0x80 byte must be added, and 64 is also the most the
    // padding array holds.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    update(padding, padLength);
    // These 8 bytes complete the block and trigger the last transform, so the state may be encoded
    // only after this call.
    update(bits, 8);
    encode(digest, state, 16);
    std::memset(buffer, 0, sizeof buffer);
    count[0] = count[1] = 0;
    finalized = true;
    return *this;
}

std::string MD5::hexdigest() const
{
    if (!finalized)
        return std::string();
    // 32 digits and a terminator. Each snprintf writes its own terminator, which the next pair
    // overwrites.
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    return std::string(text, 32);
}

void MD5::transform(const uint8_t block[64])
{
    uint32_t x[16];
    decode(x, block, 64);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // The step number selects the mixing function f and the message word g. Step 17, for
        // example, falls in the second round and reads word (85 + 1) % 16 = 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t rotated = b + rotateLeft(a + f + SINES[i] + x[g], SHIFTS[i]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // The result is added to the previous state, not stored over it, which chains the blocks
    // together. Sums wrap at 32 bits as the algorithm requires.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// length counts bytes and must be a multiple of 4. Building words by shifts gives the same result
// on machines of either byte order.
void MD5::decode(uint32_t* output, const uint8_t* input, uint32_t length)
{
    for (uint32_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16) |
                    (uint32_t(input[j + 3]) << 24);
}

void MD5::encode(uint8_t* output, const uint32_t* input, uint32_t length)
{
    for (uint32_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = uint8_t(input[i]);
        output[j + 1] = uint8_t(input[i] >> 8);
        output[j + 2] = uint8_t(input[i] >> 16);
        output[j + 3] = uint8_t(input[i] >> 24);
    }
}

std::ostream& operator<<(std::ostream& out, const MD5& md5) { return out << md5.hexdigest(); }

std::string md5(const std::string& text) { return MD5(text).hexdigest(); }

} // namespace OV2
