/*
 * Runs console conversations over WebSocket connections, in the RFC 6455 form and in the older
 * hybi-00 form. readRequest() turns the HTTP head into a Request, which runRfc6455() or
 * runHybi00() answers with the matching handshake. Both then read frames while the peer is active,
 * give the text to the peer's handleLine() and queue what that leaves in the line. Bytes written
 * straight to the stream go out under the peer's write mutex, so they do not mix with those of
 * another writer that holds it.
 */
#include "console/WebSocket.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "console/Console.h"
#include "console/ConsoleString.h"
#include "console/MD5.h"
#include "console/SHA1.h"
#include "streams/PyxStream.h"

namespace OV2 {

// The position of a character is the 6-bit value it stands for, so the order must not change.
const std::string base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const unsigned char* bytes, unsigned int count)
{
    std::string text;
    // Rounds up to whole groups of three bytes, with four characters each: 20 bytes take 28
    // characters.
    text.reserve((count + 2) / 3 * 4);
    for (unsigned int i = 0; i < count; i += 3) {
        const unsigned int left = count - i;
        // Bytes missing from the last group count as zero, and '=' takes the place of characters
        // that carry no data. With 20 bytes the last group has two, so one '=' is added.
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (left > 1)
            group |= uint32_t(bytes[i + 1]) << 8;
        if (left > 2)
            group |= bytes[i + 2];
        text += base64_chars[(group >> 18) & 0x3F];
        text += base64_chars[(group >> 12) & 0x3F];
        text += left > 1 ? base64_chars[(group >> 6) & 0x3F] : '=';
        text += left > 2 ? base64_chars[group & 0x3F] : '=';
    }
    return text;
}

