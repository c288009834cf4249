#pragma once

#include <optional>
#include <vector>

#include "ui/popups/gryt.h"
#include "ui/rendering/render_requester.h"

namespace kvr::ui {

/// Has the scene's `RendererManager` draw the data as one more card. A subclass chooses the layer.
class GrytContentRendererBase : public RenderRequester, public virtual IGrytContent {
public:
    static void Describe(engine::Type<GrytContentRendererBase>& type);

    data::DataCompositionPtr TargetData() const override { return targetData; }
    bool Active() const override { return targetData != nullptr; }
    void Activate(data::DataCompositionPtr data) override;
    void Deactivate() override;
    /// Throws `InvalidOperationException` while it is inactive, and in a scene without a manager.
    core::ScreenRect GetScreenAreaOccupiedAtRootPosition(engine::Vector2 rootScreenPosition) override;
    void SetRootScreenPosition(engine::Vector2 rootScreenPosition) override {
        setRootScreenPosition(rootScreenPosition);
    }

    float targetScale = 1;

protected:
    void updateCards(VisibilityMap& cards) override;
    virtual void activate() { sceneObject().SetActive(true); }
    virtual void setRootScreenPosition(engine::Vector2 point) = 0;
    /// `cardBounds` are those that the render provider gives for the data.
    virtual core::ScreenRect getScreenAreaOccupiedAtRootPosition(engine::Vector2 point, engine::Bounds cardBounds) = 0;
    virtual void updateRenderConfigData(VisibilityConfiguration& configuration);
    /// A shallow clone, so that the pop-up's card is another entry than the card that is pointed at.
    virtual data::DataCompositionPtr generateShownDataForTargetData(const data::DataCompositionPtr& data);
    /// The configuration with which bounds are asked for.
    virtual std::shared_ptr<VisibilityConfiguration> generateMockRenderConfigData();
    /// Gives the card its pose.
    virtual engine::Transform& getRenderConfigReferenceTransform() const = 0;

    /// Takes the place of the reference transform's position.
    std::optional<engine::Vector3> targetWorldPosition;

private:
    data::DataCompositionPtr targetData;
    data::DataCompositionPtr currentlyShownData;
    /// What `currentlyShownData` was made from.
    data::DataCompositionPtr currentlyShownSourceData;
    std::shared_ptr<VisibilityConfiguration> mockRenderConfigData;
};

class GrytCanvasContentRendererBase : public GrytContentRendererBase, public IGrytCanvasContent {
public:
    static void Describe(engine::Type<GrytCanvasContentRendererBase>& type);

    engine::Ref<engine::Canvas> ContentCanvas() override { return contentCanvas; }

    engine::Ref<engine::Canvas> contentCanvas;
    engine::Ref<engine::RectTransform> targetParent;

protected:
    void setRootScreenPosition(engine::Vector2 point) override;
    core::ScreenRect getScreenAreaOccupiedAtRootPosition(engine::Vector2 point, engine::Bounds cardBounds) override;
    engine::Transform& getRenderConfigReferenceTransform() const override { return *targetParent; }
    /// What a subclass shows besides the card.
    virtual std::vector<core::ScreenRect> getAllAdditionalScreenRectsForRootScreenPosition(engine::Vector2 /*point*/) {
        return {};
    }
};

/// Only the card moves, not the component's object.
class GrytCamSpaceContentRendererBase : public GrytContentRendererBase, public IGrytCamSpaceContent {
public:
    static void Describe(engine::Type<GrytCamSpaceContentRendererBase>& type);

    engine::Ref<engine::Camera> ContentCamera() override { return contentCamera; }

    float cameraDepth = 0;
    engine::Ref<engine::Camera> contentCamera;

protected:
    void setRootScreenPosition(engine::Vector2 point) override;
    core::ScreenRect getScreenAreaOccupiedAtRootPosition(engine::Vector2 point, engine::Bounds cardBounds) override;
};

}  // namespace kvr::ui
