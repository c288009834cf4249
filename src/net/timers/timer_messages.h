#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"
#include "net/session/hesk_time.h"

namespace kvr::net {

struct SerializableTimerEvent {
    static void Describe(engine::Type<SerializableTimerEvent>& type);

    std::int64_t remainingTime = 0;
    std::string name;
};

/// A timer as it travels.
struct SerializableTimer {
    static void Describe(engine::Type<SerializableTimer>& type);

    std::string ToString() const;

    core::TimerID ID;
    /// Milliseconds gained in each second of server time; a countdown has -1000.
    std::int64_t ChangeRate = 0;
    /// The value at `LastModified`, in milliseconds.
    std::int64_t InitialDuration = 0;
    HeskTime LastModified;
    std::optional<std::vector<SerializableTimerEvent>> Events;
};

struct NamedTimer {
    static void Describe(engine::Type<NamedTimer>& type);

    core::TimerID ID;
    std::optional<std::string> Name;
};

struct CreateTimer : NetworkMessageEvent {
    static void Describe(engine::Type<CreateTimer>& type);

    std::optional<SerializableTimer> NewTimer;
};

struct ResetTimer : NetworkMessageEvent {
    static void Describe(engine::Type<ResetTimer>& type);

    std::optional<SerializableTimer> Timer;
};

struct DeleteTimer : NetworkMessageEvent {
    static void Describe(engine::Type<DeleteTimer>& type);

    core::TimerID ID;
};

struct AddDuration : NetworkMessageEvent {
    static void Describe(engine::Type<AddDuration>& type);

    core::TimerID ID;
    /// In milliseconds.
    std::int64_t AdditionalTime = 0;
};

struct SetRate : NetworkMessageEvent {
    static void Describe(engine::Type<SetRate>& type);

    core::TimerID ID;
    std::int64_t Rate = 0;
    HeskTime Timestamp;
};

struct ChangeTimerEvent : NetworkMessageEvent {
    static void Describe(engine::Type<ChangeTimerEvent>& type);

    core::TimerID ID;
    std::string EventName;
    std::int64_t Remaining = 0;
};

struct TimerStopped : NetworkMessageEvent {
    static void Describe(engine::Type<TimerStopped>& type);

    core::TimerID ID;
};

}  // namespace kvr::net