namespace WebSocket {
namespace {

std::string headerValue(const HeaderMap& headers, const char* name)
{
    // A missing header reads as an empty text, so callers cannot tell it from an empty one.
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

void logText(const std::string& text) { std::cout << text << std::flush; }

void writeDirect(PyxStream& stream, Peer& peer, const void* bytes, uint32_t length)
{
    std::lock_guard<std::mutex> guard(peer.writeMutex());
    stream.write(bytes, length);
    stream.flush();
}

uint8_t readByte(PyxStream& stream)
{
    uint8_t byte = 0;
    stream.read(&byte, 1);
    return byte;
}

// Most significant byte first, as WebSocket lengths are sent: 300 in two bytes is 0x01 0x2C.
void appendBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

bool parseHeaderLine(const std::string& line, HeaderMap& headers)
{
    // Lines arrive with their CR and LF, which are cut off below. A line too short to hold both is
    // skipped without failing the request.
    if (line.size() < 2)
        return true;
    const std::string text = line.substr(0, line.size() - 2);
    // The name ends at the first colon or space, and the value starts two characters later: in
    // "Host: abc" the split is 4 and the value begins at 6.
    const size_t split = text.find_first_of(": ");
    if (split == std::string::npos)
        return true;
    // A separator at the very end leaves the value empty.
    const std::string value = split + 2 <= text.size() ? text.substr(split + 2) : std::string();
    // Header values are copied into the hybi-00 response, where a line break inside one would
    // begin a new header line.
    if (value.find_first_of("\r\n") != std::string::npos)
        return false;
    // A repeated header replaces the earlier one.
    headers[text.substr(0, split)] = value;
    return true;
}

bool readRequest(PyxStream& stream, Request& request)
{
    std::string line;
    stream.readLine(line, '\n');
    // Split as every console line is: quotes group, CR is white space.
    const PyxString requestLine(line);
    // The words are views on requestLine, which therefore has to stay alive and unchanged while
    // they are read.
    std::vector<ConsoleString> words;
    Console::tokenise(requestLine, words);
    if (words.size() != 3) {
        logText("Expected 3 tokens");
        return false;
    }
    PyxString word;
    words[1].getString(word);
    request.resource = word;
    words[2].getString(word);
    request.version = word;
    // Cleared so that a Request used before keeps no headers from its earlier use.
    request.headers.clear();
    // Counts the request line and the header lines together, so the limit below holds for the
    // whole head and not just for a single line.
    uint64_t headBytes = line.size();
    for (;;) {
        stream.readLine(line, '\n');
        // An empty line ends the head. Whatever follows stays in the stream for the handshake or
        // the frames.
        if (line == "\r\n")
            return true;
        headBytes += line.size();
        if (headBytes > MAX_PAYLOAD || !parseHeaderLine(line, request.headers))
            return false;
    }
}

std::string acceptKey(const std::string& clientKey)
{
    // The answer is the base64 text of the raw 20-byte SHA-1 digest of key and suffix, not of its
    // hex form.
    const std::string keyText = clientKey + KEY_SUFFIX;
    SHA1 sha;
    sha.Input(keyText.data(), static_cast<uint32_t>(keyText.size()));
    uint32_t words[5] = {};
    sha.Result(words);
    unsigned char bytes[20];
    // Result() gives words in machine order, so the bytes are taken out most significant first, as
    // the digest is defined.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(words[i] >> (24 - 8 * b));
    return base64_encode(bytes, sizeof bytes);
}

bool hybi00KeyPart(const std::string& key, uint32_t& part)
{
    uint32_t number = 0;
    uint32_t spaces = 0;
    // The digits, read together, form one number, which is divided by the count of spaces; other
    // characters are ignored. "1 2 34" gives 1234 and 2 spaces, so part is 617.
    for (const char c : key) {
        if (c >= '0' && c <= '9')
            number = number * 10 + static_cast<uint32_t>(c - '0');
        else if (c == ' ')
            ++spaces;
    }
    char text[80];
    std::snprintf(text, sizeof text, " = %u num spaces = %u\r\n", number, spaces);
    logText(text);
    // Guards the division. part is left as it was, so callers must check the result before using
    // it.
    if (spaces == 0)
        return false;
    part = number / spaces;
    return true;
}

void hybi00Answer(uint32_t part1, uint32_t part2, const uint8_t body[8], uint8_t answer[16])
{
    // The challenge is the two key numbers, most significant byte first, followed by the 8 body
    // bytes. The answer is its raw MD5 digest.
    uint8_t challenge[16];
    for (int i = 0; i < 4; ++i) {
        challenge[i] = static_cast<uint8_t>(part1 >> (24 - 8 * i));
        challenge[4 + i] = static_cast<uint8_t>(part2 >> (24 - 8 * i));
    }
    for (int i = 0; i < 8; ++i)
        challenge[8 + i] = body[i];
    MD5 md5;
    md5.update(challenge, sizeof challenge);
    md5.finalize();
    for (int i = 0; i < 16; ++i)
        answer[i] = md5.digest[i];
}

std::string rfc6455Response(const std::string& version, const std::string& accept)
{
    return version + " " + STATUS_TEXT +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + accept + "\r\n\r\n";
}

std::string hybi00Response(const std::string& version, const std::string& resource, const HeaderMap& headers)
{
    // The blank line ends the headers. runHybi00() sends the 16 answer bytes directly behind it.
    return version + " " + STATUS_TEXT +
           "\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\nSec-WebSocket-Origin: " + headerValue(headers, "Origin") +
           "\r\nSec-WebSocket-Location: ws://" + headerValue(headers, "Host") + resource +
           "\r\nSec-WebSocket-Protocol: console\r\n\r\n";
}

std::string encodeFrame(bool websocketNew, const std::string& text)
{
    std::string frame;
    // The older form has no length: the text stands between a 0x00 and a 0xFF byte.
    if (!websocketNew) {
        frame.reserve(text.size() + 2);
        frame += '\0';
        frame += text;
        frame += static_cast<char>(0xFF);
        return frame;
    }
    frame.reserve(text.size() + 10);
    // 0x81 marks a final text frame. The length byte that follows keeps its top bit clear, because
    // frames from a server are not masked.
    frame += static_cast<char>(0x81);
    const uint64_t length = text.size();
    // The shortest length form is used: 125 fits in the byte itself, 300 is sent as 126 and two
    // bytes, and 70000 as 127 and eight bytes.
    if (length < 126) {
        frame += static_cast<char>(length);
    } else if (length <= 0xFFFF) {
        frame += static_cast<char>(126);
        appendBigEndian(frame, length, 2);
    } else {
        frame += static_cast<char>(127);
        appendBigEndian(frame, length, 8);
    }
    frame += text;
    return frame;
}

void handleLines(Peer& peer, const std::string& payload)
{
    size_t start = 0;
    while (start < payload.size()) {
        const size_t end = payload.find('\n', start);
        // The newline stays with its line, and a last line without one is still handled: "a\nb"
        // gives "a\n" and "b". next is past start each time, so the loop ends.
        const size_t next = end == std::string::npos ? payload.size() : end + 1;
        std::string line = payload.substr(start, next - start);
        peer.handleLine(line);
        // The text that handleLine() leaves in the line is the reply. An emptied line sends
        // nothing.
        if (!line.empty())
            peer.queueText(line);
        start = next;
    }
}

void runRfc6455(PyxStream& stream, const Request& request, Peer& peer)
{
    const std::string response =
        rfc6455Response(request.version, acceptKey(headerValue(request.headers, "Sec-WebSocket-Key")));
    logText("Sending response \r\n" + response);
    writeDirect(stream, peer, response.data(), static_cast<uint32_t>(response.size()));

    while (peer.active()) {
        uint8_t head[2];
        stream.read(head, 2);
        // Only text frames: a reserved bit, a continuation, binary, close,
        // ping or pong frame ends the conversation.
        if ((head[0] & 0x7F) != 0x01)
            return;
        // The top bit is the mask flag, so the length has seven bits. 126 announces two more
        // length bytes and 127 announces eight.
        uint64_t length = head[1] & 0x7F;
        if (length >= 126) {
            const int bytes = length == 126 ? 2 : 8;
            uint8_t wide[8];
            stream.read(wide, static_cast<uint32_t>(bytes));
            length = 0;
            for (int i = 0; i < bytes; ++i)
                length = (length << 8) | wide[i];
        }
        // Tested before the payload is allocated, because the eight-byte form can announce far
        // more than should be held in memory.
        if (length > MAX_PAYLOAD)
            return;
        uint8_t mask[4] = {};
        const bool masked = (head[1] & 0x80) != 0;
        if (masked)
            stream.read(mask, 4);
        std::string payload(static_cast<size_t>(length), '\0');
        if (length > 0)
            stream.read(&payload[0], static_cast<uint32_t>(length));
        // The four mask bytes are applied in turn, so payload byte 5 is combined with mask[1]. An
        // unmasked frame is taken as it is.
        if (masked)
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
        handleLines(peer, payload);
    }
}

void runHybi00(PyxStream& stream, const Request& request, Peer& peer)
{
    uint8_t body[8];
    // These 8 bytes follow the head without a length header. They are part of the challenge, so
    // they must be read before the answer can be made.
    stream.read(body, sizeof body);
    logText("Got body data\r\n");
    uint32_t part1 = 0;
    uint32_t part2 = 0;
    logText("Key1");
    // Both keys are worked out before either result is tested, so the log shows the numbers of
    // both.
    const bool firstValid = hybi00KeyPart(headerValue(request.headers, "Sec-WebSocket-Key1"), part1);
    logText("Key2");
    const bool secondValid = hybi00KeyPart(headerValue(request.headers, "Sec-WebSocket-Key2"), part2);
    // A key without spaces has no quotient: the request is not a valid one.
    if (!firstValid || !secondValid)
        return;
    uint8_t answer[16];
    hybi00Answer(part1, part2, body, answer);
    const std::string response = hybi00Response(request.version, request.resource, request.headers);
    logText("Sending response \r\n" + response);
    {
        // One lock spans the response and the answer, so a writer that waits for the same mutex
        // cannot put its text between them.
        std::lock_guard<std::mutex> guard(peer.writeMutex());
        stream.write(response.data(), static_cast<uint32_t>(response.size()));
        stream.write(answer, sizeof answer);
        stream.flush();
    }

    while (peer.active()) {
        // A byte other than 0x00 and 0xFF is skipped, and the loop looks for the next frame start.
        const uint8_t kind = readByte(stream);
        if (kind == 0x00) {
            std::string line;
            for (uint8_t byte = readByte(stream); byte != 0xFF; byte = readByte(stream)) {
                // The frame does not announce its length, so the limit is checked as the bytes are
                // gathered.
                if (line.size() >= MAX_PAYLOAD)
                    return;
                line += static_cast<char>(byte);
            }
            // The whole frame is passed on as one line, whereas the newer form splits its payload
            // at newlines.
            peer.handleLine(line);
            if (!line.empty())
                peer.queueText(line);
        } else if (kind == 0xFF) {
            // A close is the pair 0xFF 0x00. The first byte is answered at once, and the client's
            // second byte is read before the second is sent back.
            const uint8_t closing = 0xFF;
            writeDirect(stream, peer, &closing, 1);
            readByte(stream);
            const uint8_t pair = 0x00;
            writeDirect(stream, peer, &pair, 1);
            return;
        }
    }
}

} // namespace WebSocket
} // namespace OV2
