#pragma once

#include "ui/rendering/renderer_manager.h"

namespace kvr::ui {

/// A component that is registered with the scene's `RendererManager` from its start to its end, and asks for drawing
/// while it is enabled. Subclasses use the hooks in place of the engine's handlers.
class RenderRequester : public engine::Component, public IRenderRequester {
public:
    void UpdateCards(VisibilityMap& cards) override;

    void OnCreate() final { awake(); }
    void OnStart() final;
    void OnDestroy() final;

protected:
    virtual void awake() {}
    virtual void start() {}
    virtual void onDestroy() {}
    virtual void updateCards(VisibilityMap& cards) = 0;

    /// Registers ahead of its start if need be, and answers the manager; none when the scene lacks one.
    const engine::Ref<RendererManager>& register_();
    /// The one that an earlier requester has put into the map, or else a new one.
    VisibilityConfiguration& getConfig(VisibilityMap& cards, const data::DataCompositionPtr& data) const;
    void setVisibility(VisibilityMap& cards, const data::DataCompositionPtr& data, const core::GlobalTransform& pose,
                       bool visible) const;

private:
    engine::Ref<RendererManager> manager;
};

}  // namespace kvr::ui
