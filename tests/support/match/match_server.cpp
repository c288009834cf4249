/*
 * Plays the server's side of a numbered, acknowledged message exchange, with faults on demand.
 * accept decides how a connection is treated, then serve loops over it: pass a frame that came to
 * handle, send waiting raw frames, and let topUp send queued messages once the link has joined.
 * Streams outlive connections and hold the counters, while a Link holds the state of one
 * connection, so a rejoin can work out what to send again. Tests and connection threads share the
 * state under one mutex, released before each send and callback, because send locks it itself. A
 * cut leaves by PeerGone, thrown from send.
 */
#include "support/match/match_server.h"

#include <fmt/core.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>

namespace kvr::testing {
namespace {

// How long an idle connection waits for the client before it looks for raw and queued frames
// again.
constexpr std::chrono::milliseconds PollWait{2};
constexpr double ReorderChance = 0.3;

// Only a frame whose first eight characters are all digits has a counter: "00000012{...}" gives
// 12, a bare frame starting with "{" gives none. Eight digits stay at or below 99999999, so
// std::stoi cannot overflow an int.
std::optional<int> numberedCounter(const std::string& frame) {
    if (frame.size() < 8) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (frame[i] < '0' || frame[i] > '9') return std::nullopt;
    }
    return std::stoi(frame.substr(0, 8));
}

// Pads with zeros to the eight digits that numberedCounter reads: 7 becomes "00000007".
std::string counterText(int counter) {
    return fmt::format("{:08d}", counter);
}

// The value goes in as JSON text, unquoted and unescaped, so the caller passes a whole object such
// as {}.
std::string envelope(const std::string& name, const std::string& value) {
    return R"({"name":")" + name + R"(","value":)" + value + "}";
}

}  // namespace

