#include "net/timers/timers.h"

#include "engine/base/log.h"

namespace kvr::net {

using namespace engine;

namespace {

/// Stands still at its last reading once the session has gone, since a view may keep its timer beyond that.
Timer::Clock serverClockOf(const Ref<SessionProvider>& provider) {
    return [provider, last = provider->Session().ServerTimeNow()]() mutable {
        if (provider && provider->Initialized()) last = provider->Session().ServerTimeNow();
        return last;
    };
}

}  // namespace

const TimerMap& Timers::All() const {
    if (!Initialized()) throw InvalidOperationException("Timers not Initialized");
    return source->All();
}

ITimerSource& Timers::required() const {
    if (!source) throw InvalidOperationException("Timers not Initialized");
    return *source;
}

HeskTimersSource::HeskTimersSource(Ref<SessionProvider> sessionProvider) : sessionProvider(std::move(sessionProvider)) {
    listen(true);
}

const TimerMap& HeskTimersSource::All() const {
    if (!Initialized()) throw InvalidOperationException("TimersSource not initialized!");
    return timers;
}

void HeskTimersSource::CleanupListeners() {
    if (sessionProvider) listen(false);
}

void HeskTimersSource::listen(bool listening) {
    sessionProvider->SetListening<SessionProvider::Disconnected>(listening, this, &HeskTimersSource::onDisconnected);
    sessionProvider->SetListening<AddDuration>(listening, this, &HeskTimersSource::onAddDuration);
    sessionProvider->SetListening<CreateTimer>(listening, this, &HeskTimersSource::onCreateTimer);
    sessionProvider->SetListening<DeleteTimer>(listening, this, &HeskTimersSource::onDeleteTimer);
    sessionProvider->SetListening<ResetTimer>(listening, this, &HeskTimersSource::onResetTimer);
    sessionProvider->SetListening<SetRate>(listening, this, &HeskTimersSource::onSetRate);
    sessionProvider->SetListening<ChangeTimerEvent>(listening, this, &HeskTimersSource::onChangeTimerEvent);
}

void HeskTimersSource::onDisconnected() {
    if (!timers.empty()) markDirty();
    timers.clear();
}

void HeskTimersSource::onAddDuration(AddDuration& message) {
    if (MutableTimer* timer = find(message.ID)) timer->AddDuration(std::chrono::milliseconds(message.AdditionalTime));
}

void HeskTimersSource::onCreateTimer(CreateTimer& message) {
    if (!Initialized()) return;
    if (!message.NewTimer) throw ArgumentNullException("timer");
    const SerializableTimer& record = *message.NewTimer;
    if (MutableTimer* existing = find(record.ID)) {
        Log::Warning("CreateTimer received for existing timer: " + record.ID.ToString());
        return existing->Reset(record);
    }
    timers.Add(record.ID, std::make_shared<MutableTimer>(record, serverClockOf(sessionProvider)));
    markDirty();
}

void HeskTimersSource::onDeleteTimer(DeleteTimer& message) {
    if (Initialized() && timers.erase(message.ID)) markDirty();
}

void HeskTimersSource::onResetTimer(ResetTimer& message) {
    if (MutableTimer* timer = message.Timer ? find(message.Timer->ID) : nullptr) timer->Reset(*message.Timer);
}

void HeskTimersSource::onSetRate(SetRate& message) {
    if (MutableTimer* timer = find(message.ID)) timer->SetRate(message.Rate, message.Timestamp);
}

void HeskTimersSource::onChangeTimerEvent(ChangeTimerEvent& message) {
    if (MutableTimer* timer = find(message.ID)) timer->UpdateEvent(message.EventName, message.Remaining);
}

MutableTimer* HeskTimersSource::find(const core::TimerID& id) const {
    const auto* timer = Initialized() ? timers.TryGet(id) : nullptr;
    return timer ? static_cast<MutableTimer*>(timer->get()) : nullptr;
}

}  // namespace kvr::net
