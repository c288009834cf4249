/*
 * Keeps the engine's clocks in one shared `Clocks`. `BeginFrame` moves the frame clocks on, adds
 * the scaled length to the physics debt and forgets the last frame's wake requests;
 * `BeginPhysicsStep` then pays off the debt one step per call until it answers false. `Elapsed`
 * runs on within a frame, from the steady clock or the hand clock, and wake requests are moments
 * on it, of which the soonest is kept.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "engine/base/global.h"

namespace kvr::engine::Time {
namespace {

using namespace std::chrono;

struct Clocks {
    // Sums are doubles, since a float at 262144 s moves in steps of 1/32 s and would swallow a
    // frame of 1/120 s.
    double scaled = 0;
    double unscaled = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int frame = 0;
    float fixedDelta = 0.02F;
    double physicsOwed = 0;
    int physicsStepsThisFrame = 0;
    bool inPhysicsStep = false;
    /// On `Elapsed`: when this frame began, and the soonest frame that its handlers asked for.
    nanoseconds frameBegan{};
    std::optional<nanoseconds> wake;

    const steady_clock::time_point start = steady_clock::now();
    // Atomic, unlike the fields above, because the clocks that run on within a frame may be read
    // from any thread.
    std::atomic<bool> byHand = false;
    std::atomic<std::int64_t> handNanoseconds = 0;
    std::atomic<std::int64_t> handStartUtc = 0;
    std::atomic<std::int64_t> handZoneOffset = 0;
};

Clocks& clocks() {
    return Global<Clocks>::Get();
}

std::int64_t elapsedMilliseconds() {
    return duration_cast<milliseconds>(Elapsed()).count();
}

void wakeAt(nanoseconds due) {
    std::optional<nanoseconds>& wake = clocks().wake;
    wake = std::min(wake.value_or(due), due);
}

void wakeAfterFrameBegan(double seconds) {
    // `Now` and `Unscaled` stand still within a frame, so distances from them count from its
    // beginning; counting from the present would add the time already spent in it.
    wakeAt(clocks().frameBegan + round<nanoseconds>(duration<double>(seconds)));
}

}  // namespace

float Now() {
    return static_cast<float>(clocks().scaled);
}

float Delta() {
    return clocks().inPhysicsStep ? clocks().fixedDelta : clocks().delta;
}

float Unscaled() {
    return static_cast<float>(clocks().unscaled);
}

float UnscaledDelta() {
    return clocks().unscaledDelta;
}

int FrameCount() {
    return clocks().frame;
}

float Scale() {
    return clocks().scale;
}

void SetScale(float scale) {
    // Written so that NaN becomes 0 as well as negative scales.
    clocks().scale = scale > 0 ? scale : 0;
}

nanoseconds Elapsed() {
    return clocks().byHand ? nanoseconds(clocks().handNanoseconds) : steady_clock::now() - clocks().start;
}

float RealSinceStart() {
    return duration<float>(Elapsed()).count();
}

std::int32_t TickCount() {
    return static_cast<std::int32_t>(elapsedMilliseconds());
}

std::int32_t TicksBetween(std::int32_t earlier, std::int32_t later) {
    // Unsigned subtraction wraps, so from 2147483647 to -2147483648 is 1 ms.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

std::int64_t UtcMilliseconds() {
    if (clocks().byHand) return clocks().handStartUtc + elapsedMilliseconds();
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t LocalMilliseconds() {
    const std::int64_t utc = UtcMilliseconds();
    return utc + ZoneOffsetMilliseconds(utc);
}

std::int64_t ZoneOffsetMilliseconds(std::int64_t utcMilliseconds) {
    if (clocks().byHand) return clocks().handZoneOffset;
    const std::time_t moment = utcMilliseconds / 1000;
    std::tm local{};
    return localtime_r(&moment, &local) ? local.tm_gmtoff * 1000 : 0;
}

std::int64_t LocalTicks() {
    constexpr std::int64_t yearOneToUnixEpoch = 62'135'596'800'000;
    // A millisecond has 10,000 units of 100 ns.
    return (LocalMilliseconds() + yearOneToUnixEpoch) * 10'000;
}

void UseHandClock(std::int64_t utcMilliseconds, std::int64_t zoneOffsetMilliseconds) {
    clocks().byHand = true;
    // `byHand` is already set, so this reads the hand clock. Subtracting what it shows makes UTC
    // start at the given moment even if the hand clock was advanced before.
    clocks().handStartUtc = utcMilliseconds - elapsedMilliseconds();
    clocks().handZoneOffset = zoneOffsetMilliseconds;
}

void AdvanceHandClock(nanoseconds time) {
    clocks().handNanoseconds += time.count();
}

float FixedDelta() {
    return clocks().fixedDelta;
}

void SetFixedDelta(float seconds) {
    if (seconds > 0) clocks().fixedDelta = seconds;
}

bool InPhysicsStep() {
    return clocks().inPhysicsStep;
}

void WakeAt(float scaledTime) {
    // Scaled time is turned into real time: at a scale of 0.5, a deadline 1 s ahead is 2 real
    // seconds away.
    if (clocks().scale > 0) wakeAfterFrameBegan((static_cast<double>(scaledTime) - Now()) / clocks().scale);
}

void WakeAtUnscaled(float unscaledTime) {
    wakeAfterFrameBegan(static_cast<double>(unscaledTime) - Unscaled());
}

void WakeIn(float realSeconds) {
    wakeAt(Elapsed() + round<nanoseconds>(duration<double>(realSeconds)));
}

std::optional<float> SecondsUntilWake() {
    const std::optional<nanoseconds> wake = clocks().wake;
    if (!wake) return std::nullopt;
    return std::max(0.0F, duration<float>(*wake - Elapsed()).count());
}

bool BeginPhysicsStep() {
    Clocks& now = clocks();
    // A step is owed once the time reaches its end, give or take float rounding of the frame lengths.
    const double step = now.fixedDelta;
    // With a step of 0.02 s, a debt of 0.05 s allows two steps and leaves about 0.01 s for the
    // next frame.
    const bool owed = now.physicsOwed >= step * (1 - 1e-6);
    if (!owed || now.physicsStepsThisFrame == MaxPhysicsStepsPerFrame) {
        // At the limit of steps the remaining debt is dropped, or the next frames would have to
        // catch up as well.
        if (owed) now.physicsOwed = 0;
        now.inPhysicsStep = false;
        return false;
    }
    // The tolerance can start a step slightly before it is fully owed, which must not leave a
    // negative debt.
    now.physicsOwed = std::max(0.0, now.physicsOwed - step);
    ++now.physicsStepsThisFrame;
    now.inPhysicsStep = true;
    return true;
}

void BeginFrame(float seconds, float restedSeconds) {
    Clocks& now = clocks();
    now.inPhysicsStep = false;
    now.physicsStepsThisFrame = 0;
    ++now.frame;
    now.unscaledDelta = seconds;
    now.delta = seconds * now.scale;
    // With a scale of 1, a frame of 0.02 s after a rest of 0.5 s moves the clocks by 0.52 s, but
    // `Delta` and the physics debt grow from the 0.02 s alone.
    now.unscaled += now.unscaledDelta + restedSeconds;
    now.scaled += now.delta + restedSeconds * now.scale;
    now.physicsOwed += now.delta;
    if (now.byHand) AdvanceHandClock(round<microseconds>(duration<double>(seconds + restedSeconds)));
    // Read after the hand clock has advanced, so that wake requests count from this frame and not
    // from the one before.
    now.frameBegan = Elapsed();
    now.wake.reset();
}

}  // namespace kvr::engine::Time
