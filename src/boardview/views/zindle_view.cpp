/*
 * Links a board component to its poolable, the update manager and the animator. `AttachToPoolable`
 * hooks the view to the spawn and despawn events, so that a spawn looks up the services again and
 * a despawn takes the view off the dirty list. Waiting for a signal is a routine that checks, once
 * a frame, a small flag object set by the event.
 */
#include "boardview/views/zindle_view.h"

#include <memory>

#include "boardview/views/view_manager.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"

namespace kvr::boardview {

using namespace engine;

void ZindleView::Describe(Type<ZindleView>& type) {
    type.Base<Component>()
        .Named("wux.src.views.ZindleView")
        .Field("logging", &ZindleView::logging)
        .Operation("AnimationSignal", &ZindleView::AnimationSignal)
        .Operation("DestroyNow", &ZindleView::DestroyNow);
}

void ZindleView::OnCreate() {
    if (!animator) animator = GetComponent<engine::Animator>();
    AttachToPoolable();
}

void ZindleView::InitProperties() {
    if (!um) {
        um = core::Finder::TryFind<data::UpdateManager>();
        pm = core::Finder::TryFind<ui::PoolManager>();
    }
    if (!animator) animator = GetComponent<engine::Animator>();
    vm = core::Finder::TryFind<ViewManager>();
}

void ZindleView::InitFromContext(const EntityInitializationContext& /*context*/) {}

void ZindleView::OnDespawn(Ref<ui::PoolableItem> /*item*/) {
    ++despawns;
    if (!um) um = core::Finder::TryFind<data::UpdateManager>();
    // A view resting in its pool must not be updated.
    if (um) um->RemoveDirty(*this);
}

ui::PoolableItem& ZindleView::poolable() {
    AttachToPoolable();
    return *cachedPoolable;
}

void ZindleView::AttachToPoolable() {
    // Also the guard against hooking the two events twice, as this runs from `OnCreate` and from
    // each `poolable` call.
    if (cachedPoolable) return;
    cachedPoolable = GetComponent<ui::PoolableItem>();
    if (!cachedPoolable) cachedPoolable = sceneObject().AddComponent<ui::PoolableItem>();
    cachedPoolable->OnDespawn.Add(this, &ZindleView::OnDespawn);
    cachedPoolable->OnSpawn.Add(this, &ZindleView::OnSpawn);
}

void ZindleView::markDirty() {
    // Throws where `OnDespawn` goes on without a manager: an update that could not be queued would
    // be lost silently.
    if (!um) um = core::Finder::FindOrThrow<data::UpdateManager>();
    um->MarkDirty(*this);
}

void ZindleView::SetBool(const std::string& name, bool value) {
    if (!name.empty() && animator) animator->SetBool(name, value);
}

bool ZindleView::GetBool(const std::string& name) const {
    return !name.empty() && animator && animator->GetBool(name);
}

void ZindleView::PlayTrigger(const std::string& name) {
    if (!name.empty() && animator) animator->SetTrigger(name);
}

void ZindleView::AnimationSignal(std::string signal) {
    if (logAnimationSignals) core::Debug::Log("[ZindleView] " + Name() + " signals " + signal, this);
    OnAnimationSignal.Raise(std::move(signal));
}

Routine ZindleView::WaitForSignal(std::string signal) {
    return waitFor(std::make_shared<AnimationSignalDelegate>(std::move(signal)));
}

Routine ZindleView::waitFor(std::shared_ptr<AnimationSignalDelegate> awaited) {
    // Compared by count, because a view may be despawned and spawned again between two checks: it
    // is alive then, but 2 has become 3 and the wait ends.
    const int despawnsBefore = despawns;
    // The callback only sets the flag; the loop below notices it when it next resumes.
    const Subscription listening =
        OnAnimationSignal.Subscribe([awaited](const std::string& raised) { awaited->Callback(raised); });
    do {
        co_yield NextFrame;
    } while (!awaited->Received() && IsAlive() && despawns == despawnsBefore);
}

void ZindleView::BubbleUpSignal(std::string signal, Ref<ZindleView> other) {
    StartRoutine(bubbleUp(std::move(signal), std::move(other)));
}

Routine ZindleView::bubbleUp(std::string signal, Ref<ZindleView> other) {
    // Shared with the wait, so that the outcome can still be read after the wait has ended.
    const auto awaited = std::make_shared<AnimationSignalDelegate>(signal);
    co_yield waitFor(awaited);
    // A wait that ended because this view went back to its pool passes nothing on.
    if (awaited->Received() && other) other->AnimationSignal(signal);
}

void ZindleView::DestroyNow() {
    // Looks for a poolable but adds none, unlike `poolable`.
    if (!cachedPoolable && IsAlive()) cachedPoolable = GetComponent<ui::PoolableItem>();
    if (cachedPoolable) {
        cachedPoolable->Despawn();
        return;
    }
    if (!IsAlive()) {
        core::Debug::LogError("[ZindleView] Attempting to destroy with NULL poolable and sceneObject");
        return;
    }
    core::Debug::LogError("[ZindleView] Attempting to despawn NULL poolable on " + Name(), this);
    // With no poolable to despawn through, the whole object is destroyed, not just this component.
    Destroy(Ref<Object>(&sceneObject()));
}

}  // namespace kvr::boardview
