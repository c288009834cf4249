/*
 * Keeps a unit glued to an animated object while that object's animation plays. Each step starts
 * from the destination's placement, lets the render root and its modules rewrite it in place, and
 * writes the result into the shared position request before handing that to the unit view.
 * InitWithContext has to come before Play, since it supplies the root, the request and the scratch
 * configuration that a step works on. Event_Complete lets go of the request, after which steps do
 * nothing until the next InitWithContext.
 */
#include "boardview/rendering/zindle_render_animator.h"

#include <algorithm>

#include "boardview/rendering/module_order.h"
#include "boardview/views/unit_view.h"

namespace kvr::boardview {

using engine::Inactive;

void ZindleStaticPath::Describe(engine::Type<ZindleStaticPath>& type) {
    type.Base<Component>().Field("animationEndPoint", &ZindleStaticPath::animationEndPoint);
}

void ZindleRootModule::Describe(engine::Type<ZindleRootModule>& type) {
    type.Base<Component>().Field("executionOrder", &ZindleRootModule::executionOrder);
}

void ZindleRenderRoot::Describe(engine::Type<ZindleRenderRoot>& type) {
    type.Base<Component>().Field("staticPath", &ZindleRenderRoot::staticPath);
}

void ZindleRenderRoot::OnCreate() {
    modules = ModulesInOrder<ZindleRootModule>(sceneObject());
    started = true;
}

void ZindleRenderRoot::SetInitialConfig(const ui::VisibilityConfiguration& value) {
    // A clone is kept because InitWithContext passes a local that is gone when it returns.
    initialConfig = std::static_pointer_cast<ui::VisibilityConfiguration>(value.Clone());
    if (!started) initialConfig->Transform.ApplyToTransform(transform());
}

void ZindleRenderRoot::UpdateConfig(UnitView* unit, ui::VisibilityConfiguration& configuration) {
    // The root moves first, so that the modules, which receive it by reference, read this frame's
    // pose.
    if (staticPath) transform().TakeWorldPose(staticPath->transform().WorldPose());
    // A module may take another away, so the walk is over a copy.
    for (const engine::Ref<ZindleRootModule>& module : std::vector(modules)) {
        // The copied list can still name a module that an earlier one removed during this same
        // walk.
        if (module) module->UpdateConfig(*this, unit, configuration);
    }
}

void ZindleRenderAnimator::Describe(engine::Type<ZindleRenderAnimator>& type) {
    type.Base<PathAnimator>()
        .Field("parentToDestination", &ZindleRenderAnimator::parentToDestination)
        .Operation("Event_Unblock", &ZindleRenderAnimator::Event_Unblock)
        .Operation("Event_Complete", &ZindleRenderAnimator::Event_Complete);
}

void ZindleRenderAnimator::InitWithContext(const engine::Ref<boardview::UnitView>& unit,
                                           std::shared_ptr<ui::UnitPosition> request,
                                           const core::LocalTransform& destination) {
    root = sceneObject().GetComponentInChildren<ZindleRenderRoot>(Inactive::Include);
    if (!request) throw engine::ArgumentNullException("unitPosition");
    ui::VisibilityConfiguration start;
    // The request's position is relative to its parent, and step later changes that parent, so the
    // start is fixed in global space here.
    start.Transform = request->Position.ToGlobal(request->Parent);
    start.Show = request->Show;
    // An animator without a render root has nothing to follow: this throws `MissingReference`.
    root->SetInitialConfig(start);
    unitView = unit;
    unitPosition = std::move(request);
    destRelativeTransform = destination;
    // Remembered now because step overwrites the request's Parent, by default with the render
    // root; read later, it would no longer name the destination.
    destTransform = unitPosition ? unitPosition->Parent : nullptr;
    scratchConfig = std::make_shared<ui::VisibilityConfiguration>();
}

void ZindleRenderAnimator::Play() {
    playing = true;
    // When the unit is missing or refuses, the first placement waits for OnLateFrame.
    if (unitView && unitView->AllowPositionReinitialization()) step();
}

void ZindleRenderAnimator::Event_Unblock() {
    invokeUnblock();
}

void ZindleRenderAnimator::Event_Complete() {
    // The completion handler gives the request back to its pool, where another piece may take it at once.
    playing = false;
    unitPosition.reset();
    invokeComplete();
}

void ZindleRenderAnimator::OnLateFrame() {
    if (playing) step();
}

void ZindleRenderAnimator::step() {
    if (!unitPosition || !scratchConfig) return;
    // Both fields are refilled on each step, because the modules left last frame's result in the
    // scratch object. Recomputing the transform also follows a destination that moves.
    scratchConfig->Show = root->InitialConfig().Show;
    scratchConfig->Transform = destRelativeTransform.ToGlobal(destTransform);
    root->UpdateConfig(unitView.Get(), *scratchConfig);

    const engine::Ref<engine::Transform> parent =
        parentToDestination ? destTransform : engine::Ref<engine::Transform>(root->Transform());
    // The placement is global up to here and is stored relative to the new parent: global x 5
    // under an unrotated, unscaled parent at x 3 becomes 2.
    unitPosition->Position = scratchConfig->Transform.ToLocal(parent);
    unitPosition->Show = scratchConfig->Show;
    unitPosition->Parent = parent;
    if (unitView) unitView->UpdatePosition(unitPosition);
}

}  // namespace kvr::boardview
