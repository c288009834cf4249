#pragma once

#include "net/session/session_provider.h"
#include "net/timers/timer.h"

namespace kvr::net {

using TimerMap = engine::OrderedMap<core::TimerID, std::shared_ptr<Timer>>;

/// Its version moves as timers come and go.
class ITimerSource : public virtual core::IVersionedModel, public virtual data::IAsyncData {
public:
    virtual const TimerMap& All() const = 0;
};

/// Where views reach the timers. All but `Initialized` throws without a source.
class Timers final : public engine::Component, public virtual core::IVersionedModel, public virtual data::IAsyncData {
public:
    void SetSource(std::shared_ptr<ITimerSource> value) { source = std::move(value); }

    bool Initialized() const override { return source && source->Initialized(); }
    std::uint64_t Version() override { return required().Version(); }
    void Request() override { required().Request(); }
    /// Throws unless `Initialized`.
    const TimerMap& All() const;

private:
    ITimerSource& required() const;

    std::shared_ptr<ITimerSource> source;
};

/// The timers of the session, which the server pushes. Messages for unknown timers are dropped.
class HeskTimersSource final : public engine::Tracked, public core::VersionedModel, public ITimerSource {
public:
    explicit HeskTimersSource(engine::Ref<SessionProvider> sessionProvider);

    bool Initialized() const override { return sessionProvider->Initialized(); }
    std::uint64_t Version() override { return VersionedModel::Version() + sessionProvider->Version(); }
    void Request() override {}
    /// Throws without a session.
    const TimerMap& All() const override;

    void CleanupListeners();

private:
    void listen(bool listening);
    void onDisconnected();
    void onAddDuration(AddDuration& message);
    void onCreateTimer(CreateTimer& message);
    void onDeleteTimer(DeleteTimer& message);
    void onResetTimer(ResetTimer& message);
    void onSetRate(SetRate& message);
    void onChangeTimerEvent(ChangeTimerEvent& message);
    /// Null for an unknown id, and without a session.
    MutableTimer* find(const core::TimerID& id) const;

    engine::Ref<SessionProvider> sessionProvider;
    /// Each is a `MutableTimer`.
    TimerMap timers;
};

}  // namespace kvr::net