std::string EnvelopeName(const std::string& text) {
    // The re delimiter is needed because the pattern itself contains )", which would end a plain
    // raw string. The search takes the first "name" anywhere in the text, so a counter in front
    // does not matter.
    static const std::regex name(R"re("name"\s*:\s*"([^"]*)")re");
    std::smatch found;
    return std::regex_search(text, found, name) ? found[1].str() : "";
}

// Lives on the stack of serve and is used by that connection's thread alone, so its fields need no
// lock.
struct LoopbackMatchServer::Link {
    WebSocketPeer& peer;
    bool mute = false;
    /// Its place in `carried`.
    std::size_t number = 0;
    bool joined = false;
    std::string stream;
    /// The stream's start that this link serves.
    int start = 0;
    // Counters sent on this connection and not yet acknowledged on it; topUp holds its size
    // against the window.
    std::set<int> inFlight;
    int wholeFrames = 0;
};

// The parameter hides the member and is moved from first, so the later initialisers read
// this->options.
LoopbackMatchServer::LoopbackMatchServer(Options options)
    : options(std::move(options)),
      random(this->options.seed),
      server([this](Peer& link) { accept(link); }, this->options.tls) {}

void LoopbackMatchServer::Queue(const std::string& stream, std::string body) {
    const std::scoped_lock lock(mutex);
    // outgoing and acknowledged grow together: a message's index in both is its counter. Nothing
    // is sent here; the serve loop of a joined link picks it up.
    Stream& into = streams[stream];
    into.outgoing.push_back(std::move(body));
    into.acknowledged.push_back(false);
}

void LoopbackMatchServer::Restart(const std::string& stream, std::vector<std::string> bodies) {
    const std::scoped_lock lock(mutex);
    Stream& restarted = streams[stream];
    // Sized before bodies is moved from. The start count stays as it is, so the link of the last
    // join still matches and topUp resumes once held is false.
    restarted.acknowledged.assign(bodies.size(), false);
    restarted.outgoing = std::move(bodies);
    restarted.nextNew = 0;
    restarted.held = false;
}

void LoopbackMatchServer::SendRaw(std::string frame) {
    const std::scoped_lock lock(mutex);
    // Raw frames have no place in outgoing, so one lost to a cut is not sent again after a rejoin.
    raw.push_back({std::move(frame)});
}

void LoopbackMatchServer::SendRawBinary(std::string bytes) {
    const std::scoped_lock lock(mutex);
    raw.push_back({std::move(bytes), true});
}

void LoopbackMatchServer::CutNextFrameAfter(std::size_t bytes) {
    const std::scoped_lock lock(mutex);
    cutNextAfter = bytes;
}

void LoopbackMatchServer::HoldNextUpgrade(std::chrono::milliseconds hold) {
    const std::scoped_lock lock(mutex);
    holdNext = hold;
}

void LoopbackMatchServer::RefuseUpgrades(std::chrono::milliseconds hold) {
    const std::scoped_lock lock(mutex);
    refusing = hold;
}

void LoopbackMatchServer::AdmitUpgrades() {
    const std::scoped_lock lock(mutex);
    refusing.reset();
}

std::map<int, std::string> LoopbackMatchServer::Received(const std::string& stream) const {
    const std::scoped_lock lock(mutex);
    // Uses find, so asking about an unknown stream gives an empty result and does not create the
    // stream.
    const auto found = streams.find(stream);
    return found == streams.end() ? std::map<int, std::string>{} : found->second.received;
}

std::vector<int> LoopbackMatchServer::ArrivalOrder() const {
    const std::scoped_lock lock(mutex);
    // Reads only the stream "", so nothing shows here for streams that admit gives other names.
    const auto found = streams.find("");
    return found == streams.end() ? std::vector<int>{} : found->second.arrivalOrder;
}

std::vector<std::string> LoopbackMatchServer::Bare() const {
    const std::scoped_lock lock(mutex);
    return bare;
}

std::vector<std::vector<std::string>> LoopbackMatchServer::Carried() const {
    const std::scoped_lock lock(mutex);
    return carried;
}

std::vector<std::string> LoopbackMatchServer::Acks() const {
    const std::scoped_lock lock(mutex);
    const auto found = streams.find("");
    return found == streams.end() ? std::vector<std::string>{} : found->second.acks;
}

std::size_t LoopbackMatchServer::Acknowledged(const std::string& stream) const {
    const std::scoped_lock lock(mutex);
    const auto found = streams.find(stream);
    if (found == streams.end()) return 0;
    // A message acknowledged twice counts once, and Restart brings the count back to 0.
    return static_cast<std::size_t>(std::ranges::count(found->second.acknowledged, true));
}

std::size_t LoopbackMatchServer::Queued(const std::string& stream) const {
    const std::scoped_lock lock(mutex);
    const auto found = streams.find(stream);
    return found == streams.end() ? 0 : found->second.outgoing.size();
}

std::vector<std::string> LoopbackMatchServer::Targets() const {
    const std::scoped_lock lock(mutex);
    return targets;
}

int LoopbackMatchServer::Connections() const {
    const std::scoped_lock lock(mutex);
    return connections;
}

int LoopbackMatchServer::Joins() const {
    const std::scoped_lock lock(mutex);
    return joins;
}

int LoopbackMatchServer::Rejoins() const {
    const std::scoped_lock lock(mutex);
    return rejoins;
}

int LoopbackMatchServer::Pings() const {
    const std::scoped_lock lock(mutex);
    return pings;
}

int LoopbackMatchServer::Cuts() const {
    const std::scoped_lock lock(mutex);
    return cuts;
}

int LoopbackMatchServer::RefusedTexts() const {
    const std::scoped_lock lock(mutex);
    return refusedTexts;
}

void LoopbackMatchServer::accept(Peer& link) {
    bool stall = false;
    bool mute = false;
    std::optional<std::chrono::milliseconds> hold;
    std::optional<std::chrono::milliseconds> refused;
    {
        const std::scoped_lock lock(mutex);
        // Counted under the lock, so each connection gets its own number, refused ones included:
        // with stallFrom 3, the third and later ones stall.
        stall = ++connections >= options.stallFrom;
        mute = connections >= options.muteFrom;
        refused = refusing;
        // A hold serves one connection; a refused connection leaves it for a later one.
        if (!refused) hold = std::exchange(holdNext, std::nullopt);
    }
    if (refused) {
        // The server cuts the connection once the script returns.
        std::this_thread::sleep_for(*refused);
        return;
    }
    if (stall) link.Stall();
    if (hold) std::this_thread::sleep_for(*hold);
    WebSocketPeer peer(link);
    serve(peer, mute);
}

void LoopbackMatchServer::serve(WebSocketPeer& peer, bool mute) {
    {
        const std::scoped_lock lock(mutex);
        targets.push_back(peer.request.target);
    }
    Link link{.peer = peer, .mute = mute};
    {
        const std::scoped_lock lock(mutex);
        // The size is read and the place added under one lock, so two connections cannot share a
        // place in carried.
        link.number = carried.size();
        carried.emplace_back();
    }
    if (options.greeting && !send(link, *options.greeting)) return;
    for (;;) {
        if (peer.link.Readable(PollWait)) {
            const std::optional<std::string> frame = peer.Receive();
            if (!frame) {
                const std::scoped_lock lock(mutex);
                if (peer.refusedText) ++refusedTexts;
                return;
            }
            handle(link, *frame);
        }
        std::vector<Raw> frames;
        {
            const std::scoped_lock lock(mutex);
            // The first serve loop to get here takes them all, even a mute one, which then drops
            // them.
            frames = std::exchange(raw, {});
        }
        for (const Raw& frame : frames) {
            if (frame.binary && !link.mute) peer.SendBinary(frame.frame);
            if (!frame.binary && !send(link, frame.frame)) return;
        }
        if (link.joined && !topUp(link)) return;
    }
}

void LoopbackMatchServer::handle(Link& link, const std::string& frame) {
    // Recorded before the join check, so numbered frames that the server ignores show up in
    // carried as well.
    if (const std::string name = EnvelopeName(frame); name != "PingMsg" && name != "AckMsg") {
        const std::scoped_lock lock(mutex);
        carried[link.number].push_back(frame);
    }
    if (const std::optional<int> counter = numberedCounter(frame)) {
        // Before a join the server does not know whose frames these are.
        if (!link.joined) return;
        bool first = false;
        {
            const std::scoped_lock lock(mutex);
            Stream& stream = streams[link.stream];
            // A repeat keeps the first body and does not reach onNumbered again, but it is
            // acknowledged again below, so a client that lost the first acknowledgement can stop
            // resending.
            if (stream.received.try_emplace(*counter, frame.substr(8)).second) {
                stream.arrivalOrder.push_back(*counter);
                first = true;
            }
        }
        if (first && options.onNumbered) options.onNumbered(link.stream, frame.substr(8));
        send(link, "91000000" + envelope("AckMsg", R"({"counter":")" + frame.substr(0, 8) + R"("})"));
        return;
    }
    const std::string name = EnvelopeName(frame);
    if (name == "AckMsg") {
        static const std::regex counterPattern(R"re("counter"\s*:\s*"(\d{8})")re");
        std::smatch found;
        if (std::regex_search(frame, found, counterPattern)) {
            const int counter = std::stoi(found[1].str());
            const std::scoped_lock lock(mutex);
            Stream& stream = streams[link.stream];
            // Noted whatever its value; the size check below keeps a counter beyond the queued
            // messages from indexing acknowledged.
            stream.acks.push_back(found[1].str());
            // An acknowledgement of an earlier start's counter says nothing of this one's.
            if (link.start == stream.start && counter >= 0 &&
                static_cast<std::size_t>(counter) < stream.acknowledged.size())
                stream.acknowledged[counter] = true;
            // Frees a place in the window, which topUp can fill on the same pass of serve.
            link.inFlight.erase(counter);
            return;
        }
    }
    if (name == "PingMsg") {
        {
            const std::scoped_lock lock(mutex);
            ++pings;
        }
        if (options.answerPings) send(link, "90000000" + envelope("PongMsg", "{}"));
        return;
    }
    {
        const std::scoped_lock lock(mutex);
        bare.push_back(frame);
        // Anything but a join or rejoin ends here, kept in bare. Joins are counted before admit is
        // asked, so refused ones count too.
        if (name != "JoinGameSession" && name != "ReJoinGameSession") return;
        ++(name == "JoinGameSession" ? joins : rejoins);
    }
    std::string stream;
    if (options.admit) {
        const std::optional<std::string> admitted = options.admit(frame);
        if (!admitted) {
            send(link, "00000000" + envelope("JoinGameError", R"({"error":"The join was refused."})"));
            throw PeerGone();
        }
        stream = *admitted;
    }
    static const std::regex fastPattern(R"re("fastReconnect"\s*:\s*true)re");
    const bool fast = name == "ReJoinGameSession" && std::regex_search(frame, fastPattern);
    bool reload = false;
    std::vector<int> again;
    {
        const std::scoped_lock lock(mutex);
        Stream& joined = streams[stream];
        // A stream's first join is never a reload, since joined is still false at this point.
        reload = options.onReload && joined.joined && !fast;
        joined.joined = true;
        link.joined = true;
        link.stream = stream;
        link.inFlight.clear();
        if (reload) {
            // The client numbers from the start again, and waits for its new first messages.
            ++joined.start;
            joined.held = true;
            joined.received.clear();
            joined.arrivalOrder.clear();
        }
        // Taken after the step above: if the stream goes from start 0 to 1, this link holds 1,
        // while an older link keeps 0, tops up nothing, and its late acknowledgements mark
        // nothing.
        link.start = joined.start;
        if (!reload) {
            std::bernoulli_distribution repeat(options.repeatChance);
            // Repeats come from the last window, as a server would resend what it was unsure of.
            const std::size_t recent = joined.nextNew > options.window ? joined.nextNew - options.window : 0;
            // Only counters below nextNew have been sent before; later ones go out through topUp.
            // With nextNew 40 and window 16, unacknowledged counters go again for certain, and
            // acknowledged ones from 24 to 39 by chance.
            for (std::size_t counter = 0; counter < joined.nextNew; ++counter) {
                if (!joined.acknowledged[counter] || (counter >= recent && repeat(random)))
                    again.push_back(static_cast<int>(counter));
            }
            std::bernoulli_distribution reorder(ReorderChance);
            // Swaps neighbours in one forward walk, so a message comes at most one place early but
            // can drift far back: 3, 4, 5 with both swaps becomes 4, 5, 3.
            for (std::size_t i = 1; i < again.size(); ++i) {
                if (reorder(random)) std::swap(again[i - 1], again[i]);
            }
        }
    }
    if (reload) {
        // Called with the mutex free, so the callback can call Restart; the new messages then
        // leave through topUp.
        options.onReload(stream);
        return;
    }
    for (const int counter : again) {
        std::string message;
        {
            const std::scoped_lock lock(mutex);
            message = streams[stream].outgoing[counter];
        }
        // Resends do not check the window but do fill it, so new messages wait until
        // acknowledgements bring inFlight below it.
        link.inFlight.insert(counter);
        if (!send(link, counterText(counter) + message)) return;
    }
}

bool LoopbackMatchServer::topUp(Link& link) {
    for (;;) {
        std::string frame;
        {
            const std::scoped_lock lock(mutex);
            Stream& stream = streams[link.stream];
            if (stream.held || link.start != stream.start) return true;
            // With 14 in flight, a window of 16 and three messages waiting, two go out and the
            // third waits for an acknowledgement.
            if (link.inFlight.size() >= options.window || stream.nextNew >= stream.outgoing.size()) return true;
            // Counted as sent before the write, so a message cut on the way stays unacknowledged
            // and goes again after a rejoin that is no reload.
            const int counter = static_cast<int>(stream.nextNew++);
            link.inFlight.insert(counter);
            frame = counterText(counter) + stream.outgoing[counter];
        }
        if (!send(link, frame)) return false;
    }
}

bool LoopbackMatchServer::send(Link& link, const std::string& frame) {
    // A mute link reports success, so topUp still uses up counters until the window is full.
    if (link.mute) return true;
    std::optional<std::size_t> cutAt;
    {
        const std::scoped_lock lock(mutex);
        // An ordered cut goes first, applies once and may hit a connection's first frame; min
        // keeps it within the frame. A cut by chance waits for one whole frame, so even a
        // cutChance of 1 lets one through per connection.
        if (cutNextAfter) {
            cutAt = std::min(*std::exchange(cutNextAfter, std::nullopt), frame.size());
            ++cuts;
        } else if (options.cutChance > 0 && link.wholeFrames > 0 &&
                   std::bernoulli_distribution(options.cutChance)(random)) {
            cutAt = std::uniform_int_distribution<std::size_t>(0, frame.size())(random);
            ++cuts;
        }
    }
    if (cutAt) {
        link.peer.SendCut(frame, *cutAt);
        throw PeerGone();
    }
    link.peer.Send(frame);
    ++link.wholeFrames;
    return true;
}

}  // namespace kvr::testing
