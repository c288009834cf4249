#pragma once

#include "data/views/subscription_provider.h"
#include "ui/popups/gryt.h"

namespace kvr::ui {

/// Shows the data in a copy of a template, which it makes anew only for other data.
class GrytContentSimpleBase : public engine::Component, public virtual IGrytContent {
public:
    static void Describe(engine::Type<GrytContentSimpleBase>& type);

    data::DataCompositionPtr TargetData() const override { return targetData; }
    bool Active() const override { return isActive(); }
    /// Throws `InvalidOperationException` without a template.
    void Activate(data::DataCompositionPtr data) override;
    void Deactivate() override;

    engine::Ref<engine::Transform> targetInstanceParent;
    /// Its object declares its size by a `BehaviourBounds`.
    engine::Ref<data::SubscriptionProvider> targetTemplate;
    float targetScale = 1;

protected:
    virtual void activate(const data::DataCompositionPtr& /*data*/) { sceneObject().SetActive(true); }
    virtual void deactivate() { sceneObject().SetActive(false); }
    virtual bool isActive() const { return targetData != nullptr; }
    /// Brings the copy in line with the data.
    virtual void dirtyUpdate();
    virtual engine::Ref<data::SubscriptionProvider> spawnTemplateInstance();
    /// Switches its colliders off, so that the pop-up never catches the pointer.
    virtual void configureTargetInstance(data::SubscriptionProvider& instance);
    virtual data::DataCompositionPtr getDataCompositionForTargetInstance() const { return targetData; }
    virtual engine::Bounds getTargetTemplateBounds() const;

private:
    data::DataCompositionPtr targetData;
    engine::Ref<data::SubscriptionProvider> targetInstance;
};

class GrytCamSpaceContentSimple : public GrytContentSimpleBase, public IGrytCamSpaceContent {
public:
    static void Describe(engine::Type<GrytCamSpaceContentSimple>& type);

    engine::Ref<engine::Camera> ContentCamera() override { return contentCamera; }
    void SetRootScreenPosition(engine::Vector2 rootScreenPosition) override;
    /// Throws `InvalidOperationException` while it is inactive.
    core::ScreenRect GetScreenAreaOccupiedAtRootPosition(engine::Vector2 rootScreenPosition) override;

    engine::Ref<engine::Camera> contentCamera;
    float cameraDepth = 0;
};

/// Its rectangle is anchored to the centre of the canvas.
class GrytCanvasContentSimple : public GrytContentSimpleBase, public IGrytCanvasContent {
public:
    static void Describe(engine::Type<GrytCanvasContentSimple>& type);

    engine::Ref<engine::Canvas> ContentCanvas() override { return contentCanvas; }
    void SetRootScreenPosition(engine::Vector2 rootScreenPosition) override;
    core::ScreenRect GetScreenAreaOccupiedAtRootPosition(engine::Vector2 rootScreenPosition) override;

    engine::Ref<engine::Canvas> contentCanvas;
};

}  // namespace kvr::ui
