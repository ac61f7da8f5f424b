#ifndef OV2_SHA1_H
#define OV2_SHA1_H

#include <cstdint>

namespace OV2 {

// FIPS 180-1 message digest, as the RFC 6455 handshake needs it.
class SHA1 {
public:
    SHA1();
    virtual ~SHA1() = default;

    void Reset();
    // Appends bytes. Input after Result() (or past 2^64 bits) corrupts the
    // object: it is dropped and Result() fails from then on.
    void Input(const unsigned char* message, uint32_t length);
    void Input(const char* message, uint32_t length);
    void Input(unsigned char byte);
    void Input(char byte);
    SHA1& operator<<(const char* text);
    SHA1& operator<<(const unsigned char* text);
    SHA1& operator<<(char byte);
    SHA1& operator<<(unsigned char byte);

    // The five words H0 to H4 in machine order; false, leaving out untouched,
    // when the object is corrupted. The first call pads the message.
    bool Result(uint32_t out[5]);

private:
    void ProcessMessageBlock();
    void PadMessage();

    uint32_t H[5];
    uint32_t lengthLow;
    uint32_t lengthHigh;
    uint8_t messageBlock[64];
    uint32_t messageBlockIndex;
    bool computed;
    bool corrupted;
};

} // namespace OV2

#endif
