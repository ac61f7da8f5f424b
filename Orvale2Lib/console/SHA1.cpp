/*
 * Computes SHA-1 digests from input fed in pieces of varying size. Input() collects bytes in a
 * 64-byte block and ProcessMessageBlock() folds a full block into the five H words. The first
 * Result() pads the message and closes it, and later calls return the same words again. Reset()
 * starts a new message and also clears the corrupted mark.
 */
#include "console/SHA1.h"

#include <cstring>

namespace OV2 {
namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined. The callers use 1, 5 and 30.
constexpr uint32_t sha1RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

} // namespace

SHA1::SHA1() { Reset(); }

void SHA1::Reset()
{
    H[0] = 0x67452301;
    H[1] = 0xEFCDAB89;
    H[2] = 0x98BADCFE;
    H[3] = 0x10325476;
    H[4] = 0xC3D2E1F0;
    lengthLow = lengthHigh = 0;
    std::memset(messageBlock, 0, sizeof messageBlock);
    messageBlockIndex = 0;
    computed = corrupted = false;
}

void SHA1::Input(const unsigned char* message, uint32_t length)
{
    // Tested before the flags, so adding nothing after Result() does not corrupt the object.
    if (length == 0)
        return;
    if (computed || corrupted) {
        corrupted = true;
        return;
    }
    for (uint32_t i = 0; i < length && !corrupted; ++i) {
        messageBlock[messageBlockIndex++] = message[i];
        // The length is kept in bits. Steps of 8 reach exactly zero when the low word wraps, so
        // the zero test below catches each carry.
        lengthLow += 8;
        if (lengthLow == 0 && ++lengthHigh == 0)
            corrupted = true;
        // A full block is processed at once, so between calls the index stays below 64.
        // PadMessage() relies on this room for its first byte.
        if (messageBlockIndex == 64)
            ProcessMessageBlock();
    }
}

void SHA1::Input(const char* message, uint32_t length)
{
    Input(reinterpret_cast<const unsigned char*>(message), length);
}

void SHA1::Input(unsigned char byte) { Input(&byte, 1); }

void SHA1::Input(char byte) { Input(reinterpret_cast<const unsigned char*>(&byte), 1); }

SHA1& SHA1::operator<<(const char* text)
{
    // The length comes from strlen, so the text ends at its first zero byte. Binary data needs
    // Input() with a length.
    Input(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

SHA1& SHA1::operator<<(const unsigned char* text) { return *this << reinterpret_cast<const char*>(text); }

SHA1& SHA1::operator<<(char byte)
{
    Input(byte);
    return *this;
}

SHA1& SHA1::operator<<(unsigned char byte)
{
    Input(byte);
    return *this;
}

bool SHA1::Result(uint32_t out[5])
{
    if (corrupted)
        return false;
    // Padding changes H, so a second pass would give another digest. The computed flag prevents
    // it.
    if (!computed) {
        PadMessage();
        computed = true;
    }
    for (int i = 0; i < 5; ++i)
        out[i] = H[i];
    return true;
}

void SHA1::ProcessMessageBlock()
{
    static const uint32_t K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t W[80];
    // Message words are read most significant byte first, whatever the byte order of the machine.
    for (int t = 0; t < 16; ++t)
        W[t] = (uint32_t(messageBlock[t * 4]) << 24) | (uint32_t(messageBlock[t * 4 + 1]) << 16) |
               (uint32_t(messageBlock[t * 4 + 2]) << 8) | uint32_t(messageBlock[t * 4 + 3]);
    for (int t = 16; t < 80; ++t)
        W[t] = sha1RotateLeft(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);

    uint32_t A = H[0], B = H[1], C = H[2], D = H[3], E = H[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        // Four stages of 20 steps, with t / 20 choosing the constant. Step 45 uses the majority
        // function and K[2].
        if (t < 20)
            f = (B & C) | (~B & D);
        else if (t < 40 || t >= 60)
            f = B ^ C ^ D;
        else
            f = (B & C) | (B & D) | (C & D);
        const uint32_t temp = sha1RotateLeft(A, 5) + f + E + W[t] + K[t / 20];
        E = D;
        D = C;
        C = sha1RotateLeft(B, 30);
        B = A;
        A = temp;
    }
    // Added to the earlier values so that the digest depends on every block so far.
    H[0] += A;
    H[1] += B;
    H[2] += C;
    H[3] += D;
    H[4] += E;
    messageBlockIndex = 0;
}

void SHA1::PadMessage()
{
    // 0x80, zeros, and the 64-bit length at the end of a block; when the
    // length no longer fits after the 0x80 the padding takes a second block.
    messageBlock[messageBlockIndex++] = 0x80;
    // With 55 message bytes the index is now 56 and one block is enough. With 56 it is 57, so this
    // block is filled and processed first.
    if (messageBlockIndex > 56) {
        while (messageBlockIndex < 64)
            messageBlock[messageBlockIndex++] = 0;
        ProcessMessageBlock();
    }
    // After a second block was needed the index is back at 0, and this loop writes 56 zeros.
    while (messageBlockIndex < 56)
        messageBlock[messageBlockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        messageBlock[56 + i] = uint8_t(lengthHigh >> (24 - 8 * i));
        messageBlock[60 + i] = uint8_t(lengthLow >> (24 - 8 * i));
    }
    ProcessMessageBlock();
}

} // namespace OV2
