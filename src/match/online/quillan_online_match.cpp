/*
 * Keeps the connection of an online match alive and carries its messages both ways. Socket threads
 * decode incoming frames and post them to the main thread, where they are acknowledged, put in
 * order and queued until OnFrame dispatches them to the session. Outgoing messages that need an
 * acknowledgement get a counter and stay in a locked map until the server confirms them, so that a
 * rejoin can send them again. Closes and high latency only ask for a reconnect, which OnFrame
 * starts. When reconnecting fails, a shared error state tells a waiting routine to reload the
 * match or leave it.
 */
#include "match/online/quillan_online_match.h"

#include <algorithm>
#include <chrono>

#include "commands/runners/command_util.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "match/online/match_control.h"
#include "net/json/json.h"
#include "net/records/pbm_messages.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/activity_icons.h"

namespace kvr::match {

using namespace engine;
using OnlineFrames::Frame;

namespace {

bool networkReachable() {
    return Application::Reachability() != NetworkReachability::NotReachable;
}

}  // namespace

void QuillanOnlineMatch::Describe(Type<QuillanOnlineMatch>& type) {
    type.Base<QuillanMatch>().Field("clientID", &QuillanOnlineMatch::clientID);
}

void QuillanOnlineMatch::Configure(std::shared_ptr<net::KVRGameSession> gameSession, std::string playerSessionID,
                                   const std::optional<core::AccountID>& accountID,
                                   std::shared_ptr<net::KVRWebSocket> joined,
                                   std::shared_ptr<core::KVREvent> serializedGameState) {
    // Thrown before a member changes, so a failed call leaves the match as it was.
    if (!joined) throw ArgumentNullException("socket");
    GameSession = std::move(gameSession);
    PlayerSessionID = std::move(playerSessionID);
    localAccountID = accountID;
    session = core::Finder::FindOrThrow<net::SessionProvider>();
    matchModel = core::Finder::TryFind<MatchModel>();
    // The saved state is dispatched at once, while the frames that waited on the socket are only
    // queued below and dispatched by OnFrame. They therefore apply on top of that state.
    if (serializedGameState) session->DispatchOfflineMessage(serializedGameState);
    {
        // While this is held the socket delivers nothing, so no live frame overtakes those that wait.
        const auto lock = joined->MessageQueue().Lock();
        configureSocket(joined);
        while (const auto waiting = joined->MessageQueue().Take()) handleMessage(OnlineFrames::Read(*waiting));
    }
    // A close before the handlers were there was heard by nobody.
    if (!socket->ReadyToPing()) InitializeReconnect();
}

void QuillanOnlineMatch::connectSocket(const std::string& url) {
    Dispose();
    // Dispose has just marked the match as disposed; configuring the new socket clears that mark.
    // The handlers are subscribed before Connect, so its open event finds them.
    configureSocket(std::make_shared<net::KVRWebSocket>(url, SocketOptions()));
    socket->Connect();
}

engine::WebSocketOptions QuillanOnlineMatch::SocketOptions() {
    return online::OnlineTls::SocketOptions(std::chrono::milliseconds(MAX_RECONNECT_MILLISECONDS));
}

void QuillanOnlineMatch::configureSocket(std::shared_ptr<net::KVRWebSocket> newSocket) {
    disposed = false;
    lastPingTime = Time::TickCount();
    latencyAverage = 0;
    waitingForPong = false;
    socket = std::move(newSocket);
    // Drops the subscriptions to the previous socket before the new ones are added.
    socketEvents.clear();
    // The server takes nothing from a connection before its join.
    socket->HoldEachConnectionUntilGreeted();

    // The events come on the socket's threads. Each becomes posted work, in the order of its event, which runs only
    // while this component lives and still owns that socket. The reference is only read on the main thread.
    const auto self = std::make_shared<const Ref<QuillanOnlineMatch>>(this);
    // Weak, so that neither the handlers nor work still waiting to run keeps a replaced socket
    // alive. Once it is gone, lock gives null, which never equals the match's socket, and the work
    // is dropped.
    const std::weak_ptr<net::KVRWebSocket> raiser = socket;
    const auto onMainThread = [self, raiser](std::function<void(QuillanOnlineMatch&)> work) {
        Post([self, raiser, work = std::move(work)] {
            QuillanOnlineMatch* match = self->Get();
            if (match && match->socket && match->socket == raiser.lock()) work(*match);
        });
    };
    socketEvents.push_back(socket->OnOpen().Subscribe([onMainThread, raiser] {
        const auto opened = raiser.lock();
        if (!opened) return;
        // The connection's number is read when the event is raised, not when the work runs. By
        // then a later connection may have opened, and Greet needs the old number to notice it.
        onMainThread([connection = opened->Opens()](QuillanOnlineMatch& match) { match.handleOpen(connection); });
    }));
    socketEvents.push_back(socket->OnClose().Subscribe([onMainThread](WebSocketCloseCode code) {
        onMainThread([code](QuillanOnlineMatch& match) { match.handleClose(code); });
    }));
    // Errors show up as a close.
    socketEvents.push_back(socket->OnError().Subscribe([](const std::string&) {}));
    socketEvents.push_back(socket->OnMessage().Subscribe([onMainThread](const std::string& text) {
        // Reading the body touches nothing of the match, so it is done here.
        auto frame = std::make_shared<const Frame>(OnlineFrames::Read(text));
        onMainThread([frame](QuillanOnlineMatch& match) { match.handleMessage(*frame); });
    }));

    // Two monitors would both answer the same error, with two reloads or two exits.
    if (socketMonitor) socketMonitor->Stop();
    socketMonitor = StartRoutine(socketErrorRoutine());
}

void QuillanOnlineMatch::Write(net::Payload message) {
    if (!socket) throw InvalidOperationException("The match has no connection to write to.");
    if (!RequiresAck(message)) {
        socket->Write(std::move(message));
        return;
    }
    const std::string counter = getNextCounter();
    // Recorded before it is written, so a message lost with the connection is already among those
    // a rejoin sends again.
    addAckMessage(counter, message);
    WriteUsingCounter(counter, message);
}

void QuillanOnlineMatch::WriteUsingCounter(const std::string& counter, const net::Payload& message) {
    // Counter 12 goes out as 00000012 followed directly by the JSON. Without a socket nothing is
    // sent, but a recorded message stays in the map for the next rejoin.
    if (socket) socket->Write(counter + net::JSON::ToJSON(message));
}

// Types not listed here are numbered and resent until acknowledged, which includes a message type
// added later. The listed ones are written once, without a counter.
bool QuillanOnlineMatch::RequiresAck(const net::Payload& message) {
    // The join messages include the rejoin, which derives from them.
    return !(message.As<net::AckMsg>() || message.As<net::PingMsg>() || message.As<net::JoinGameSession>() ||
             message.As<net::ServerResign>() || message.As<net::ResignPBMGame>() ||
             message.As<net::LeaveWithoutResigningSession>());
}

void QuillanOnlineMatch::AckMessage(const std::string& counter) {
    const std::scoped_lock lock(ackLock);
    // The key must match the sent text exactly: "00000012" removes the message, "12" removes
    // nothing. A repeated acknowledgement has no effect.
    ackMsg.erase(counter);
}

std::vector<std::pair<std::string, net::Payload>> QuillanOnlineMatch::GetUnackedMessages() const {
    const std::scoped_lock lock(ackLock);
    // Every counter has 8 digits, so the text order is the numeric one.
    return {ackMsg.begin(), ackMsg.end()};
}

Routine QuillanOnlineMatch::LeavePlaymatWithoutResigning() {
    if (!socket) co_return;
    // A live match with a session is given up here by a resign message; otherwise the server is
    // told only that the player leaves. Neither branch waits for an answer.
    if (IsLive() && GameSession)
        socket->Write(std::make_shared<net::ResignPBMGame>(GameSession->GameID()));
    else
        socket->Write(std::make_shared<net::LeaveWithoutResigningSession>());
}

// Only raises a flag or an error state and connects nothing itself. Several requests before the
// next frame, such as a close and a return from pause, thus become one reconnect.
void QuillanOnlineMatch::InitializeReconnect() {
    if (gameOver) return;
    // The count goes back to zero when a frame with a full prefix arrives, so it measures attempts
    // since the server last said anything. A count equal to the maximum still allows another try.
    if (reconnectsWithoutSuccess > MaxReconnectsWithoutSuccess) {
        Log::Error(core::Format(
            "We've reconnected {0} times without getting anything from the server, assuming we're in a bad state...",
            reconnectsWithoutSuccess));
        socketErrorLeavePlaymat = ReconnectBehaviour::ReloadPlaymat;
        return;
    }
    startReconnect = true;
}

void QuillanOnlineMatch::Dispose() {
    disposed = true;
    waitingForPong = false;
    if (socket) {
        // The subscriptions go first, so the close caused by disposing is not taken for a lost
        // connection. A second call finds no socket and only resets the state.
        socketEvents.clear();
        socket->Dispose();
        socket.reset();
    }
    // Also ends a running reconnect routine without an error, as its loop and its last check both
    // look at this flag.
    reconnecting = false;
    startReconnectTime = 0;
}

commands::CommandPtr QuillanOnlineMatch::GetLeaveMatchDueToError() {
    return std::make_shared<LeaveMatchDueToError>("disconnect.defaultReason");
}

void QuillanOnlineMatch::OnCreate() {
    connectivityIcon = core::Finder::TryFind<ui::ConnectivityIcon>();
    lastPingTime = Time::TickCount();
}

void QuillanOnlineMatch::OnFrame() {
    QuillanMatch::OnFrame();
    // Repeated each frame while the network is gone, so it overrides an earlier request to reload,
    // which could not succeed without a network.
    if (!networkReachable()) socketErrorLeavePlaymat = ReconnectBehaviour::ReturnToMainMenu;
    startReconnectIfAsked();
    drainReleased();
    if (requestCheats) {
        // Cleared before the hook, which therefore runs once for each request.
        requestCheats = false;
        requestCheatsHook();
    }
    if (!reconnecting) Log::Guard([this] { ping(); }, this);
    checkLatency();
}

void QuillanOnlineMatch::OnDisable() {
    Dispose();
}

void QuillanOnlineMatch::OnDestroy() {
    QuillanMatch::OnDestroy();
    Dispose();
}

void QuillanOnlineMatch::OnApplicationPause(bool paused) {
    if (!paused) {
        // Asked for whatever state the socket is in; a reconnect already under way makes
        // startReconnectIfAsked drop the request.
        InitializeReconnect();
        return;
    }
    // Closed, not disposed: the socket object and its handlers remain for the reconnect after the
    // pause.
    if (socket) socket->Close();
}

void QuillanOnlineMatch::configureSessionMetaData(net::TextMap& /*metadata*/) {}

void QuillanOnlineMatch::leaveMatchDueToError() {
    commands::CommandUtil::Execute(GetLeaveMatchDueToError());
}

void QuillanOnlineMatch::reloadMatch() {
    commands::CommandUtil::Execute(std::make_shared<ReloadMatch>(clientID));
}

net::TextMap QuillanOnlineMatch::createSessionMetaData() {
    net::TextMap metadata;
    metadata.insert_or_assign("clientVersion", core::ClientVersion::Version());
    metadata.insert_or_assign("clientPlatform", Application::PlatformName());
    configureSessionMetaData(metadata);
    return metadata;
}

bool QuillanOnlineMatch::reconnectHasTimedOut() const {
    return Time::TicksBetween(startReconnectTime, Time::TickCount()) >= MAX_RECONNECT_MILLISECONDS;
}

void QuillanOnlineMatch::handleMessage(const Frame& frame) {
    // An empty prefix means fewer than 8 characters, so there is nothing to echo in an
    // acknowledgement. Such a frame does not count as a sign of life either.
    if (frame.prefix.empty()) {
        Log::Warning(core::Format("Dropping a match frame: {0}", frame.problem));
        return;
    }
    reconnectsWithoutSuccess = 0;
    switch (frame.kind) {
        case Frame::Kind::Pong:
            // A pong that comes after a new connection has reset the ping state is ignored, as it
            // would be measured against the wrong time.
            if (waitingForPong) {
                waitingForPong = false;
                // Despite the name this is the latest round trip alone: a ping sent at 1000 and
                // answered at 1080 gives 80.
                latencyAverage = Time::TicksBetween(lastPingTime, Time::TickCount());
            }
            return;
        case Frame::Kind::Ack:
            if (frame.problem.empty())
                AckMessage(frame.acknowledged);
            else
                Log::Warning(core::Format("Dropping an acknowledgement: {0}", frame.problem));
            return;
        case Frame::Kind::Numbered: {
            // Sent whatever the order makes of the frame, so parked and stale messages are
            // confirmed too. A parked one must therefore be kept, as ReceiveOrder does.
            acknowledge(frame.prefix);
            if (!frame.problem.empty()) {
                Log::Warning(core::Format("Skipping match message {0}: {1}", frame.prefix, frame.problem));
            }
            // Reached for an unreadable body as well: its null message uses up the counter, and
            // later messages are not held back.
            releaseNumbered(frame);
            return;
        }
        case Frame::Kind::Unreadable:
            // Acknowledged before its counter is read, as every frame that is neither a pong nor an acknowledgement.
            acknowledge(frame.prefix);
            Log::Warning(core::Format("Dropping a match frame: {0}", frame.problem));
            return;
    }
}

void QuillanOnlineMatch::acknowledge(const std::string& prefix) {
    auto ack = std::make_shared<net::AckMsg>();
    ack->counter = prefix;
    // Acknowledgements carry no counter and are not recorded, so they call for none in return.
    if (socket) socket->Write(ack);
}

void QuillanOnlineMatch::handleOpen(int connection) {
    // The join or rejoin must be first in the greeting, since the server accepts nothing before
    // it.
    std::vector<net::Payload> greeting{joinMessage(reconnecting)};
    // Numbered messages that wait for this connection are among the unacknowledged, which follow the rejoin once
    // each, with their own counters.
    const auto numbered = [](const net::Payload& waiting) {
        // Numbered messages are written as finished text and the others as objects, so a text
        // value marks one that the resend list already covers.
        const auto text = waiting.As<Value>();
        return text && text->Is<std::string>();
    };
    if (reconnecting) {
        for (const auto& [counter, message] : GetUnackedMessages())
            greeting.emplace_back(Value(counter + net::JSON::ToJSON(message)));
    }
    // An open that a later connection overtook is greeted by that connection's own.
    if (!socket->Greet(connection, std::move(greeting), numbered)) return;
    if (reconnecting) {
        // This is what ends the wait in reconnectRoutine as a success. The count of attempts is
        // left alone until a frame arrives, so a server that accepts connections but stays silent
        // still reaches the limit.
        reconnecting = false;
    } else {
        requestCheats = true;
    }
    // Starts the ping clock afresh. Otherwise the time without a connection would count as
    // latency, and checkLatency would ask for the next reconnect at once.
    lastPingTime = Time::TickCount();
    latencyAverage = 0;
    waitingForPong = false;
}

void QuillanOnlineMatch::handleClose(WebSocketCloseCode code) {
    Log::Info(core::Format("Websocket Closed. code: {0} reconnecting: {1} reconnectAttempts: {2}",
                           static_cast<int>(code), reconnecting ? "True" : "False", reconnectsWithoutSuccess));
    if (disposed) return;
    // The first close only asks for a reconnect. A close during one is a failed attempt, repeated
    // at once while both time and count allow.
    if (!reconnecting) {
        InitializeReconnect();
        return;
    }
    if (!reconnectHasTimedOut() && reconnectsWithoutSuccess <= MaxReconnectsWithoutSuccess) {
        ++reconnectsWithoutSuccess;
        if (socket) socket->Reconnect();
        return;
    }
    // With the error set, reconnectRoutine does not replace it by a return to the main menu when
    // its loop ends.
    socketErrorLeavePlaymat = ReconnectBehaviour::ReloadPlaymat;
    reconnecting = false;
}

std::string QuillanOnlineMatch::getNextCounter() {
    // Incremented first, so the number formatted is the one this message uses. Past 99999999
    // FormatCounter throws.
    return OnlineFrames::FormatCounter(++clientCounter);
}

void QuillanOnlineMatch::addAckMessage(const std::string& counter, const net::Payload& message) {
    const std::scoped_lock lock(ackLock);
    ackMsg.insert_or_assign(counter, message);
}

net::Payload QuillanOnlineMatch::joinMessage(bool rejoin) {
    std::shared_ptr<net::JoinGameSession> join;
    if (rejoin) {
        auto again = std::make_shared<net::ReJoinGameSession>();
        again->fastReconnect = true;
        join = again;
    } else {
        join = std::make_shared<net::JoinGameSession>();
    }
    join->gameSessionID = GameSession ? GameSession->GameSessionId : "";
    join->playerSessionID = PlayerSessionID;
    // Asked for again at each join, so a rejoin does not reuse a token stored at the first one.
    join->token = online::PlatformProvider::TokenString();
    join->metadata = createSessionMetaData();
    join->ackClientMessages = true;
    if (rejoin) return std::static_pointer_cast<net::ReJoinGameSession>(join);
    return join;
}

void QuillanOnlineMatch::releaseNumbered(const Frame& frame) {
    std::vector<net::Payload> released;
    // A join error releases nothing, nor do parked and stale frames; the insert below then adds
    // nothing.
    if (order.Accept(frame.counter, frame.message, released) == ReceiveOrder::Outcome::JoinError) {
        socketErrorLeavePlaymat = ReconnectBehaviour::ReloadPlaymat;
    }
    websocketMessageQueue.insert(websocketMessageQueue.end(), released.begin(), released.end());
}

void QuillanOnlineMatch::drainReleased() {
    // Without a session the messages stay queued in order.
    while (!websocketMessageQueue.empty() && session) {
        const net::Payload message = std::move(websocketMessageQueue.front());
        // Removed before the dispatch, so a message whose handler fails is not tried again, and
        // the queue may grow meanwhile.
        websocketMessageQueue.pop_front();
        Log::Guard([&] { session->DispatchOfflineMessage(message.As<core::KVREvent>()); }, this);
    }
}

void QuillanOnlineMatch::ping() {
    const std::int32_t now = Time::TickCount();
    const std::int32_t waited = Time::TicksBetween(lastPingTime, now);
    if (waited < PING_DELAY) return wakeAfter(PING_DELAY - waited);
    // One ping is out at a time. While its pong is missing, lastPingTime stays put and the wait
    // keeps growing.
    if (!waitingForPong && socket && socket->ReadyToPing()) {
        lastPingTime = now;
        waitingForPong = true;
        socket->Write(pingMessage);
        return wakeAfter(PING_DELAY);
    }
    // An unanswered ping raises the latency by itself: after 7000 milliseconds without a pong it
    // is at least 7000. A reconnect thus needs no pong to reveal a dead link.
    latencyAverage = std::max(latencyAverage, waited);
    // Latency that grows long enough starts a reconnect.
    if (waited < RECONNECT_LATENCY_THRESHOLD) wakeAfter(RECONNECT_LATENCY_THRESHOLD - waited);
}

void QuillanOnlineMatch::wakeAfter(std::int32_t milliseconds) {
    // WakeIn takes seconds, so 1500 becomes 1.5.
    Time::WakeIn(static_cast<float>(milliseconds) / 1000);
}

void QuillanOnlineMatch::checkLatency() {
    // A socket that is not ready is left to its close event, and a running reconnect is not asked
    // for twice.
    if (reconnecting || !socket || !socket->ReadyToPing()) return;
    if (latencyAverage >= RECONNECT_LATENCY_THRESHOLD) InitializeReconnect();
}

void QuillanOnlineMatch::startReconnectIfAsked() {
    // The flag is cleared even while a reconnect runs, so a request made during one is dropped
    // rather than kept for later.
    if (!std::exchange(startReconnect, false) || reconnecting) return;
    // The previous routine may not have finished its last steps; it would hide the icon and clear
    // the start time of the new attempt.
    if (reconnectMonitor) reconnectMonitor->Stop();
    reconnectMonitor = StartRoutine(reconnectRoutine());
}

void QuillanOnlineMatch::setIcon(bool visible) {
    if (connectivityIcon) Log::Guard([&] { connectivityIcon->SetVisible(visible); }, this);
}

Routine QuillanOnlineMatch::reconnectRoutine() {
    // Frames parked before the cut were acknowledged and never come again, so they stay.
    reconnecting = true;
    // The start counts as one attempt and each retry in handleClose as another: a start and two
    // failed connects make 3.
    ++reconnectsWithoutSuccess;
    setIcon(true);
    // Set first: a refused connect may report its close before the call returns.
    startReconnectTime = Time::TickCount();
    if (socket) socket->Reconnect();
    while (reconnecting && !reconnectHasTimedOut() && !socketErrorHasOccurred()) {
        // Asks to be woken at the deadline, so the timeout is noticed even if nothing else
        // happens.
        wakeAfter(MAX_RECONNECT_MILLISECONDS - Time::TicksBetween(startReconnectTime, Time::TickCount()));
        co_yield NextFrame;
    }
    setIcon(false);
    startReconnectTime = 0;
    // Still reconnecting without an error means that time ran out. Success has cleared the flag by
    // now, and other failures have set their own error.
    if (reconnecting && !socketErrorHasOccurred()) socketErrorLeavePlaymat = ReconnectBehaviour::ReturnToMainMenu;
}

Routine QuillanOnlineMatch::socketErrorRoutine() {
    while (!socketErrorHasOccurred()) co_yield NextFrame;
    // A reload needs the network to play the turn again; without it the player gets the error
    // dialog and the menus. The routine then ends, so it acts once until a socket is configured
    // again.
    if (socketErrorLeavePlaymat == ReconnectBehaviour::ReloadPlaymat && networkReachable())
        reloadMatch();
    else
        leaveMatchDueToError();
}

}  // namespace kvr::match
