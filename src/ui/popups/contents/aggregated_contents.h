#pragma once

#include <optional>
#include <vector>

#include "ui/popups/gryt.h"

namespace kvr::ui {

/// Passes every call on to the other contents on its object and below, inactive ones included. It collects them on
/// first use, and does not see those added later.
class BaseGrytContentAggregated : public engine::Component, public virtual IGrytContent {
public:
    void Activate(data::DataCompositionPtr data) final;
    void Deactivate() final;
    void SetRootScreenPosition(engine::Vector2 rootScreenPosition) final;
    /// Around its own area and those of the active sub contents. With none, it logs an error and answers all zero.
    core::ScreenRect GetScreenAreaOccupiedAtRootPosition(engine::Vector2 rootScreenPosition) final;

protected:
    // The aggregate's own part, which comes before that of the sub contents.
    virtual void activate(const data::DataCompositionPtr& data) = 0;
    virtual void deactivate() = 0;
    virtual void setRootScreenPosition(engine::Vector2 point) = 0;
    virtual std::optional<core::ScreenRect> getScreenAreaOccupiedAtRootPosition(engine::Vector2 point) = 0;

    virtual bool shouldScreenAreaIncludeSubContent(const IGrytContent& /*subContent*/) const { return true; }
    const std::vector<engine::Ref<IGrytContent>>& getAllSubGrytContents();

private:
    std::optional<std::vector<engine::Ref<IGrytContent>>> cachedSubGrytContents;
};

/// An aggregate that has no area, and no place, of its own.
class GrytContentAggregatedPure : public BaseGrytContentAggregated {
public:
    data::DataCompositionPtr TargetData() const override { return targetData; }
    bool Active() const override { return targetData != nullptr; }

protected:
    void activate(const data::DataCompositionPtr& data) override;
    void deactivate() override;
    void setRootScreenPosition(engine::Vector2) override {}
    std::optional<core::ScreenRect> getScreenAreaOccupiedAtRootPosition(engine::Vector2) override { return {}; }

private:
    data::DataCompositionPtr targetData;
};

/// An aggregate whose own rectangle goes to the root point too.
class GrytCanvasContentAggregated : public GrytContentAggregatedPure, public IGrytCanvasContent {
public:
    static void Describe(engine::Type<GrytCanvasContentAggregated>& type);

    /// The nearest one above it, unless one is given.
    engine::Ref<engine::Canvas> ContentCanvas() override;

protected:
    void setRootScreenPosition(engine::Vector2 point) override;

private:
    engine::Ref<engine::Canvas> contentCanvas;
};

/// An aggregate whose own object goes to the root point too.
class GrytCamSpaceContentAggregated : public GrytContentAggregatedPure, public IGrytCamSpaceContent {
public:
    static void Describe(engine::Type<GrytCamSpaceContentAggregated>& type);

    /// Without one, it warns and takes the main camera.
    engine::Ref<engine::Camera> ContentCamera() override;

    float cameraDepth = 0;

protected:
    void setRootScreenPosition(engine::Vector2 point) override;

private:
    engine::Ref<engine::Camera> contentCamera;
};

}  // namespace kvr::ui
