/*
 * Keeps small parts of the match screen in step with piles, names, toggles, the screen size and
 * server messages. Renderers bound to data redraw in their dirty update, from the model as it is
 * then. Objects switched by key first register with a controller when they are created, and a
 * later message finds them there. The remaining components act once at the start, on an event, or
 * by checking their state in each frame.
 */
#include "playmat/hud/hud_renderers.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "data/attributes/core_attributes.h"
#include "engine/base/exceptions.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/device/screen.h"
#include "engine/drawing/drawable.h"
#include "engine/picking/collider.h"
#include "engine/random/random.h"
#include "match/model/match_model.h"
#include "online/lobby/chat_view.h"

namespace kvr::playmat {

using namespace engine;

namespace {

bool isEmpty(const data::EntityComponent& pile) {
    return pile.Children().Count() == 0;
}

/// Switches the target, or else the holder's own graphics and every child of it. The holder itself stays active: an
/// inactive renderer would no longer follow its data, and so would never show again.
void show(SceneObject& holder, const Ref<SceneObject>& target, bool visible) {
    // With a target set, the holder's own graphics and children are left as they are.
    if (target) {
        target->SetActive(visible);
        return;
    }
    for (const Ref<Drawable>& drawn : holder.GetComponents<Drawable>()) drawn->SetEnabled(visible);
    for (const Ref<Graphic>& graphic : holder.GetComponents<Graphic>()) graphic->SetEnabled(visible);
    for (const Ref<Transform>& child : holder.transform().Children()) child->sceneObject().SetActive(visible);
}

}  // namespace

void AnimatorPileEmptyRenderer::Describe(Type<AnimatorPileEmptyRenderer>& type) {
    type.Base<Component>().Field("animator", &AnimatorPileEmptyRenderer::animator);
}

void AnimatorPileEmptyRenderer::start() {
    // An animator set in the fields wins; otherwise the one on this object is used, and with
    // neither the updates do nothing.
    if (!animator) animator = GetComponent<Animator>();
}

void AnimatorPileEmptyRenderer::dirtyUpdate() {
    if (animator) animator->SetBool("Empty", isEmpty(*Model()));
}

void PileCountRenderer::Describe(Type<PileCountRenderer>& type) {
    type.Base<Component>()
        .Field("minToShow", &PileCountRenderer::minToShow)
        .Field("colors", &PileCountRenderer::colors)
        .Field("label", &PileCountRenderer::label);
}

void PileCountRenderer::OnCreate() {
    if (!label) label = GetComponent<RichLabel>();
    if (label) label->SetText("");
}

void PileCountRenderer::dirtyUpdate() {
    const int count = static_cast<int>(Model()->Children().Count());
    // The previous count starts at -1, which no pile can have, so the first update draws even an
    // empty pile.
    if (count == previousCount) return;
    if (label) {
        // With the default minimum of 2, one card gives an empty label and two cards give "2".
        label->SetText(count < minToShow ? "" : std::to_string(count));
        // With three colours, a count of 0 takes index 0 and a count of 5 takes min(5, 2) = 2, the
        // last. The check for an empty list must stay: size() - 1 is unsigned and would wrap round
        // to a huge index.
        if (!colors.empty()) label->color = colors[std::min<std::size_t>(count, colors.size() - 1)];
    }
    // Stored before the second look, so that an unchanged count returns early there instead of
    // drawing again.
    previousCount = count;
    // The pile may have changed while it was drawn; one more look draws that change too.
    if (rechecking) return;
    // Limits the second look to one level: if update() leads back into this method, the inner call
    // may draw a new count but starts no further look.
    rechecking = true;
    update();
    rechecking = false;
}

void PileEmptyRenderer::Describe(Type<PileEmptyRenderer>& type) {
    type.Base<Component>().Field("target", &PileEmptyRenderer::target);
}

void PileEmptyRenderer::dirtyUpdate() {
    show(sceneObject(), target, isEmpty(*Model()));
}

void NameRenderer::Describe(Type<NameRenderer>& type) {
    type.Base<boardview::Observer>().Field("text", &NameRenderer::text);
}

void NameRenderer::DirtyUpdate() {
    // Runs before the name is built, because ConstructDisplayName uses the parent data without a
    // check of its own.
    if (!parentData() || !text) return;
    text->SetText(ConstructDisplayName());
}

std::string NameRenderer::ConstructDisplayName() {
    const auto name = parentData()->GetAttribute(data::CoreAttributes::Name)->Value();
    // The member keeps the name as the entity gives it, or empty when the attribute has no value;
    // only the returned string has been processed for display.
    displayName = name ? name->DisplayText() : "";
    return online::UserGeneratedStringProcessor::ProcessString(displayName);
}

void SetObjectActiveController::Describe(Type<SetObjectActiveController>& type) {
    type.Base<Component>();
}

void SetObjectActiveController::Register(const std::string& key, const Ref<SceneObject>& target) {
    // Checked before the assignment below, which would otherwise silently replace the object
    // registered first.
    if (table.TryGet(key)) throw ArgumentException("An item with the same key has already been added. Key: " + key);
    table[key] = target;
}

void SetObjectActiveController::EnableObject(const std::string& key, bool active) {
    if (!table.TryGet(key)) core::Debug::LogError("Set Active Object Controller Missing Key: " + key);
    // Logging does not end the call: for an unknown key, at() throws here. A key registered with
    // an empty object passes without effect.
    if (const Ref<SceneObject>& target = table.at(key)) target->SetActive(active);
}

void SetObjectActiveRenderer::Describe(Type<SetObjectActiveRenderer>& type) {
    type.Base<Component>().Field("key", &SetObjectActiveRenderer::key);
}

void SetObjectActiveRenderer::OnCreate() {
    if (const auto controller = core::Finder::TryFind<SetObjectActiveController>()) {
        // The key must be set before creation, and a duplicate lets the controller's exception out
        // of this method.
        controller->Register(key, sceneObject());
    }
}

Routine SetObjectActiveCommand::execute() {
    const Ref<SetObjectActiveController> controller = core::Finder::FindOrThrow<SetObjectActiveController>();
    // The server's word on one object is no reason to stop the match's sequence: the controller has said what failed.
    try {
        controller->EnableObject(message->id, message->active);
    } catch (const KeyNotFoundException& error) {
        core::Debug::LogError(std::string("[SetObjectActiveCommand] ") + error.what());
    }
    co_return;
}

void SetActiveInRanked::Describe(Type<SetActiveInRanked>& type) {
    type.Base<Component>().Field("activeInRanked", &SetActiveInRanked::activeInRanked);
}

void SetActiveInRanked::OnStart() {
    const bool ranked = core::Finder::FindOrThrow<match::MatchModel>()->MatchType == net::MatchType::PBM;
    // Compares two flags: with activeInRanked false, a PBM match gives true == false and hides the
    // object, while another type gives false == false and shows it. This is decided once, so a
    // later change of match type is not followed.
    sceneObject().SetActive(ranked == activeInRanked);
}

void DisplayInEndOfGame::Describe(Type<DisplayInEndOfGame>& type) {
    type.Base<Component>().Field("inverse", &DisplayInEndOfGame::inverse).Field("target", &DisplayInEndOfGame::target);
}

void DisplayInEndOfGame::dirtyUpdate() {
    // The inequality flips the flag when inverse is set: an ended match with inverse gives true !=
    // true, so the target is hidden.
    show(sceneObject(), target, Model()->IsEndOfGame() != inverse);
}

void ToggleColor::Describe(Type<ToggleColor>& type) {
    type.Base<Component>()
        .Field("ActiveColor", &ToggleColor::ActiveColor)
        .Field("InactiveColor", &ToggleColor::InactiveColor);
}

void ToggleColor::OnEnable() {
    toggle = GetComponent<Toggle>();
    if (!toggle) return;
    // Added on each enabling and removed on each disabling, so the two must stay paired or the
    // listener would be registered more than once.
    toggle->onValueChanged.Add(this, &ToggleColor::colour);
    // Colours the toggle at once, since its state may have changed while this component was not
    // listening.
    colour(toggle->IsOn());
}

void ToggleColor::OnDisable() {
    if (toggle) toggle->onValueChanged.Remove(this, &ToggleColor::colour);
}

void ToggleColor::colour(bool isOn) {
    if (toggle && toggle->targetGraphic) toggle->targetGraphic->color = isOn ? ActiveColor : InactiveColor;
}

void ToggleIsOnAnimatorParameter::Describe(Type<ToggleIsOnAnimatorParameter>& type) {
    type.Base<Component>();
}

void ToggleIsOnAnimatorParameter::OnStart() {
    animator = GetComponent<Animator>();
    toggle = GetComponent<Toggle>();
}

void ToggleIsOnAnimatorParameter::OnFrame() {
    if (animator && toggle) animator->SetBool("IsOn", toggle->IsOn());
}

void ChildColliderDisabler::Describe(Type<ChildColliderDisabler>& type) {
    type.Base<Component>().Field("enableColliders", &ChildColliderDisabler::enableColliders);
}

void ChildColliderDisabler::OnFrame() {
    // Work is done only on a change. As the last state starts as true, colliders that begin
    // switched off stay so until the field changes, and colliders added later wait for the next
    // change.
    if (enableColliders == lastEnabled) return;
    // Inactive objects are included because the change is applied only once; left out, they would
    // come back with the old state.
    for (const Ref<BoxCollider>& collider : sceneObject().GetComponentsInChildren<BoxCollider>(Inactive::Include)) {
        collider->SetEnabled(enableColliders);
    }
    lastEnabled = enableColliders;
}

void AspectRatioAnimator::Describe(Type<AspectRatioAnimator>& type) {
    type.Base<Component>().Field("animator", &AspectRatioAnimator::animator);
}

Routine AspectRatioAnimator::PreScreenResize() {
    co_return;
}

void AspectRatioAnimator::PostScreenResize() {
    if (animator && Screen::Height() > 0) {
        // Both sides are cast before dividing to keep the fraction: 1920 by 1080 gives about 1.78,
        // where whole numbers would give 1.
        animator->SetFloat("AspectRatio", static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()));
    }
}

void RandomAnimatorSpeed::Describe(Type<RandomAnimatorSpeed>& type) {
    type.Base<Component>().Field("min", &RandomAnimatorSpeed::min).Field("max", &RandomAnimatorSpeed::max);
}

void RandomAnimatorSpeed::OnStart() {
    // With the default range of 1 to 1 the speed is simply 1.
    if (const auto animator = GetComponent<Animator>()) animator->speed = Random::Range(min, max);
}

void SetAnimatorBool::Describe(Type<SetAnimatorBool>& type) {
    type.Base<Component>().Field("parameter", &SetAnimatorBool::parameter);
}

void SetAnimatorBool::OnStart() {
    if (const auto animator = GetComponent<Animator>()) animator->SetBool(parameter, true);
}

void MatchUIIcon::Describe(Type<MatchUIIcon>& type) {
    type.Base<Component>();
}

}  // namespace kvr::playmat
