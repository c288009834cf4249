#pragma once

#include <functional>
#include <memory>

#include "core/geometry/transform_values.h"
#include "engine/scene/component.h"
#include "ui/pools/unit_position.h"

namespace kvr::boardview {

class UnitView;

/// Whatever a unit can travel on; one copy carries one unit.
class PathAnimator : public engine::Component {
public:
    static void Describe(engine::Type<PathAnimator>& type);

    /// Prepares the copy to carry `unitView`, by writing `unitPosition`, to `destination` in the unit's parent.
    virtual void InitWithContext(const engine::Ref<UnitView>& unitView, std::shared_ptr<ui::UnitPosition> unitPosition,
                                 const core::LocalTransform& destination) = 0;
    virtual void Play() = 0;

    /// Invoked once, when the animation reaches its unblock point, and then cleared.
    std::function<void()> OnUnblock;
    /// Invoked once, when the animation ends, and then cleared.
    std::function<void()> OnComplete;

protected:
    /// These invoke the delegate when it is set, clearing it first, so that it may set another.
    void invokeUnblock();
    void invokeComplete();
};

}  // namespace kvr::boardview
