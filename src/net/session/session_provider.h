#pragma once

#include "core/events/event_handlers.h"
#include "data/providers/data_provider.h"
#include "net/session/session.h"

namespace kvr::net {

class HeskSession;

/// The seam between features and the game server. Once a frame it hands each message that has arrived first to the
/// message factory, whose command it starts, and then to the listeners.
class SessionProvider : public data::DataProvider, public ISessionWriter {
public:
    struct Connected : core::KVREvent {};

    struct Disconnected : core::KVREvent {
        DisconnectReasons Reason = DisconnectReasons::UNKNOWN;
        int SocketError = 0;
        std::exception_ptr Exception;
        std::vector<int> RecentLatencySamples;
        /// In seconds.
        double SessionLength = 0;
    };

    /// Throws when the scene has none.
    static engine::Ref<SessionProvider> Find() { return Get<SessionProvider>(); }

    /// Throws while another session is active.
    void Initialize(std::shared_ptr<IAsyncHeskSession> session);
    /// The same for a session that nobody reads yet: it is read from then on by an `AsyncHeskSession`. A refused
    /// session is left as it was.
    void Initialize(std::shared_ptr<HeskSession> session);
    /// A session is there and active.
    bool Initialized() const override { return asyncSession && asyncSession->Active(); }
    /// Throws when there is none.
    virtual IAsyncHeskSession& Session() const;

    /// Throws unless `Initialized`.
    void Write(Payload message) override;
    /// Delivers a message from another channel. `sanitize` sends it through the codec first, as a server's would go.
    void DispatchOfflineMessage(std::shared_ptr<core::KVREvent> message, bool sanitize = false);
    virtual void Logout();
    /// The session is forgotten, and `Disconnected` raised, in a later frame.
    virtual void Terminate(DisconnectReasons reason);

    /// The message whose listeners are hearing it now, when that is `message`, for a listener that keeps it; null for
    /// any other.
    std::shared_ptr<core::KVREvent> Delivering(const core::KVREvent& message) const;

    void SetMessageFactory(std::shared_ptr<IMessageToCommandFactory> factory);
    void SuspendQueue() { queueSuspended = true; }
    void ResumeQueue() { queueSuspended = false; }
    bool QueueSuspended() const { return queueSuspended; }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

protected:
    enum class Unheard { Drop, Warn };

    static Disconnected GenerateDisconnect(DisconnectReasons reason, int socketError, std::exception_ptr exception,
                                           int latencySample, double length);
    /// Starts the message's command, if the factory has one, and dispatches it.
    void deliver(const std::shared_ptr<core::KVREvent>& message, Unheard unheard);
    void dispatch(core::KVREvent& event, Unheard unheard);
    void setInitialized(bool value) override;
    void addListener(core::WeakDelegate listener) override { eventHandlers.AddHandler(std::move(listener)); }
    void removeListener(const core::WeakDelegate& listener) override { eventHandlers.RemoveHandler(listener); }

private:
    void sweepListeners() { eventHandlers.Cleanup(); }

    std::shared_ptr<IMessageToCommandFactory> messageFactory;
    core::EventHandlers eventHandlers;
    std::shared_ptr<IAsyncHeskSession> asyncSession;
    /// Innermost last, since a listener may deliver another.
    std::vector<std::shared_ptr<core::KVREvent>> delivering;
    bool queueSuspended = false;
};

/// The base of a source of data that the game server feeds.
class HeskSource : public virtual engine::Tracked {
public:
    /// Where a source adds its listeners, and may send its first request.
    virtual void Initialize() = 0;

protected:
    explicit HeskSource(engine::Ref<SessionProvider> sessionProvider) : sessionProvider(std::move(sessionProvider)) {}

    const engine::Ref<SessionProvider> sessionProvider;
};

}  // namespace kvr::net
