#pragma once

#include <string>

#include "data/updates/update_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "ui/pools/pool_manager.h"

namespace kvr::boardview {

class EntityInitializationContext;
class ViewManager;

using AnimationSignalEvent = engine::Event<std::string>;

/// Listens for one signal text and remembers that it came.
class AnimationSignalDelegate {
public:
    explicit AnimationSignalDelegate(std::string signal) : signal(std::move(signal)) {}

    /// Compares the raised text with the awaited one exactly.
    void Callback(const std::string& raised) {
        if (raised == signal) received = true;
    }
    bool Received() const { return received; }

    const std::string signal;

private:
    bool received = false;
};

/// The base of every drawn thing of the board: poolable, updated by the `UpdateManager`, driving its object's animator
/// and raising and awaiting named animation signals (wux.src.views.ZindleView).
class ZindleView : public engine::Component, public data::IAmDirty {
public:
    static void Describe(engine::Type<ZindleView>& type);

    static constexpr const char* Unblock = "Unblock";
    static constexpr const char* Stagger = "Stagger";
    static constexpr const char* Visible = "Visible";
    static constexpr const char* Hidden = "Hidden";
    static constexpr const char* In = "In";
    static constexpr const char* Out = "Out";

    void DirtyUpdate() override {}

    /// Finds the scene's managers and the animator; the view manager anew each time, none when the scene has none.
    virtual void InitProperties();
    virtual void InitFromContext(const EntityInitializationContext& context);
    /// Runs on its poolable's despawn.
    virtual void OnDespawn(engine::Ref<ui::PoolableItem> item);

    engine::Ref<engine::Animator> Animator() const { return animator; }
    engine::Transform& t() const { return transform(); }
    /// Added on first use when the object has none.
    ui::PoolableItem& poolable();

    void SetBool(const std::string& name, bool value);
    /// False for an empty or unknown name.
    bool GetBool(const std::string& name) const;
    void PlayTrigger(const std::string& name);

    /// Raises `OnAnimationSignal`; animations call it at their signal points.
    void AnimationSignal(std::string signal);
    /// Waits a frame at least, until the signal is raised after the wait began, or until this view is despawned or
    /// destroyed.
    engine::Routine WaitForSignal(std::string signal);
    /// Raises the signal on `other` as soon as this view raises it.
    void BubbleUpSignal(std::string signal, engine::Ref<ZindleView> other);
    /// Despawns through its poolable.
    void DestroyNow();

    void OnCreate() override;

    bool logging = false;
    /// Logs every signal that any view raises, with the view as context.
    static inline bool logAnimationSignals = false;
    AnimationSignalEvent OnAnimationSignal;

protected:
    void markDirty();
    /// Plays the view's bools, triggers and signals on another animator than its object's own.
    void setAnimator(engine::Ref<engine::Animator> value) { animator = std::move(value); }
    void AttachToPoolable();
    void OnSpawn() { InitProperties(); }

    engine::Ref<data::UpdateManager> um;
    engine::Ref<ViewManager> vm;
    engine::Ref<ui::PoolManager> pm;

private:
    engine::Routine bubbleUp(std::string signal, engine::Ref<ZindleView> other);
    engine::Routine waitFor(std::shared_ptr<AnimationSignalDelegate> awaited);

    engine::Ref<engine::Animator> animator;
    engine::Ref<ui::PoolableItem> cachedPoolable;
    /// Counts despawns, so that a wait can tell that the view it waits on went back to its pool.
    int despawns = 0;
};

}  // namespace kvr::boardview
