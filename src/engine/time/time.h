#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

/// The engine's clocks. They follow the system's until a test calls `UseHandClock`.
namespace kvr::engine::Time {

// Constant within a frame, in seconds; main thread only.

/// Scaled time since the engine started, and the scaled length of the last frame.
float Now();
float Delta();
float Unscaled();
float UnscaledDelta();
/// 0 before the first frame.
int FrameCount();
float Scale();
void SetScale(float scale);

// Running on within a frame; any thread.

/// Monotonic real time since the engine started; differences of it serve as a stopwatch.
std::chrono::nanoseconds Elapsed();
float RealSinceStart();
/// Milliseconds that wrap round; compare two with `TicksBetween`.
std::int32_t TickCount();
std::int32_t TicksBetween(std::int32_t earlier, std::int32_t later);
/// Unix milliseconds.
std::int64_t UtcMilliseconds();
/// The local wall clock counted as if it were UTC.
std::int64_t LocalMilliseconds();
/// The local zone's distance from UTC at a moment.
std::int64_t ZoneOffsetMilliseconds(std::int64_t utcMilliseconds);
/// The local wall clock in units of 100 ns since the year 1.
std::int64_t LocalTicks();

/// From now on real time passes only by frames and by `AdvanceHandClock`.
void UseHandClock(std::int64_t utcMilliseconds = 1'700'000'000'000, std::int64_t zoneOffsetMilliseconds = 0);
void AdvanceHandClock(std::chrono::nanoseconds time);

// Deadlines of frame handlers; main thread only.

/// Asks for a frame once `Now` reaches `scaledTime`. A frame handler or routine that compares a clock with a deadline
/// of its own asks in each frame while it waits: an app at rest otherwise sees the time come only with its next
/// resting frame, up to half a second late. A request holds until the next frame begins; while scaled time stands
/// still, one for a scaled time is no request.
void WakeAt(float scaledTime);
/// The same for a deadline on `Unscaled`.
void WakeAtUnscaled(float unscaledTime);
/// The same for a deadline that many real seconds from now, on a clock that runs on within a frame such as `TickCount`
/// or `UtcMilliseconds`. `WakeIn(0)` asks for the next frame as soon as the display allows, for what changes a little
/// in each frame without drawing, such as a sound's fade.
void WakeIn(float realSeconds);
/// Real seconds from now until the soonest of this frame's requests, 0 once it has passed; none without a request.
std::optional<float> SecondsUntilWake();

/// The scaled length of a physics step, 0.02 s unless set. `SetFixedDelta` ignores a length that is not positive.
float FixedDelta();
void SetFixedDelta(float seconds);
/// True inside the engine's physics steps, where `Delta` is `FixedDelta`.
bool InPhysicsStep();

/// Called by the engine as a frame begins, `seconds` after the last frame ended its frame time. Time that the app
/// spent at rest before it passes on the clocks, but is in no frame's length: nothing moved through it, and what
/// starts to move now starts from its beginning.
void BeginFrame(float seconds, float restedSeconds = 0);
/// Starts the next physics step that the scaled time passed so far owes, and answers false when none is owed.
/// A frame runs at most `MaxPhysicsStepsPerFrame`; time owed beyond them is dropped, so a long stall never snowballs.
bool BeginPhysicsStep();
inline constexpr int MaxPhysicsStepsPerFrame = 8;

}  // namespace kvr::engine::Time
