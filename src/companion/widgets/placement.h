#pragma once

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::companion {

/// Scales its rectangle evenly, to the largest size that fits into its parent's.
class AspectRatioScaler final : public engine::Component {
public:
    static void Describe(engine::Type<AspectRatioScaler>& type);

    void OnEnable() override { fit(); }
    void OnFrame() override { fit(); }
    void OnRectSizeChanged() override { fit(); }

private:
    void fit();
};

/// Gives its object another place and scale on a screen of at most 6.5 inches.
class PhoneSpecificTransformChanges final : public engine::Component {
public:
    static void Describe(engine::Type<PhoneSpecificTransformChanges>& type);

    void OnCreate() override;

    /// The anchored position of a rectangle, and the world position of any other object.
    engine::Vector3 position{0};
    float scale = 1;
};

}  // namespace kvr::companion
