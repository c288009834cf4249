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
    // Without a view this throws `MissingReference`, which the raiser of the event logs.
    view->PlayTrigger(trigger);
}

void SpawnEffectZindle::Describe(engine::Type<SpawnEffectZindle>& type) {
    type.Base<EntityZindle>()
        .Field("fxTemplate", &SpawnEffectZindle::fxTemplate)
        .Operation("DetachAndTransitionOut", &SpawnEffectZindle::DetachAndTransitionOut)
        .Operation("TransitionOut", &SpawnEffectZindle::TransitionOut);
}

void SpawnEffectZindle::OnWaypointReached() {
    // Without a view or a template the spawn throws, and the raiser of the event logs it.
    ui::PoolableItem& poolable = view->poolable();
    instance = poolable.Manager().Spawn(fxTemplate, engine::Ref(&poolable), engine::Ref(&view->transform()));
    instance->Init();
}

void SpawnEffectZindle::DetachAndTransitionOut() {
    instance->Detach();
    instance->TransitionOut();
}

void SpawnEffectZindle::TransitionOut() {
    instance->TransitionOut();
}

}  // namespace kvr::boardview
