#pragma once

#include <string>

#include "companion/tooltips/base_gryt.h"

namespace kvr::companion {

/// Supplies the text of the tooltip on its object, in place of that tooltip's key.
class IPlonTooltipSource {
public:
    virtual ~IPlonTooltipSource() = default;

    /// Empty for no tooltip.
    virtual std::string GetLocalizedTooltip() = 0;
};

/// The canvases that pop-ups are shown on. It is found through the service locator.
class OverlayUI final : public engine::Component {
public:
    static void Describe(engine::Type<OverlayUI>& type);

    void OnEnable() override;

    engine::Ref<engine::RectTransform> grytCanvas;
    engine::Ref<engine::RectTransform> tooltipCanvas;
};

/// Shows a copy of a template, with a localized text, at its control or else at the pointer.
class PlonTooltip : public BaseGryt {
public:
    static void Describe(engine::Type<PlonTooltip>& type);

    void OnCreate() override { tooltipSource = GetComponent<IPlonTooltipSource>(); }

    /// A rectangle with a `RichTextLocalizer` at or below it.
    engine::Ref<engine::SceneObject> tooltipTemplate;
    /// Empty for no tooltip.
    std::string localizationKey = "Unset Loc Key";
    /// When it is not set, the tooltip canvas of the scene's `OverlayUI`.
    engine::Ref<engine::RectTransform> overlayCanvasRectT;

protected:
    void initGryt(const std::optional<engine::PointerEventData>& event) override;
    void endGryt() override { engine::Destroy(tooltipInstance); }

private:
    /// In fractions of the screen.
    engine::Vector2 anchorPoint() const;
    void place(engine::RectTransform& tooltip) const;
    void showText(const std::string& textOrKey) const;

    engine::Ref<engine::SceneObject> tooltipInstance;
    engine::Ref<IPlonTooltipSource> tooltipSource;
};

}  // namespace kvr::companion
