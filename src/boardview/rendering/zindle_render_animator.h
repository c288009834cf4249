#pragma once

#include <memory>
#include <vector>

#include "boardview/paths/path_animator.h"
#include "ui/rendering/renderer_manager.h"

namespace kvr::boardview {

class ZindleRenderRoot;

/// The authored end of a render root's animation, in the space of the animator's object.
class ZindleStaticPath : public engine::Component {
public:
    static void Describe(engine::Type<ZindleStaticPath>& type);

    engine::Vector3 AnimationEndPoint() const { return animationEndPoint; }

    engine::Vector3 animationEndPoint{0};
};

/// One step of the chain that bends a render root's animated placement to the real start and target.
/// Lower orders run first.
class ZindleRootModule : public engine::Component {
public:
    static void Describe(engine::Type<ZindleRootModule>& type);

    int CompareTo(const ZindleRootModule& other) const { return ExecutionOrder() - other.ExecutionOrder(); }
    /// `configuration` holds the target placement on entry to the chain, and the unit's placement at its end.
    virtual void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) = 0;
    virtual int ExecutionOrder() const { return executionOrder; }

    int executionOrder = 0;
};

/// An animated object that a piece follows, through its modules.
class ZindleRenderRoot : public engine::Component {
public:
    static void Describe(engine::Type<ZindleRenderRoot>& type);

    /// Where and whether the unit was shown at the start. Before the root is created, it is also placed there.
    void SetInitialConfig(const ui::VisibilityConfiguration& value);
    const ui::VisibilityConfiguration& InitialConfig() const { return *initialConfig; }
    engine::Transform& Transform() const { return transform(); }
    const std::vector<engine::Ref<ZindleRootModule>>& Modules() const { return modules; }

    /// Follows the static path, then runs the modules in order.
    void UpdateConfig(UnitView* unit, ui::VisibilityConfiguration& configuration);

    void OnCreate() override;

    engine::Ref<ZindleStaticPath> staticPath;

private:
    std::shared_ptr<ui::VisibilityConfiguration> initialConfig = std::make_shared<ui::VisibilityConfiguration>();
    std::vector<engine::Ref<ZindleRootModule>> modules;
    bool started = false;
};

/// A path animator that an authored animation drives in place of sampled waypoints; its animation calls
/// `Event_Unblock` and `Event_Complete`.
class ZindleRenderAnimator : public PathAnimator {
public:
    static void Describe(engine::Type<ZindleRenderAnimator>& type);

    void InitWithContext(const engine::Ref<UnitView>& unitView, std::shared_ptr<ui::UnitPosition> unitPosition,
                         const core::LocalTransform& destination) override;
    /// Places the unit at once, unless it refuses to be placed again.
    void Play() override;
    void Event_Unblock();
    /// Also ends the playing: the request goes back to its pool now.
    void Event_Complete();

    bool IsPlaying() const { return playing; }
    const engine::Ref<ZindleRenderRoot>& Root() const { return root; }

    void OnLateFrame() override;

    /// The unit and the request that it drives.
    engine::Ref<UnitView> unitView;
    std::shared_ptr<ui::UnitPosition> unitPosition;
    /// The request hangs under the destination when set, under the render root otherwise.
    bool parentToDestination = false;

private:
    void step();

    engine::Ref<engine::Transform> destTransform;
    core::LocalTransform destRelativeTransform;
    std::shared_ptr<ui::VisibilityConfiguration> scratchConfig;
    engine::Ref<ZindleRenderRoot> root;
    bool playing = false;
};

}  // namespace kvr::boardview
