#pragma once

#include <boost/describe/enum.hpp>
#include <string>

#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/canvas/graphics/rich_label.h"
#include "ui/pools/poolable_item.h"

namespace kvr::boardview {

/// Where an effect stays once spawned: under its spawn point, detached with its world placement, or detached and
/// reset to unit scale and no rotation of its own.
BOOST_DEFINE_ENUM_CLASS(FXPosition, Local, Global, GlobalIndependent)

/// A pooled visual effect on the board. It ends by its animation's "Out", after its time limit, or when it is
/// despawned.
class FXUnit : public engine::Component {
public:
    static void Describe(engine::Type<FXUnit>& type);

    /// Runs on every spawn.
    virtual void Init();
    /// Despawns this spawn after `seconds`, or at once when the object is inactive.
    void DespawnAfter(float seconds);
    /// Back to the pool; a unit without a pool item only logs an error.
    void FXDespawn();
    void TransitionOut();
    /// An empty name does nothing.
    void SetBool(const std::string& key, bool value);
    void Detach();
    /// Raises `OnAnimationSignal`; the effect's animation calls it.
    void AnimationSignal(std::string signal);
    /// Waits a frame at least, until exactly that signal arrives, or until this unit is despawned or destroyed.
    engine::Routine WaitForSignal(std::string signal);

    /// Counts the despawns of its pool item, so that whoever recorded a spawn can tell that it ended.
    int CurrentSpawn() const { return despawns; }
    /// Still the spawn that `CurrentSpawn` answered.
    bool IsSpawn(int spawn) const { return IsAlive() && despawns == spawn; }

    /// 0 or less for no time limit.
    float despawnAfter = 0;
    FXPosition position = FXPosition::Local;
    engine::Event<std::string> OnAnimationSignal;

protected:
    engine::Ref<ui::PoolableItem> poolable;
    engine::Ref<engine::Animator> anim;

private:
    void onDespawn() { ++despawns; }

    int despawns = 0;
};

/// An effect that shows a text.
class FXUnitWithLabel : public FXUnit {
public:
    static void Describe(engine::Type<FXUnitWithLabel>& type);

    engine::Ref<engine::RichLabel> label;
};

}  // namespace kvr::boardview
