/*
 * Connects the activator to the panel once per frame. The text is renewed only when the
 * activator's version has moved, but the panel is placed in every frame with an active source, so
 * it follows a source or camera that moves.
 */
#include "ui/tooltips/tooltip_view.h"

#include "core/text/to_text.h"
#include "engine/canvas/canvas.h"
#include "ui/tooltips/older/tooltip_positioner.h"

namespace kvr::ui {

using namespace engine;

void TooltipView::Describe(Type<TooltipView>& type) {
    type.Base<Component>()
        .Field("borders", &TooltipView::borders)
        .Field("panel", &TooltipView::panel)
        .Field("label", &TooltipView::label)
        .Field("cursorDelay", &TooltipView::cursorDelay)
        .Field("touchDelay", &TooltipView::touchDelay)
        .Field("paddingInches", &TooltipView::paddingInches);
}

void TooltipView::OnCreate() {
    // The delays are copied and the processors collected here, so later changes to either do not
    // reach the activator.
    activator.emplace(cursorDelay, touchDelay, sceneObject().GetComponents<ITooltipPressProcessor>());
}

void TooltipView::OnLateFrame() {
    const std::uint64_t version = activator->Version();
    const Ref<ITooltipSource> source = activator->ActiveTooltip();
    // Comes before the placing, which needs the size of the new text.
    if (std::exchange(shownVersion, version) != version) show(source);
    if (source) placeBeside(*source);
}

void TooltipView::show(const Ref<ITooltipSource>& source) {
    label->text = source ? core::ToText(source->Data()) : "";
    // No source and an empty text both hide the panel.
    panel->sceneObject().SetActive(!label->text.empty());
    // The panel is placed by its size, which follows the text.
    Canvas::LayOutNow(panel->rectTransform());
}

void TooltipView::placeBeside(const ITooltipSource& source) {
    // The panel's parent is passed because the positioner takes the panel's bounds to be in that
    // space.
    older::DefaultTooltipPositioner positioner(borders, panel->transform().Parent());
    positioner.PaddingInches = paddingInches;
    panel->transform().SetPosition(positioner.GetPosition(source, *panel));
}

}  // namespace kvr::ui
