/*
 * Checks the MD5 and SHA-1 classes against fixed digests, for whole messages and for input that
 * arrives one byte at a time. Messages of 55 to 65 bytes come from one generator, so both
 * algorithms meet the lengths at which padding spills into another 64-byte block. SHA-1 results
 * are turned from five words into hex text before they are compared. The remaining tests pin what
 * an object does once its digest has been taken: MD5 keeps the digest and ignores more input,
 * while SHA-1 turns corrupted until it is reset.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "console/MD5.h"
#include "console/SHA1.h"

namespace OV2 {
namespace {

// A refused result becomes "corrupted", which can never equal a 40-digit digest, so the calling
// comparison fails with a readable text.
std::string sha1Hex(SHA1& sha)
{
    uint32_t words[5] = {};
    if (!sha.Result(words))
        return "corrupted";
    char text[41];
    // Each call writes eight digits and a terminator, and the next call overwrites that
    // terminator. The last one lands on text[40], which is why the buffer has 41 bytes.
    for (int i = 0; i < 5; ++i)
        std::snprintf(text + i * 8, 9, "%08x", static_cast<unsigned>(words[i]));
    return std::string(text, 40);
}

std::string sha1Hex(const std::string& message)
{
    SHA1 sha;
    sha.Input(message.data(), static_cast<uint32_t>(message.size()));
    return sha1Hex(sha);
}

// Bytes whose padding lands on each side of a block boundary.
std::string patterned(size_t length)
{
    std::string bytes;
    // Byte i is (7i + 3) mod 256: 3, 10, 17, up to 255 at i = 36, then 6. As 7 is odd, no value
    // repeats within 256 bytes, so swapped bytes change the message.
    for (size_t i = 0; i < length; ++i)
        bytes += static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

struct DigestCase {
    std::string message;
    const char* expected;
};

TEST(MD5Test, ReproducesTheRfc1321TestSuite)
{
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5(c.message), c.expected) << c.message;
}

TEST(MD5Test, PaddingAcrossTheBlockBoundary)
{
    const char* expected[] = {
        "52c0e574e1198de5fe3f8f11440dcb1b", "46c9907fc908ee68b1e7b8e71286a518", "1c805dd236c35cab25fcb1bc73802c51",
        "bca54f0684135200890418305d71acac", "01344f4f53fcb77c6f85b7c808411ee8", "88cedcdc923e0dc7346f92cc4cee4179",
        "0fae1a833824da26a06af17d24b5e783", "8eece4c814dc5eb0d6722df349794fe0", "a62f6d59e837867693f042f5b8f5a236",
        "7160b8fb5e9e4023d549c3971fbaeead", "70bd662e7aefbda85a0f7244167b7897"};
    // Padding needs one marker byte and eight length bytes. 55 + 1 + 8 fills one block exactly, 56
    // needs a second block, 64 leaves the padding a block of its own, and 65 starts the second
    // block with data.
    for (size_t length = 55; length <= 65; ++length) {
        EXPECT_EQ(md5(patterned(length)), expected[length - 55]) << length << " bytes";
        // The same bytes fed one at a time.
        MD5 piecewise;
        const std::string bytes = patterned(length);
        for (const char c : bytes)
            piecewise.update(&c, 1);
        EXPECT_EQ(piecewise.finalize().hexdigest(), expected[length - 55]) << length << " bytes, piecewise";
    }
}

TEST(MD5Test, DigestExistsOnlyAfterFinalizeAndStaysFixed)
{
    // The variable hides the md5() function for the rest of this test.
    MD5 md5;
    md5.update("abc", 3);
    EXPECT_EQ(md5.hexdigest(), "");
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    // Raw bytes are the state words, least significant byte first.
    EXPECT_EQ(md5.digest[0], 0x90);
    EXPECT_EQ(md5.digest[15], 0x72);
    md5.update("more", 4);
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    std::ostringstream out;
    out << md5;
    EXPECT_EQ(out.str(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(SHA1Test, ReproducesTheFips180Examples)
{
    // The third message is 56 bytes long, the shortest length that needs a second block. The
    // million letters fill 15625 blocks exactly, so their padding stands in a block of its own.
    const DigestCase cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha1Hex(c.message), c.expected) << c.message.substr(0, 60);
}

TEST(SHA1Test, PaddingAcrossTheBlockBoundary)
{
    const char* expected[] = {"ddf57317ef34bfee3b6df83d359098930eb278bc", "a0d492bb0fc889d0eca3bc137066ab6f4f74f369",
                              "11a02dcf95859677a62e75024067c22b165d890f", "3d6024b3f7b1c01a5c62497022ea6e33b89d2cf3",
                              "5850f256241b06d25bc20b9dc85d7944ce96fa1a", "4a72dc48088734d6ee17cccbb158de29744e9733",
                              "92b2db0c849997e88b21b8a509eecaa46f00c6b8", "363c4d8b28918eacfb4b945bafd31cb62997a5cd",
                              "c55856749bef509bdfe6bfebfc7bf4e793e82132", "bede92be29c3874e1b54ddc77988d606fc857a8e",
                              "b05a80522b053d6dc7e0a517d0e70212c7dad11f"};
    for (size_t length = 55; length <= 65; ++length) {
        EXPECT_EQ(sha1Hex(patterned(length)), expected[length - 55]) << length << " bytes";
        SHA1 piecewise;
        for (const char c : patterned(length))
            piecewise << c;
        EXPECT_EQ(sha1Hex(piecewise), expected[length - 55]) << length << " bytes, piecewise";
    }
}

TEST(SHA1Test, ResultIsStableAndLaterInputCorrupts)
{
    SHA1 sha;
    sha << "abc";
    uint32_t first[5] = {};
    uint32_t second[5] = {};
    ASSERT_TRUE(sha.Result(first));
    // Asking twice must not pad the message a second time, or the words would differ.
    ASSERT_TRUE(sha.Result(second));
    EXPECT_EQ(first[0], 0xa9993e36u);
    EXPECT_EQ(std::vector<uint32_t>(first, first + 5), std::vector<uint32_t>(second, second + 5));

    sha.Input("d", 1);
    // Marker values show that a refused Result leaves the caller's array alone.
    uint32_t untouched[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(sha.Result(untouched));
    EXPECT_EQ(untouched[0], 1u);
    EXPECT_EQ(untouched[4], 5u);

    // Reset has to clear the corrupted state as well as the hash words, otherwise the same object
    // could not hash "abc" again.
    sha.Reset();
    sha << "abc";
    EXPECT_EQ(sha1Hex(sha), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

} // namespace
} // namespace OV2
