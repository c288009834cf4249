#include "engine/animation/tween.h"

#include <vector>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::engine {
namespace {

using Running = Global<std::vector<TweenPtr>>;

}  // namespace

// Its time passes by frames, and a move that shows nothing would otherwise have only a resting app's few of them.
TweenPtr Tween::Start(AnyRef owner, const TweenSettings& settings, std::function<void(float)> apply) {
    auto tween = std::make_shared<Tween>();
    tween->owner = std::move(owner);
    tween->settings = settings;
    tween->apply = std::move(apply);
    Time::WakeIn(0);
    return Running::Get().emplace_back(std::move(tween));
}

void Tween::UpdateAll(TweenPhase phase) {
    std::vector<TweenPtr>& running = Running::Get();
    // By index, because a callback may start another tween; that one waits for the next turn.
    for (std::size_t i = 0, count = running.size(); i < count; ++i) {
        Tween& tween = *running[i];
        if (tween.settings.phase != phase || tween.paused || tween.IsDone()) continue;
        try {
            tween.advance();
        } catch (...) {
            tween.Stop();
            Log::CurrentException();
        }
    }
    std::erase_if(running,
                  [](const TweenPtr& tween) { return tween->IsDone() || (tween->paused && tween.use_count() == 1); });
}

void Tween::advance() {
    elapsed += settings.unscaledTime ? Time::UnscaledDelta() : Time::Delta();
    const bool arrives = Progress() >= 1;
    apply(arrives ? 1 : Ease(settings.easing, Progress()));
    if (!arrives) Time::WakeIn(0);
    if (!arrives || IsDone()) return;
    ended = true;
    onComplete.Raise();
}

}  // namespace kvr::engine
