/*
 * Holds the current session and pumps it once a frame, passing what arrives to the message factory
 * and the listeners. Server and offline messages share `deliver`, which starts a command and
 * records the message while it is heard; connection events go straight to `dispatch`. Closing a
 * session only marks the start of its end: a later `OnFrame` finds it inactive, empties its
 * queues, raises `Disconnected` and lets it go.
 */
#include "net/session/session_provider.h"

#include <algorithm>

#include "commands/application/exit_application_control.h"
#include "commands/runners/command_util.h"
#include "content/localization/text_localization.h"
#include "core/platform/device_identity.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::net {

using namespace engine;

void SessionProvider::Initialize(std::shared_ptr<IAsyncHeskSession> session) {
    // Only an active session blocks a new one; one that has ended may be replaced before it is
    // cleared.
    if (Initialized()) throw InvalidOperationException("Close the prevous connection before opening a new connection!");
    asyncSession = std::move(session);
    // Raised after the session is stored, so that listeners can already reach it.
    Connected connected;
    dispatch(connected, Unheard::Warn);
}

void SessionProvider::setInitialized(bool) {
    // `Initialized` is worked out from the session, so there is no flag to set.
    throw InvalidOperationException("Use Session setter instead.");
}

IAsyncHeskSession& SessionProvider::Session() const {
    if (!asyncSession) throw InvalidOperationException("Session not initialized.");
    return *asyncSession;
}

void SessionProvider::Write(Payload message) {
    // Stricter than `Session`, which also returns a session that has ended.
    if (!Initialized()) throw InvalidOperationException("Session not initialized.");
    Session().Write(std::move(message));
}

void SessionProvider::DispatchOfflineMessage(std::shared_ptr<core::KVREvent> message, bool sanitize) {
    if (!message) throw ArgumentNullException("message");
    if (sanitize) {
        // The round trip builds a new object, so the factory and listeners receive that one and
        // not the caller's.
        const Payload copy = JSON::Deserialize(JSON::ToJSON(message));
        message = copy.As<core::KVREvent>();
        if (!message) throw Exception(" Got :" + (copy ? JSON::ToJSON(copy) : ""));
    }
    deliver(message, Unheard::Warn);
}

void SessionProvider::Logout() {
    const Value::Map data{{"occured", Time::LocalMilliseconds()},
                          {"session_id", asyncSession ? Value(asyncSession->Version()) : Value()},
                          {"device_id", core::DeviceUniqueIdentifier::ID()},
                          {"device_type", Application::DeviceTypeName()},
                          {"client_platform", Application::PlatformName()},
                          {"locale", core::ToText(content::TextLocalization::SystemLocale())}};
    AnalyticsSingleton::getManager().logAnalyticsMessage(std::make_shared<BaseAnalyticsMessage>("AccountLogout", data));
    Terminate(DisconnectReasons::Logout);
}

void SessionProvider::Terminate(DisconnectReasons reason) {
    // The pointer stays, because `OnFrame` still reads the reason, the error and the remaining
    // messages from it.
    if (asyncSession) asyncSession->Close(reason);
}

void SessionProvider::SetMessageFactory(std::shared_ptr<IMessageToCommandFactory> factory) {
    // Clearing the factory with null, or setting the same one again, gives no warning.
    if (messageFactory && factory && factory != messageFactory) {
        Log::Warning("Overriding existing message factory " + InstanceOf(*messageFactory).type->name + " with " +
                     InstanceOf(*factory).type->name);
    }
    messageFactory = std::move(factory);
}

void SessionProvider::OnStart() {
    Scenes::Loaded().Add(this, &SessionProvider::sweepListeners);
}

void SessionProvider::OnFrame() {
    // This copy keeps the session alive and the loops on the same one, even if a listener replaces
    // `asyncSession` meanwhile.
    const std::shared_ptr<IAsyncHeskSession> session = asyncSession;
    if (!session) return;
    // Asked before the queues are emptied, so that nothing which arrived before the end is left behind.
    const bool ended = !session->Active();
    // The flag is read before each message, so a listener that suspends the queue holds back the
    // very next one. Silent reconnect events below ignore the flag and start no command.
    while (const MessagePtr message = queueSuspended ? nullptr : session->GetNextMessage())
        deliver(message, Unheard::Drop);
    while (const auto event = session->TryDequeueSilentReconnectEvent()) dispatch(*event, Unheard::Warn);
    // A session that closes during the loops above is still taken as active here; the next frame
    // empties it again and then reports its end.
    if (!ended) return;

    Disconnected disconnected =
        GenerateDisconnect(session->DisconnectReason(), session->SocketError(), session->Exception(),
                           session->LatencyAverage(), session->GetElapsedSessionTime().count());
    dispatch(disconnected, Unheard::Warn);
    // A `Disconnected` listener may already have opened a new session, which must not be cleared.
    if (asyncSession == session) asyncSession = nullptr;
}

void SessionProvider::OnDestroy() {
    // Cleared before the session closes, so that no listener hears anything more from this
    // provider.
    eventHandlers.Clear();
    Terminate(DisconnectReasons::Logout);
}

void SessionProvider::OnApplicationQuit() {
    if (core::Finder::TryFind<commands::ExitApplicationControl>()) return;
    Log::Warning(
        "Relying on the engine's quit notification is unsafe. Add an ExitApplicationControl and use "
        "IApplicationQuitHandler instead.");
}

SessionProvider::Disconnected SessionProvider::GenerateDisconnect(DisconnectReasons reason, int socketError,
                                                                  std::exception_ptr exception, int latencySample,
                                                                  double length) {
    Disconnected event;
    event.Reason = reason;
    event.SocketError = socketError;
    event.Exception = std::move(exception);
    // The session offers only an average, so the list holds that single value: an average of 80
    // gives {80}.
    event.RecentLatencySamples = {latencySample};
    event.SessionLength = length;
    return event;
}

std::shared_ptr<core::KVREvent> SessionProvider::Delivering(const core::KVREvent& message) const {
    // Matches by address, not content. If a listener of A delivers B, the list is A, B and both
    // are found; an event sent straight to `dispatch`, such as `Connected`, is not.
    const auto found = std::ranges::find(delivering, &message, &std::shared_ptr<core::KVREvent>::get);
    return found == delivering.end() ? nullptr : *found;
}

void SessionProvider::deliver(const std::shared_ptr<core::KVREvent>& message, Unheard unheard) {
    // The command is started before any listener hears the message; without a factory, or with no
    // command for it, only the listeners do.
    if (const auto command = messageFactory ? messageFactory->Create(message) : nullptr)
        commands::CommandUtil::Execute(command);
    // Pushed and popped in pairs around the dispatch, so nested deliveries leave the outer message
    // in place.
    delivering.push_back(message);
    dispatch(*message, unheard);  // which logs what its listeners throw
    delivering.pop_back();
}

void SessionProvider::dispatch(core::KVREvent& event, Unheard unheard) {
    // Messages from the server's queue use `Drop` and go unheard in silence; offline messages and
    // connection events use `Warn`.
    if (!eventHandlers.DispatchEvent(event) && unheard == Unheard::Warn) {
        Log::Warning(core::Format("Dropping unhandled event: {0}", InstanceOf(event).type->fullName));
    }
}

}  // namespace kvr::net
