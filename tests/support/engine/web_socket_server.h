#pragma once

#include "support/engine/http_server.h"
#include "support/engine/loopback_server.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::testing {

/// The server's end of one WebSocket connection, with frames spelled out by hand.
class WebSocketPeer {
public:
    /// Accepts the client's upgrade request.
    explicit WebSocketPeer(Peer& link);

    /// The next message; none when the client has closed. Pings and the close are answered. As a strict server, it
    /// closes with 1007 on a text message that is not UTF-8, and then answers none too.
    std::optional<std::string> Receive();
    void Send(std::string_view text);
    void SendBinary(std::string_view bytes);
    /// Writes only the first bytes of the text's frame, and cuts the connection there.
    void SendCut(std::string_view text, std::size_t bytes);
    /// Writes the text as the first fragment of a message that is not finished.
    void SendFirstFragment(std::string_view text);
    /// Sends a close frame and waits for the client's.
    void Close(int code);
    /// Sends back every message until the client closes.
    void Echo();

    Peer& link;
    const ReceivedRequest request;
    /// Set once it closed the link over a text message that was not UTF-8.
    bool refusedText = false;

private:
    void sendFrame(int opcode, std::string_view payload);
    static std::string encodeFrame(int opcode, std::string_view payload);

    bool closeSent = false;
};

/// A "ws" or "wss" server that runs the script for each connection; see `LoopbackServer`.
class WebSocketServer : public LoopbackServer {
public:
    explicit WebSocketServer(std::function<void(WebSocketPeer&)> script, std::optional<ServerTls> tls = {});

    std::string Url(std::string_view path = "/") const { return Address("ws", path); }
};

}  // namespace kvr::testing
