#pragma once

#include <memory>
#include <vector>

#include "ui/rendering/render_requester.h"

namespace kvr::boardview {

class RenderRoot;

/// The authored end of a render root's animation.
class RenderRootStaticPath : public engine::Component {
public:
    static void Describe(engine::Type<RenderRootStaticPath>& type);

    engine::Vector3 AnimationEndPoint() const { return animationEndPoint; }

    engine::Vector3 animationEndPoint{0};
};

/// One step of the chain that places a drawn data object from its render root; an edition supplies them.
/// Lower orders run first.
class RenderRootModule : public engine::Component {
public:
    static void Describe(engine::Type<RenderRootModule>& type);

    int CompareTo(const RenderRootModule& other) const { return ExecutionOrder() - other.ExecutionOrder(); }
    virtual void UpdateCard(RenderRoot& root, const data::DataCompositionPtr& data,
                            ui::VisibilityConfiguration& configuration) = 0;
    virtual int ExecutionOrder() const = 0;
};

/// An animated object that places one drawn data object through its modules.
class RenderRoot : public engine::Component {
public:
    static void Describe(engine::Type<RenderRoot>& type);

    /// Keeps a copy. Before the root is created, it is also placed there.
    void SetInitialConfig(const ui::VisibilityConfiguration& value);
    const ui::VisibilityConfiguration& InitialConfig() const { return *initialConfig; }
    const std::vector<engine::Ref<RenderRootModule>>& Modules() const { return modules; }

    /// Follows the static path, then runs the modules in order.
    void UpdateCard(const data::DataCompositionPtr& data, ui::VisibilityConfiguration& configuration);

    void OnCreate() override;

    engine::Ref<RenderRootStaticPath> staticPath;

private:
    std::shared_ptr<ui::VisibilityConfiguration> initialConfig = std::make_shared<ui::VisibilityConfiguration>();
    std::vector<engine::Ref<RenderRootModule>> modules;
    bool started = false;
};

/// Asks the renderer manager to draw data objects where its render roots, one for each object, place them.
class RenderAnimator : public ui::RenderRequester {
public:
    static void Describe(engine::Type<RenderAnimator>& type);

    /// Gives each root, in order, the start of the object at the same index. Throws `ArgumentException` for an object
    /// that the map has no configuration for.
    void Initialize(const ui::VisibilityMap& configurations, const std::vector<data::DataCompositionPtr>& objects);
    const std::vector<data::DataCompositionPtr>& Compositions() const { return compositions; }
    const std::vector<engine::Ref<RenderRoot>>& Roots() const { return roots; }
    void SelfDestruct();

    int Layer() const override { return layer; }

    int layer = 0;

protected:
    void awake() override;
    void updateCards(ui::VisibilityMap& cards) override;

private:
    std::vector<data::DataCompositionPtr> compositions;
    std::vector<engine::Ref<RenderRoot>> roots;
};

}  // namespace kvr::boardview
