/*
 * Moves the reading of a session onto a thread of its own. That thread waits for messages, runs a
 * reconnect when the session asks for one and queues what arrives, while other threads empty the
 * queue without waiting for the network. The mutex guards the queue and the thread's own failure.
 */
#include "net/socket/async_hesk_session.h"

#include "core/errors/thread_util.h"
#include "engine/base/log.h"
#include "engine/routines/main_thread.h"
#include "net/errors/client_error_messages.h"
#include "net/notifications/notifications.h"
#include "net/session/session_provider.h"

namespace kvr::net {

AsyncHeskSession::AsyncHeskSession(std::shared_ptr<HeskSession> session) : session(std::move(session)) {
    if (!this->session) throw engine::ArgumentNullException("session");
    // Started in the body, once the null check has passed. `readThread` is declared last, so it is
    // joined before the mutex and queue it uses are destroyed.
    readThread = std::jthread(&AsyncHeskSession::run, this);
}

AsyncHeskSession::~AsyncHeskSession() {
    // Ends a wait in `Read`; the read loop looks at no stop token, so the join of `readThread`
    // that follows depends on this.
    session->Close(DisconnectReasons::Logout);
}

// The provider's own folder stands below the socket's, so the overload that wraps a plain session lives here.
void SessionProvider::Initialize(std::shared_ptr<HeskSession> session) {
    // Checked before wrapping, since the wrapper starts reading at once and would close the
    // session again when destroyed.
    if (Initialized())
        throw engine::InvalidOperationException("Close the prevous connection before opening a new connection!");
    Initialize(std::make_shared<AsyncHeskSession>(std::move(session)));
}

std::shared_ptr<AuthenticationSuccessful> AsyncHeskSession::AuthenticationSuccess() const {
    return Authentication() ? Authentication()->Success : nullptr;
}

DisconnectReasons AsyncHeskSession::DisconnectReason() const {
    const DisconnectReasons reason = session->DisconnectReason();
    return reason == DisconnectReasons::UNKNOWN && Exception() ? DisconnectReasons::Error : reason;
}

std::exception_ptr AsyncHeskSession::Exception() const {
    if (const std::exception_ptr failure = session->SocketException()) return failure;
    const std::scoped_lock lock(mutex);
    return readThreadException;
}

MessagePtr AsyncHeskSession::GetNextMessage() {
    const std::scoped_lock lock(mutex);
    if (messageQueue.empty()) return nullptr;
    const MessagePtr message = std::move(messageQueue.front());
    messageQueue.pop_front();
    return message;
}

std::shared_ptr<core::KVREvent> AsyncHeskSession::TryDequeueSilentReconnectEvent() {
    return session->TryDequeueSilentReconnectEvent();
}

void AsyncHeskSession::run() {
    core::ThreadUtil::AddUnhandledExceptionHandling();
    try {
        session->Close(readUntilEnd());
    } catch (...) {
        engine::Log::CurrentException();
        session->Close(DisconnectReasons::Error);
        const std::scoped_lock lock(mutex);
        readThreadException = std::current_exception();
    }
    core::ThreadUtil::RemoveUnhandledExceptionHandling();
    // Must come last: once `Active` turns false, callers rely on a complete queue and a known
    // reason.
    reading = false;
}

DisconnectReasons AsyncHeskSession::readUntilEnd() {
    while (true) {
        const MessagePtr message = session->Read();
        if (std::dynamic_pointer_cast<AccountDuplicateLogin>(message)) return DisconnectReasons::DuplicateLogin;
        if (message) {
            enqueue(message);
        } else if (session->Active()) {
            // Null from an active session asks for a reconnect, which blocks this thread. If it
            // fails the session is closed, and a later round ends with ReadNull.
            session->AttemptReconnect();
        } else {
            return DisconnectReasons::ReadNull;
        }
    }
}

void AsyncHeskSession::enqueue(const MessagePtr& message) {
    {
        const std::scoped_lock lock(mutex);
        messageQueue.push_back(message);
        const auto notification = std::dynamic_pointer_cast<Notification>(message);
        // Queued under the same lock, so that the payload directly follows its notification.
        if (notification && notification->Payload) messageQueue.push_back(notification->Payload);
    }
    // The frames read the queue; a resting app reads it at once.
    engine::WakeMainThread();
}

}  // namespace kvr::net
