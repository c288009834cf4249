/*
 * Plays the server's side of a WebSocket connection byte by byte over a `Peer`. The constructor of
 * `WebSocketPeer` answers the upgrade, which has to come before the first frame; `Receive` then
 * joins the client's frames into messages, while the sending methods share `encodeFrame`.
 * `closeSent` links both directions, so that the client's answer to a close is not answered in
 * turn. `WebSocketServer` wraps the script to give each connection a fresh peer.
 */
#include "support/engine/web_socket_server.h"

#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"

#include <algorithm>
#include <utility>

namespace kvr::testing {
namespace {

enum Opcode { Continuation = 0, Text = 1, Binary = 2, Goodbye = 8, Ping = 9, Pong = 10 };

constexpr int FinalBit = 0x80;
constexpr std::size_t TwoByteLength = 126;
constexpr std::size_t EightByteLength = 127;
constexpr int InvalidData = 1007;

struct Frame {
    bool isFinal;
    int opcode;
    std::string payload;
};

// Takes the most significant byte first: 0x01 0x2c gives 1 << 8 | 0x2c, which is 300.
std::size_t readNumber(Peer& link, std::size_t size) {
    std::size_t number = 0;
    for (const unsigned char byte : link.Read(size)) number = number << 8 | byte;
    return number;
}

std::string bigEndian(std::size_t number, int size) {
    std::string bytes;
    while (size-- > 0) bytes += static_cast<char>(number >> (8 * size));
    return bytes;
}

/// Well-formed UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        const unsigned char lead = byte(at);
        // Zero marks a byte that cannot start a character: 0x80 to 0xbf only continue one, 0xc0
        // and 0xc1 would be overlong, and 0xf5 and up would pass U+10FFFF.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xc2 ? 0
                                   : lead < 0xe0 ? 2
                                   : lead < 0xf0 ? 3
                                   : lead < 0xf5 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t i = at + 1; i < at + length; ++i) {
            if ((byte(i) & 0xc0) != 0x80) return false;
        }
        if (length > 2) {
            const unsigned char second = byte(at + 1);
            // A second byte can be a proper continuation and still be wrong after these leads: e0
            // 80 is overlong, ed a0 begins a surrogate, and f4 90 lies past U+10FFFF.
            if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) || (lead == 0xf0 && second < 0x90) ||
                (lead == 0xf4 && second > 0x8f))
                return false;
        }
        at += length;
    }
    return true;
}

Frame readFrame(Peer& link) {
    const std::size_t first = readNumber(link, 1);
    // The top bit says that the frame is masked. Clients must mask theirs, so the bit is dropped
    // and four mask bytes are read in any case.
    std::size_t length = readNumber(link, 1) & 0x7f;
    if (length >= TwoByteLength) length = readNumber(link, length == TwoByteLength ? 2 : 8);
    const std::string mask = link.Read(4);
    std::string payload = link.Read(length);
    for (std::size_t i = 0; i < length; ++i) payload[i] ^= mask[i % 4];
    return {(first & FinalBit) != 0, static_cast<int>(first & 0x0f), std::move(payload)};
}

}  // namespace

WebSocketPeer::WebSocketPeer(Peer& link) : link(link), request(ReadRequest(link)) {
    // The protocol proves that the server understood the upgrade by hashing the client's key with
    // this fixed string. Without the header, `value()` throws before anything is written.
    const std::string proof =
        engine::Sha1(request.headers.Find("Sec-WebSocket-Key").value() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    link.Write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
        engine::ToBase64(proof) + "\r\n\r\n");
}

std::optional<std::string> WebSocketPeer::Receive() {
    int kind = Continuation;
    for (std::string message;;) {
        const Frame frame = readFrame(link);
        if (frame.opcode == Goodbye) {
            if (!std::exchange(closeSent, true)) sendFrame(Goodbye, frame.payload);
            return std::nullopt;
        }
        if (frame.opcode == Ping) sendFrame(Pong, frame.payload);
        // Pings and pongs may arrive between the fragments of a message, so they leave `kind` and
        // the text gathered so far alone.
        if (frame.opcode >= Ping) continue;
        if (frame.opcode != Continuation) kind = frame.opcode;
        message += frame.payload;
        if (!frame.isFinal) continue;
        // Checked on the whole message only, because a fragment may end in the middle of a
        // character.
        if (kind == Text && !isUtf8(message)) {
            refusedText = true;
            Close(InvalidData);
            return std::nullopt;
        }
        return message;
    }
}

void WebSocketPeer::Send(std::string_view text) {
    sendFrame(Text, text);
}

void WebSocketPeer::SendBinary(std::string_view bytes) {
    sendFrame(Binary, bytes);
}

void WebSocketPeer::Close(int code) {
    // Set before the wait below, in which `Receive` meets the client's close and would otherwise
    // send a second one.
    closeSent = true;
    sendFrame(Goodbye, bigEndian(static_cast<std::size_t>(code), 2));
    while (Receive()) continue;
}

void WebSocketPeer::Echo() {
    while (const auto message = Receive()) Send(*message);
}

void WebSocketPeer::SendCut(std::string_view text, std::size_t bytes) {
    const std::string frame = encodeFrame(Text, text);
    link.Write(std::string_view(frame).substr(0, std::min(bytes, frame.size())));
    link.Cut();
}

void WebSocketPeer::SendFirstFragment(std::string_view text) {
    std::string frame = encodeFrame(Text, text);
    // Clears the final bit, 0x81 becoming 0x01, so the client has to wait for more.
    frame[0] = static_cast<char>(Text);
    link.Write(frame);
}

void WebSocketPeer::sendFrame(int opcode, std::string_view payload) {
    link.Write(encodeFrame(opcode, payload));
}

std::string WebSocketPeer::encodeFrame(int opcode, std::string_view payload) {
    const std::size_t size = payload.size();
    // A size of 125 is written as 7d, 126 as 7e 00 7e, and 65536 as 7f and eight bytes. The mask
    // bit stays clear, as a server's frames are not masked.
    const std::string length = size < TwoByteLength ? bigEndian(size, 1)
                               : size <= 0xffff     ? bigEndian(TwoByteLength, 1) + bigEndian(size, 2)
                                                    : bigEndian(EightByteLength, 1) + bigEndian(size, 8);
    return static_cast<char>(FinalBit | opcode) + length + std::string(payload);
}

WebSocketServer::WebSocketServer(std::function<void(WebSocketPeer&)> script, std::optional<ServerTls> tls)
    : LoopbackServer(
          [script = std::move(script)](Peer& link) {
              WebSocketPeer peer(link);
              script(peer);
          },
          std::move(tls)) {}

}  // namespace kvr::testing
