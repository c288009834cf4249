#pragma once

#include <functional>
#include <memory>

#include "engine/base/event.h"
#include "engine/maths/curve.h"
#include "engine/maths/vector.h"
#include "engine/routines/sequence.h"

namespace kvr::engine {

/// The part of the frame in which a tween moves: after the frame handlers, or after the late ones.
enum class TweenPhase { Frame, LateFrame };

struct TweenSettings {
    float duration = 0;
    Easing easing = Easing::OutQuad;
    bool unscaledTime = false;
    TweenPhase phase = TweenPhase::Frame;
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// An eased move that the engine advances once a frame, whether or not its handle is kept. Yield the handle to wait
/// for its end. No callback runs inside the call that starts it, or after its owner has ended.
///
///     co_yield Tween::Between(this, from, to, {.duration = 0.3F}, [this](Vector3 at) { transform().SetPosition(at);
///     });
class Tween final : public AsyncOperation {
public:
    /// `apply` receives how far the move has come, and exactly 1 at the end.
    static TweenPtr Start(AnyRef owner, const TweenSettings& settings, std::function<void(float)> apply);

    /// For numbers and vectors.
    template <class T>
    static TweenPtr Between(AnyRef owner, T from, T to, const TweenSettings& settings,
                            std::type_identity_t<std::function<void(T)>> apply) {
        return Start(std::move(owner), settings, [from, to, apply = std::move(apply)](float share) {
            apply(share == 1 ? to : LerpUnclamped(from, to, share));
        });
    }

    /// The tweens' turn in the frame.
    static void UpdateAll(TweenPhase phase);

    /// Completed, stopped, failed or without its owner.
    bool IsDone() const override { return ended || !owner; }
    float Progress() const override { return settings.duration > 0 ? Clamp01(elapsed / settings.duration) : 1; }

    /// A paused tween whose handle is dropped is forgotten.
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    /// Leaves the value where it is, and raises nothing.
    void Stop() { ended = true; }

    Event<> onComplete;

private:
    void advance();

    AnyRef owner;
    TweenSettings settings;
    std::function<void(float)> apply;
    float elapsed = 0;
    bool paused = false;
    bool ended = false;
};

}  // namespace kvr::engine
