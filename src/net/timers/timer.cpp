#include "net/timers/timer.h"

#include <cmath>
#include <utility>

#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::net {

using namespace engine;
using std::chrono::milliseconds;

namespace {

/// Halves round away from zero. The numbers come from the server, so the sum may be anything.
milliseconds roundedSum(milliseconds start, double more) {
    const double sum = static_cast<double>(start.count()) + std::round(more);
    if (!(std::abs(sum) < 9e18)) throw OverflowException("The timer's value is out of range.");
    return milliseconds(static_cast<std::int64_t>(sum));
}

double secondsOf(milliseconds span) {
    return std::chrono::duration<double>(span).count();
}

}  // namespace

Timer::Timer(core::TimerID id, Clock clock) : id(id), getSessionTime(std::move(clock)) {
    if (!getSessionTime) throw ArgumentNullException("getSessionTime");
}

milliseconds Timer::Current() {
    updateCurrent();
    return current;
}

std::optional<std::int64_t> Timer::TryGetEvent(const std::string& name) const {
    const std::int64_t* remaining = events.TryGet(name);
    return remaining ? std::optional(*remaining) : std::nullopt;
}

std::uint64_t Timer::Version() {
    updateCurrent();
    return cached;
}

std::string Timer::ToString() {
    return core::Format("{0} - {1}/{2} Rate: {3}", id, secondsOf(Current()), secondsOf(timerDuration), changeRate);
}

milliseconds Timer::valueAt(HeskTime time) const {
    const auto elapsed = static_cast<double>((time - lastModified).count());
    return roundedSum(timerDuration, elapsed * static_cast<double>(changeRate) / 1000);
}

void Timer::updateCurrent() {
    const std::chrono::nanoseconds now = Time::Elapsed();
    if (std::exchange(lastSampled, now) != now) markDirty();
    if (VersionedModel::Version() == cached) return;
    current = Running() ? valueAt(getSessionTime()) : milliseconds(0);
    cached = VersionedModel::Version();
}

MutableTimer::MutableTimer(const SerializableTimer& timer, Clock getSessionTime)
    : Timer(timer.ID, std::move(getSessionTime)) {
    Reset(timer);
}

void MutableTimer::AddDuration(milliseconds more) {
    rebase(roundedSum(timerDuration, static_cast<double>(more.count())), lastModified, changeRate, false);
}

void MutableTimer::UpdateEvent(const std::string& name, std::int64_t remaining) {
    if (TryGetEvent(name) == remaining) return;
    events.insert_or_assign(name, remaining);
    markDirty();
}

void MutableTimer::SetRate(std::int64_t newRate, HeskTime timeOfChange) {
    rebase(valueAt(timeOfChange), timeOfChange, newRate, true);
}

void MutableTimer::Reset(const SerializableTimer& timer) {
    if (timer.ID != ID()) throw ArgumentException("Timer.ID does not match in Reset()!");
    OrderedMap<std::string, std::int64_t> named;
    if (timer.Events) {
        for (const SerializableTimerEvent& event : *timer.Events) named.Add(event.name, event.remainingTime);
    }
    events = std::move(named);
    rebase(milliseconds(timer.InitialDuration), timer.LastModified, timer.ChangeRate, true);
    markDirty();
}

void MutableTimer::rebase(milliseconds duration, HeskTime time, std::int64_t rate, bool rateIsNew) {
    if (rateIsNew && rate > 0) {
        Log::Warning(
            core::Format("Timer {0} attempted to set a positive rate ({1}). This is not implemented.", ID(), rate));
    }
    if (duration != timerDuration || time != lastModified || rate != changeRate) markDirty();
    timerDuration = duration;
    lastModified = time;
    changeRate = rate;
}

}  // namespace kvr::net
