#pragma once

#include "support/engine/web_socket_server.h"

#include <chrono>
#include <functional>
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
///
/// A game server built on it names the stream of messages that each join opens (a player's, say): each stream has its
/// own counters both ways, and a client that starts over on its stream restarts both.
class LoopbackMatchServer {
public:
    struct Options {
        std::optional<ServerTls> tls = {};
        /// The chance that a frame the server writes is cut short and the connection cut.
        double cutChance = 0;
        std::uint32_t seed = 1;
        bool answerPings = true;
        /// The chance that a rejoin also gets again a recent message that was acknowledged.
        double repeatChance = 0.2;
        /// Messages sent and not acknowledged on one connection.
        std::size_t window = 16;
        /// Sent bare as the first frame of each connection, before anything else.
        std::optional<std::string> greeting = {};
        /// From this connection on, counted from 1, the server takes the connection and never answers.
        int stallFrom = 1 << 30;
        /// From this connection on, counted from 1, the server completes the upgrade and reads what comes, but sends
        /// nothing back: no join, no acknowledgement, no pong.
        int muteFrom = 1 << 30;
        /// Reads a join or rejoin frame and names the stream that the connection carries from then on; none refuses
        /// the join with "JoinGameError" and ends the connection. Without it every connection carries the stream "".
        /// Called on the connection's thread.
        std::function<std::optional<std::string>(const std::string& join)> admit = {};
        /// Each numbered frame of the client once, without its counter, with the stream of its connection. Called on
        /// the connection's thread.
        std::function<void(const std::string& stream, const std::string& body)> onNumbered = {};
        /// When set, a join that is no fast rejoin on a stream joined before means that the client started over: the
        /// stream forgets the client's counters and sends nothing until `Restart` gives its new first messages.
        /// Called on the connection's thread. Without it such a join resends what is unacknowledged.
        std::function<void(const std::string& stream)> onReload = {};
    };

    explicit LoopbackMatchServer(Options options);
    LoopbackMatchServer() : LoopbackMatchServer(Options{}) {}

    /// "ws://127.0.0.1:port/game" or "wss://...".
    std::string Url() const { return server.Address("ws", "/game"); }
    int Port() const { return server.Port(); }

    /// Queues a message body for the client; it gets the next counter.
    void Queue(std::string body) { Queue("", std::move(body)); }
    void Queue(const std::string& stream, std::string body);
    /// Numbers the stream's messages from "00000000" again, starting with these; the connection of the stream's last
    /// join sends them.
    void Restart(const std::string& stream, std::vector<std::string> bodies);
    /// A frame exactly as given, on the connections open now or the next one to open.
    void SendRaw(std::string frame);
    /// The same as a binary frame.
    void SendRawBinary(std::string bytes);
    void CutAll() { server.CutAll(); }
    /// Writes only this many bytes of the next frame that goes out on any connection, and cuts that connection there.
    void CutNextFrameAfter(std::size_t bytes);
    /// The next connection waits that long before it reads the client's upgrade request.
    void HoldNextUpgrade(std::chrono::milliseconds hold);
    /// From now until `AdmitUpgrades`, as a server out of reach: each new connection is taken, held that long and
    /// cut before its upgrade request is read, however soon the client tries again.
    void RefuseUpgrades(std::chrono::milliseconds hold);
    void AdmitUpgrades();

    /// The client's numbered messages, once for each counter, by counter.
    std::map<int, std::string> Received() const { return Received(""); }
    /// Those of a stream since its last start.
    std::map<int, std::string> Received(const std::string& stream) const;
    /// The counters in the order of their first arrival.
    std::vector<int> ArrivalOrder() const;
    /// The frames that came without a counter, such as joins and acknowledgements of frames not sent by `Queue`.
    std::vector<std::string> Bare() const;
    /// Every frame that each connection carried from the client, as it came, repeats too, less pings and
    /// acknowledgements.
    std::vector<std::vector<std::string>> Carried() const;
    /// The counters that the client acknowledged, in order, repeats too.
    std::vector<std::string> Acks() const;
    /// Queued messages that the client has acknowledged.
    std::size_t Acknowledged() const { return Acknowledged(""); }
    std::size_t Acknowledged(const std::string& stream) const;
    /// Messages queued on a stream since its last start.
    std::size_t Queued(const std::string& stream) const;
    /// The path of each connection's upgrade request.
    std::vector<std::string> Targets() const;
    int Connections() const;
    int Joins() const;
    int Rejoins() const;
    int Pings() const;
    /// The processor time that the server's connection threads have taken so far.
    double ThreadSeconds() { return server.ThreadSeconds(); }
    int Cuts() const;
    /// Connections that it closed with 1007 because the client sent a text frame that was not UTF-8.
    int RefusedTexts() const;

private:
    struct Link;
    /// What the server and the client have numbered on one stream. Guarded by `mutex`.
    struct Stream {
        std::vector<std::string> outgoing;
        std::vector<bool> acknowledged;
        std::size_t nextNew = 0;
        std::map<int, std::string> received;
        std::vector<int> arrivalOrder;
        std::vector<std::string> acks;
        bool joined = false;
        /// Sends nothing: the client started over and `Restart` has not come.
        bool held = false;
        /// Counts the starts; a link of an earlier one sends nothing more.
        int start = 0;
    };

    void accept(Peer& link);
    void serve(WebSocketPeer& peer, bool mute);
    void handle(Link& link, const std::string& frame);
    /// False when it cut the connection.
    bool topUp(Link& link);
    bool send(Link& link, const std::string& frame);

    const Options options;
    mutable std::mutex mutex;
    std::mt19937 random;
    std::map<std::string, Stream> streams;
    struct Raw {
        std::string frame;
        bool binary = false;
    };
    std::vector<Raw> raw;
    std::vector<std::string> bare;
    std::vector<std::vector<std::string>> carried;
    std::vector<std::string> targets;
    std::optional<std::size_t> cutNextAfter;
    std::optional<std::chrono::milliseconds> holdNext;
    std::optional<std::chrono::milliseconds> refusing;
    int connections = 0;
    int joins = 0;
    int rejoins = 0;
    int pings = 0;
    int cuts = 0;
    int refusedTexts = 0;
    /// Declared last: its threads use all of the above.
    LoopbackServer server;
};

/// The name in a message's envelope; empty when it has none.
std::string EnvelopeName(const std::string& text);

}  // namespace kvr::testing
