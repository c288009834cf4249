/*
 * Runs the effect as a routine that finds where source and target are drawn, starts an animator on
 * the target and waits for its signal. `prepare` comes first, so a subclass can settle its context
 * before the entities and the animator are asked for. The animator is requested only once both
 * configurations are found.
 */
#include "boardview/rendering/targeted_effect.h"

#include <limits>

#include "commands/animation/animation_signal.h"
#include "core/services/finder.h"
#include "engine/base/log.h"

namespace kvr::boardview {

namespace {

data::DataCompositionPtr compositionOf(const data::EntityPtr& entity) {
    return entity ? entity->Composition() : nullptr;
}

}  // namespace

engine::Routine TargetedEffect::execute() {
    prepare();
    const auto manager = core::Finder::FindOrThrow<ui::RendererManager>();
    const ui::VisibilityMap& cards = manager->GetCards(std::numeric_limits<int>::max());
    const data::DataCompositionPtr from = compositionOf(GetEntity(source));
    const data::DataCompositionPtr to = compositionOf(GetEntity(target));
    const auto* fromConfig = from ? cards.TryGet(from) : nullptr;
    if (!fromConfig || !*fromConfig) {
        engine::Log::Error("Trying to fire a projectile from nowhere.");
        co_return;
    }
    const auto* toConfig = to ? cards.TryGet(to) : nullptr;
    if (!toConfig || !*toConfig) {
        engine::Log::Error("Trying to fire a projectile to nowhere.");
        co_return;
    }

    const engine::Ref<RenderAnimator> animator = GetAnimator();
    // The target starts where the source is drawn; the next collection places it anew.
    (*toConfig)->Transform = (*fromConfig)->Transform;
    // Has to follow the transform change above, since each root copies its start from `cards`
    // here.
    animator->Initialize(cards, {to});

    engine::Ref<commands::AnimationSignal> signal = animator->GetComponent<commands::AnimationSignal>();
    // Added when the animator's object has none, so that there is a signal to wait on.
    if (!signal) signal = animator->sceneObject().AddComponent<commands::AnimationSignal>();
    co_yield signal->GetWaitForSignal("Unblock");
}

}  // namespace kvr::boardview
