#include "boardview/effects/view_effects.h"

namespace kvr::boardview {

void EntityZindle::Describe(engine::Type<EntityZindle>& type) {
    type.Base<Component>()
        .Field("view", &EntityZindle::view)
        .Operation("OnWaypointReached", &EntityZindle::OnWaypointReached);
}

void SetTriggerZindle::Describe(engine::Type<SetTriggerZindle>& type) {
    type.Base<EntityZindle>().Field("trigger", &SetTriggerZindle::trigger);
}

void SetTriggerZindle::OnWaypointReached() {
    if (view) view->PlayTrigger(trigger);
}

void SpawnEffectZindle::Describe(engine::Type<SpawnEffectZindle>& type) {
    type.Base<EntityZindle>()
        .Field("fxTemplate", &SpawnEffectZindle::fxTemplate)
        .Operation("DetachAndTransitionOut", &SpawnEffectZindle::DetachAndTransitionOut)
        .Operation("TransitionOut", &SpawnEffectZindle::TransitionOut);
}

void SpawnEffectZindle::OnWaypointReached() {
    if (!view || !fxTemplate) return;
    ui::PoolableItem& poolable = view->poolable();
    instance = poolable.Manager().Spawn(fxTemplate, engine::Ref(&poolable), engine::Ref(&view->transform()));
    if (instance) instance->Init();
}

void SpawnEffectZindle::DetachAndTransitionOut() {
    if (!instance) return;
    instance->Detach();
    instance->TransitionOut();
}

void SpawnEffectZindle::TransitionOut() {
    if (instance) instance->TransitionOut();
}

}  // namespace kvr::boardview
