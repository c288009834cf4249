#pragma once

#include "support/engine/web_socket_server.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kvr::testing {

/// A match server on loopback that speaks the online match's wire form, with frames spelled out as bytes. It numbers
/// its messages from "00000000", acknowledges the client's numbered frames with "91000000", answers pings with
/// "90000000", ignores numbered frames that come before a join or rejoin on a connection, and after a rejoin sends
/// again what the client has not acknowledged, at times out of order. It can cut each connection at a random byte of
/// a frame once that connection has carried one whole frame.
///
/// It sends when it reads, so that a connection is served by one thread, TLS too: after a join, whenever a frame
/// comes and every few milliseconds, it tops up what is in flight to `window` messages.
class LoopbackMatchServer {
public:
    struct Options {
        std::optional<ServerTls> tls = {};
        /// The chance that a frame the server writes is cut short and the connection cut.
        double cutChance = 0;
        std::uint32_t seed = 1;
        bool answerPings = true;
        /// Messages sent and not acknowledged on one connection.
        std::size_t window = 16;
        /// Sent bare as the first frame of each connection, before anything else.
        std::optional<std::string> greeting = {};
        /// From this connection on, counted from 1, the server takes the connection and never answers.
        int stallFrom = 1 << 30;
    };

    explicit LoopbackMatchServer(Options options);
    LoopbackMatchServer() : LoopbackMatchServer(Options{}) {}

    /// "ws://127.0.0.1:port/game" or "wss://...".
    std::string Url() const { return server.Address("ws", "/game"); }
    int Port() const { return server.Port(); }

    /// Queues a message body for the client; it gets the next counter.
    void Queue(std::string body);
    /// A frame exactly as given, on the connections open now or the next one to open.
    void SendRaw(std::string frame);
    void CutAll() { server.CutAll(); }

    /// The client's numbered messages, once for each counter, by counter.
    std::map<int, std::string> Received() const;
    /// The counters in the order of their first arrival.
    std::vector<int> ArrivalOrder() const;
    /// The frames that came without a counter, such as joins and acknowledgements of frames not sent by `Queue`.
    std::vector<std::string> Bare() const;
    /// The counters that the client acknowledged, in order, repeats too.
    std::vector<std::string> Acks() const;
    /// Queued messages that the client has acknowledged.
    std::size_t Acknowledged() const;
    /// The path of each connection's upgrade request.
    std::vector<std::string> Targets() const;
    int Connections() const;
    int Joins() const;
    int Rejoins() const;
    int Pings() const;
    int Cuts() const;

private:
    struct Link;

    void accept(Peer& link);
    void serve(WebSocketPeer& peer);
    void handle(Link& link, const std::string& frame);
    /// False when it cut the connection.
    bool topUp(Link& link);
    bool send(Link& link, const std::string& frame);

    const Options options;
    mutable std::mutex mutex;
    std::mt19937 random;
    std::vector<std::string> outgoing;
    std::vector<bool> acknowledged;
    std::size_t nextNew = 0;
    std::vector<std::string> raw;
    std::map<int, std::string> received;
    std::vector<int> arrivalOrder;
    std::vector<std::string> bare;
    std::vector<std::string> acks;
    std::vector<std::string> targets;
    int connections = 0;
    int joins = 0;
    int rejoins = 0;
    int pings = 0;
    int cuts = 0;
    /// Declared last: its threads use all of the above.
    LoopbackServer server;
};

/// The name in a message's envelope; empty when it has none.
std::string EnvelopeName(const std::string& text);

}  // namespace kvr::testing
