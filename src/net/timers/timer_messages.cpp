#include "net/timers/timer_messages.h"

#include "core/text/format.h"

namespace kvr::net {

using engine::Type;

void SerializableTimerEvent::Describe(Type<SerializableTimerEvent>& type) {
    type.Field("remainingTime", &SerializableTimerEvent::remainingTime).Field("name", &SerializableTimerEvent::name);
}

void SerializableTimer::Describe(Type<SerializableTimer>& type) {
    type.Field("id", &SerializableTimer::ID)
        .Field("changeRate", &SerializableTimer::ChangeRate)
        .Field("initialDuration", &SerializableTimer::InitialDuration)
        .Field("lastModified", &SerializableTimer::LastModified)
        .Field("events", &SerializableTimer::Events);
}

void NamedTimer::Describe(Type<NamedTimer>& type) {
    type.Field("id", &NamedTimer::ID).Field("name", &NamedTimer::Name);
}

void CreateTimer::Describe(Type<CreateTimer>& type) {
    type.Base<NetworkMessageEvent>().Field("newTimer", &CreateTimer::NewTimer);
}

void ResetTimer::Describe(Type<ResetTimer>& type) {
    type.Base<NetworkMessageEvent>().Field("newTimer", &ResetTimer::Timer);
}

void DeleteTimer::Describe(Type<DeleteTimer>& type) {
    type.Base<NetworkMessageEvent>().Field("id", &DeleteTimer::ID);
}

void AddDuration::Describe(Type<AddDuration>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("id", &AddDuration::ID)
        .Field("additionalTime", &AddDuration::AdditionalTime);
}

void SetRate::Describe(Type<SetRate>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("id", &SetRate::ID)
        .Field("rate", &SetRate::Rate)
        .Field("timestamp", &SetRate::Timestamp);
}

void ChangeTimerEvent::Describe(Type<ChangeTimerEvent>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("id", &ChangeTimerEvent::ID)
        .Field("name", &ChangeTimerEvent::EventName)
        .Field("remainingTime", &ChangeTimerEvent::Remaining);
}

void TimerStopped::Describe(Type<TimerStopped>& type) {
    type.Base<NetworkMessageEvent>().Field("id", &TimerStopped::ID);
}

std::string SerializableTimer::ToString() const {
    std::string text =
        core::Format("{0}\n  InitialDuration: {1}\n  LastModified: {2}\n  ChangeRate: {3}\n  Events: {4}", ID,
                     InitialDuration, LastModified, ChangeRate, Events ? std::to_string(Events->size()) : "null");
    if (!Events) return text;
    for (const SerializableTimerEvent& event : *Events) {
        text = core::Format("{0}\n  Event: {1} remaining: {2}", text, event.name, event.remainingTime);
    }
    return text;
}

}  // namespace kvr::net
