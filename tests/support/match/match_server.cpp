#include "support/match/match_server.h"

#include <fmt/core.h>

#include <regex>
#include <set>

namespace kvr::testing {
namespace {

constexpr std::chrono::milliseconds PollWait{2};
constexpr double ReorderChance = 0.3;
constexpr double RepeatChance = 0.2;

std::optional<int> numberedCounter(const std::string& frame) {
    if (frame.size() < 8) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (frame[i] < '0' || frame[i] > '9') return std::nullopt;
    }
    return std::stoi(frame.substr(0, 8));
}

std::string counterText(int counter) {
    return fmt::format("{:08d}", counter);
}

std::string envelope(const std::string& name, const std::string& value) {
    return R"({"name":")" + name + R"(","value":)" + value + "}";
}

}  // namespace

std::string EnvelopeName(const std::string& text) {
    static const std::regex name(R"re("name"\s*:\s*"([^"]*)")re");
    std::smatch found;
    return std::regex_search(text, found, name) ? found[1].str() : "";
}

struct LoopbackMatchServer::Link {
    WebSocketPeer& peer;
    bool joined = false;
    std::set<int> inFlight;
    int wholeFrames = 0;
};

LoopbackMatchServer::LoopbackMatchServer(Options options)
    : options(std::move(options)),
      random(this->options.seed),
      server([this](Peer& link) { accept(link); }, this->options.tls) {}

void LoopbackMatchServer::Queue(std::string body) {
    const std::scoped_lock lock(mutex);
    outgoing.push_back(std::move(body));
    acknowledged.push_back(false);
}

void LoopbackMatchServer::SendRaw(std::string frame) {
    const std::scoped_lock lock(mutex);
    raw.push_back(std::move(frame));
}

std::map<int, std::string> LoopbackMatchServer::Received() const {
    const std::scoped_lock lock(mutex);
    return received;
}

std::vector<int> LoopbackMatchServer::ArrivalOrder() const {
    const std::scoped_lock lock(mutex);
    return arrivalOrder;
}

std::vector<std::string> LoopbackMatchServer::Bare() const {
    const std::scoped_lock lock(mutex);
    return bare;
}

std::vector<std::string> LoopbackMatchServer::Acks() const {
    const std::scoped_lock lock(mutex);
    return acks;
}

std::size_t LoopbackMatchServer::Acknowledged() const {
    const std::scoped_lock lock(mutex);
    return static_cast<std::size_t>(std::ranges::count(acknowledged, true));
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

void LoopbackMatchServer::accept(Peer& link) {
    bool stall = false;
    {
        const std::scoped_lock lock(mutex);
        stall = ++connections >= options.stallFrom;
    }
    if (stall) link.Stall();
    WebSocketPeer peer(link);
    serve(peer);
}

void LoopbackMatchServer::serve(WebSocketPeer& peer) {
    {
        const std::scoped_lock lock(mutex);
        targets.push_back(peer.request.target);
    }
    Link link{peer};
    if (options.greeting && !send(link, *options.greeting)) return;
    for (;;) {
        if (peer.link.Readable(PollWait)) {
            const std::optional<std::string> frame = peer.Receive();
            if (!frame) return;
            handle(link, *frame);
        }
        std::vector<std::string> frames;
        {
            const std::scoped_lock lock(mutex);
            frames = std::exchange(raw, {});
        }
        for (const std::string& frame : frames) {
            if (!send(link, frame)) return;
        }
        if (link.joined && !topUp(link)) return;
    }
}

void LoopbackMatchServer::handle(Link& link, const std::string& frame) {
    if (const std::optional<int> counter = numberedCounter(frame)) {
        // Before a join the server does not know whose frames these are.
        if (!link.joined) return;
        {
            const std::scoped_lock lock(mutex);
            if (received.try_emplace(*counter, frame.substr(8)).second) arrivalOrder.push_back(*counter);
        }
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
            acks.push_back(found[1].str());
            if (counter >= 0 && static_cast<std::size_t>(counter) < acknowledged.size()) acknowledged[counter] = true;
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
    std::vector<int> again;
    {
        const std::scoped_lock lock(mutex);
        bare.push_back(frame);
        if (name != "JoinGameSession" && name != "ReJoinGameSession") return;
        ++(name == "JoinGameSession" ? joins : rejoins);
        link.joined = true;
        std::bernoulli_distribution repeat(RepeatChance);
        // Repeats come from the last window, as a server would resend what it was unsure of.
        const std::size_t recent = nextNew > options.window ? nextNew - options.window : 0;
        for (std::size_t counter = 0; counter < nextNew; ++counter) {
            if (!acknowledged[counter] || (counter >= recent && repeat(random)))
                again.push_back(static_cast<int>(counter));
        }
        std::bernoulli_distribution reorder(ReorderChance);
        for (std::size_t i = 1; i < again.size(); ++i) {
            if (reorder(random)) std::swap(again[i - 1], again[i]);
        }
    }
    for (const int counter : again) {
        std::string message;
        {
            const std::scoped_lock lock(mutex);
            message = outgoing[counter];
        }
        link.inFlight.insert(counter);
        if (!send(link, counterText(counter) + message)) return;
    }
}

bool LoopbackMatchServer::topUp(Link& link) {
    for (;;) {
        std::string frame;
        {
            const std::scoped_lock lock(mutex);
            if (link.inFlight.size() >= options.window || nextNew >= outgoing.size()) return true;
            const int counter = static_cast<int>(nextNew++);
            link.inFlight.insert(counter);
            frame = counterText(counter) + outgoing[counter];
        }
        if (!send(link, frame)) return false;
    }
}

bool LoopbackMatchServer::send(Link& link, const std::string& frame) {
    std::optional<std::size_t> cutAt;
    {
        const std::scoped_lock lock(mutex);
        if (options.cutChance > 0 && link.wholeFrames > 0 && std::bernoulli_distribution(options.cutChance)(random)) {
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
