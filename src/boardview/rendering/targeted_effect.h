#pragma once

#include "boardview/rendering/render_animator.h"
#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "data/entities/entity_component.h"

namespace kvr::boardview {

/// A visual effect fired from one entity at another: the effect's render animator takes the target as the one object
/// it animates, starting where the source is drawn, and the command lasts until the animation raises "Unblock".
/// Either entity not drawn gives one error line and a normal end.
class TargetedEffect : public commands::Command {
public:
    const core::EntityID& Source() const { return source; }
    const core::EntityID& Target() const { return target; }

protected:
    TargetedEffect(core::EntityID source, core::EntityID target) : source(source), target(target) {}

    virtual engine::Ref<RenderAnimator> GetAnimator() = 0;
    virtual data::EntityPtr GetEntity(const core::EntityID& id) = 0;
    /// Runs at the first step, before anything else.
    virtual void prepare() {}

    engine::Routine execute() override;

    core::EntityID source;
    core::EntityID target;
};

/// A targeted effect with a context that chooses its templates; the subclass's `ApplyContext` adapts the context
/// given, at the first step, once the subclass stands.
template <class TMetadataMatcher, class TMetadata>
class TargetedEffectOf : public TargetedEffect {
public:
    const TMetadataMatcher& Context() const { return context; }

protected:
    TargetedEffectOf(core::EntityID source, core::EntityID target, TMetadataMatcher context)
        : TargetedEffect(source, target), context(std::move(context)) {}

    virtual TMetadataMatcher ApplyContext(const TMetadataMatcher& given) = 0;
    void prepare() override { context = ApplyContext(context); }

    TMetadataMatcher context;
};

}  // namespace kvr::boardview
