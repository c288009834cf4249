#pragma once

#include <chrono>
#include <functional>

#include "core/models/versioned_model.h"
#include "net/timers/timer_messages.h"

namespace kvr::net {

struct TimerEvent {
    std::string Name;
    std::int64_t RemainingTime = 0;
};

/// The reading half of a timer that the server owns. Its value is worked out from the server's clock, so its version
/// moves whenever real time has.
class Timer : public core::VersionedModel {
public:
    using Clock = std::function<HeskTime()>;

    const core::TimerID& ID() const { return id; }
    /// It may be negative. A stopped timer reads zero.
    std::chrono::milliseconds Current();
    std::int64_t ChangeRate() const { return changeRate; }
    bool Running() const { return changeRate != 0; }
    bool Paused() { return !Running() && Current().count() >= 0; }

    /// The event's remaining time. Throws `KeyNotFoundException` for an unknown name.
    std::int64_t GetEvent(const std::string& name) const { return events.at(name); }
    std::optional<std::int64_t> TryGetEvent(const std::string& name) const;

    std::uint64_t Version() override;
    std::string ToString();

protected:
    Timer(core::TimerID id, Clock getSessionTime);

    std::chrono::milliseconds valueAt(HeskTime time) const;

    std::int64_t changeRate = 0;
    /// The value at `lastModified`.
    std::chrono::milliseconds timerDuration{};
    HeskTime lastModified;
    engine::OrderedMap<std::string, std::int64_t> events;

private:
    void updateCurrent();

    core::TimerID id;
    Clock getSessionTime;
    std::optional<std::chrono::nanoseconds> lastSampled;
    std::chrono::milliseconds current{};
    std::uint64_t cached = 0;
};

/// A value that leaves 64 bits throws `OverflowException`.
class MutableTimer final : public Timer {
public:
    MutableTimer(const SerializableTimer& timer, Clock getSessionTime);

    void AddDuration(std::chrono::milliseconds more);
    void UpdateEvent(const std::string& name, std::int64_t remaining);
    /// The value carries on from what it was at the time of the change.
    void SetRate(std::int64_t newRate, HeskTime timeOfChange);
    /// Throws `ArgumentException`, and changes nothing, for another timer's record or one with an event named twice.
    void Reset(const SerializableTimer& timer);

private:
    /// A new rate above 0 is warned of each time that it is set, even when it is the rate already running.
    void rebase(std::chrono::milliseconds duration, HeskTime time, std::int64_t rate, bool rateIsNew);
};

}  // namespace kvr::net
