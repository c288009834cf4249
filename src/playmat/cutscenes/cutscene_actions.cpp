/*
 * Implements the steps that a cut-scene can hold. When its turn comes, a step's `Play` looks up
 * the managers it needs and returns a command, often a coroutine wrapped by `AsCommand`, or null
 * when there is nothing to wait for. Steps talk to each other through signals on the manager's one
 * signal view, which some raise and others await. Highlights and hints with an end signal leave a
 * detached routine behind that undoes them after the step itself has completed.
 */
#include "playmat/cutscenes/cutscene_actions.h"

#include "boardview/moves/move_commands.h"
#include "boardview/views/view_manager.h"
#include "commands/runners/command_util.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "match/entities/entities_provider.h"
#include "playmat/hints/hints.h"
#include "playmat/hud/highlight_renderer.h"

namespace kvr::playmat {

using namespace engine;
using commands::AsCommand;
using commands::CommandPtr;

namespace {

Ref<EnvironmentCameraManager> environmentCamera() {
    return core::Finder::FindOrThrow<EnvironmentCameraManager>();
}

Ref<boardview::ZindleView> signalView() {
    const Ref<CutSceneManager> manager = core::Finder::FindOrThrow<CutSceneManager>();
    // Thrown while `Play` is still building its command, so a step that needs the view fails there
    // instead of waiting on nothing.
    if (!manager->vv) throw InvalidOperationException("The cut-scene manager has no signal view");
    return manager->vv;
}

Routine allowDrag(Ref<EnvironmentCameraManager> camera, bool enabled) {
    // The flag changes before the camera moves, so dragging is already enabled during the
    // transition back. Disabling ends here and leaves the camera where it is.
    camera->dragEnabled = enabled;
    if (!enabled) co_return;
    if (std::optional<Routine> back = camera->TransitionBackToEnvironment()) co_yield std::move(*back);
}

Routine saveCamera(Ref<EnvironmentCameraManager> camera) {
    camera->SavePosition(EnvironmentCameraManager::defaultSavePosition);
    // Nothing is awaited; the `co_return` is what makes this function a coroutine, so that it
    // yields a `Routine` for `AsCommand`.
    co_return;
}

Routine emit(Ref<boardview::ZindleView> view, std::string signal) {
    view->AnimationSignal(std::move(signal));
    co_return;
}

Ref<HighlightRenderer> highlights() {
    return core::Finder::FindOrThrow<HighlightRenderer>();
}

Routine setHighlight(Ref<HighlightRenderer> renderer, std::string key, bool visible, bool respond) {
    renderer->SetVisible(key, visible);
    // The responder changes one frame after the visibility, so showing or hiding a highlight takes
    // at least a frame.
    co_yield NextFrame;
    renderer->AddInteractionResponder(key, respond);
}

Routine takeBackAfter(Ref<boardview::ZindleView> signals, std::string signal, Ref<HighlightRenderer> renderer,
                      std::string key) {
    co_yield signals->WaitForSignal(std::move(signal));
    co_yield setHighlight(renderer, std::move(key), false, false);
}

Routine showHighlight(Ref<HighlightRenderer> renderer, std::string key, bool visible, bool respond,
                      std::string endSignal) {
    // The key is copied here, not moved, because taking the highlight back needs it again. The
    // wait for the end signal starts only after this line, so the signal counts from the moment
    // the highlight is fully set.
    co_yield setHighlight(renderer, key, visible, respond);
    if (endSignal.empty() || !visible) co_return;
    // Only the taking back needs the signal view: a scene without one has the highlight shown and the step failed.
    commands::CommandUtil::Execute(takeBackAfter(signalView(), std::move(endSignal), renderer, std::move(key)));
}

Routine requireTaps(std::vector<CutSceneUnitData> interactions, Ref<boardview::ZindleView> signals) {
    core::Finder::FindOrThrow<HintManager>();
    const std::shared_ptr<match::Entities> entities = match::EntitiesProvider::Find()->Entities();
    const Ref<boardview::ViewManager> views = core::Finder::FindOrThrow<boardview::ViewManager>();
    if (!entities) throw InvalidOperationException("There is no entity mirror for the cut-scene's piles");
    // Every view is found before any tap is armed, so that a failing entry leaves no piece tappable.
    std::vector<Ref<boardview::EntityView>> tapped;
    for (const CutSceneUnitData& entry : interactions) {
        const data::EntityPtr pile = match::FindPlaymatPile(*entities, entry.unitPath);
        // A tap the player cannot make would hold the cut-scene for ever.
        if (!pile) throw KeyNotFoundException("No pile at " + entry.unitPath + " for the cut-scene to wait on");
        tapped.push_back(views->ViewFor(pile->EntityID));
    }
    // The vectors run in parallel: `tapped[i]` is the view for `interactions[i]`. Two entries for
    // one pile add two components to its view's object, each with its own key.
    std::vector<Ref<ShowCutSceneOnClick>> added;
    std::vector<std::string> awaited;
    for (std::size_t i = 0; i < interactions.size(); ++i) {
        const Ref<ShowCutSceneOnClick> onClick = tapped[i]->sceneObject().AddComponent<ShowCutSceneOnClick>();
        // Setting the key after the component is added is early enough, because it is read only on
        // a click.
        onClick->cutSceneKey = interactions[i].cutSceneKey;
        added.push_back(onClick);
        awaited.push_back(interactions[i].waitForSignal);
    }
    // The signals end the wait, not the taps, so something, such as the cut-scene that a tap
    // plays, must raise them. With entries awaiting "a" and "b", the first pile stays tappable
    // after "a" until "b" has come too.
    co_yield std::make_shared<boardview::WaitForSignals>(signals, std::move(awaited));
    for (const Ref<ShowCutSceneOnClick>& onClick : added) {
        // Only the components added above are removed; one that has already gone with its view is
        // passed over.
        if (onClick) Destroy(onClick);
    }
}

}  // namespace

void CutSceneCameraAction::Describe(Type<CutSceneCameraAction>& type) {
    type.Base<CutSceneAction>().Field("cameraID", &CutSceneCameraAction::cameraID);
}

CommandPtr CutSceneCameraAction::Play() {
    return AsCommand(environmentCamera()->TransitionTo(cameraID));
}

void CutSceneCameraDrag::Describe(Type<CutSceneCameraDrag>& type) {
    type.Base<CutSceneAction>().Field("dragEnabled", &CutSceneCameraDrag::dragEnabled);
}

CommandPtr CutSceneCameraDrag::Play() {
    return AsCommand(allowDrag(environmentCamera(), dragEnabled));
}

std::string CutSceneCameraDrag::ToString() const {
    return std::string("Set Camera Drag:") + (dragEnabled ? "True" : "False");
}

CommandPtr CutSceneSaveCameraAction::Play() {
    return AsCommand(saveCamera(environmentCamera()));
}

CommandPtr CutSceneLoadCameraAction::Play() {
    return AsCommand(environmentCamera()->LoadPosition(std::nullopt));
}

void CutSceneEmitSignal::Describe(Type<CutSceneEmitSignal>& type) {
    type.Base<CutSceneAction>().Field("signal", &CutSceneEmitSignal::signal);
}

CommandPtr CutSceneEmitSignal::Play() {
    return AsCommand(emit(signalView(), signal));
}

void CutSceneWaitForSignal::Describe(Type<CutSceneWaitForSignal>& type) {
    type.Base<CutSceneAction>().Field("signalName", &CutSceneWaitForSignal::signalName);
}

CommandPtr CutSceneWaitForSignal::Play() {
    return AsCommand(signalView()->WaitForSignal(signalName));
}

void CutScenePlayCutscene::Describe(Type<CutScenePlayCutscene>& type) {
    type.Base<CutSceneAction>().Field("cutSceneKey", &CutScenePlayCutscene::cutSceneKey);
}

// Overrides the overload with the context, so that the inner cut-scene runs on the outer one's. If
// an inner step clears `ShouldContinue`, the inner play stops, and the outer one stops after this
// step when it waits for it.
CommandPtr CutScenePlayCutscene::Play(CutsceneContextPtr context) {
    return std::make_shared<ShowCutSceneCommand>(cutSceneKey, std::move(context));
}

void CutScenePlayAnimation::Describe(Type<CutScenePlayAnimation>& type) {
    type.Base<CutSceneAction>()
        .Field("viewKey", &CutScenePlayAnimation::viewKey)
        .Field("param", &CutScenePlayAnimation::param)
        .Field("blockOnAnimation", &CutScenePlayAnimation::blockOnAnimation);
}

CommandPtr CutScenePlayAnimation::Play() {
    const Ref<boardview::ZindleView> view = highlights()->GetView(viewKey);
    if (!view) return nullptr;
    // A view without an animator skips the parameter but, with `blockOnAnimation`, still waits for
    // the signal.
    if (view->Animator()) param.Set(*view->Animator());
    return blockOnAnimation ? AsCommand(view->WaitForSignal(boardview::ZindleView::Unblock)) : nullptr;
}

void CutScenePlayFX::Describe(Type<CutScenePlayFX>& type) {
    type.Base<CutSceneAction>()
        .Field("viewKey", &CutScenePlayFX::viewKey)
        .Field("blockOnAnimation", &CutScenePlayFX::blockOnAnimation);
}

CommandPtr CutScenePlayFX::Play() {
    const Ref<boardview::FXHelper> helper = highlights()->HelperFor(viewKey);
    if (!helper) {
        core::Debug::LogWarning("[CutScenePlayFX] no effect helper holds the key: " + viewKey);
        return nullptr;
    }
    const Ref<boardview::FXUnit> unit = helper->SpawnInternal(viewKey);
    // The wait is on the spawned unit itself, not on the shared signal view. If nothing was
    // spawned, the null result lets the step go on at once.
    return unit && blockOnAnimation ? AsCommand(unit->WaitForSignal(boardview::ZindleView::Unblock)) : nullptr;
}

void CutSceneSetHighlight::Describe(Type<CutSceneSetHighlight>& type) {
    type.Base<CutSceneAction>()
        .Field("fxName", &CutSceneSetHighlight::fxName)
        .Field("isVisible", &CutSceneSetHighlight::isVisible)
        .Field("respondToInteraction", &CutSceneSetHighlight::respondToInteraction)
        .Field("EndSignal", &CutSceneSetHighlight::EndSignal);
}

CommandPtr CutSceneSetHighlight::Play() {
    return AsCommand(showHighlight(highlights(), fxName, isVisible, respondToInteraction, EndSignal));
}

std::string CutSceneSetHighlight::ToString() const {
    return "Set Highlight: " + fxName + " : " + (isVisible ? "True" : "False");
}

void CutSceneSetHints::Describe(Type<CutSceneSetHints>& type) {
    type.Base<CutSceneAction>()
        .Field("hintFlavor", &CutSceneSetHints::hintFlavor)
        .Field("hintStrength", &CutSceneSetHints::hintStrength)
        .Field("hintValue", &CutSceneSetHints::hintValue)
        .Field("stagger", &CutSceneSetHints::stagger)
        .Field("EndSignal", &CutSceneSetHints::EndSignal);
}

CommandPtr CutSceneSetHints::Play() {
    // Wrapped so that two parties can share it: the cut-scene runs it as the step's work, and
    // `clearOnSignal` can interrupt it.
    const auto setting = std::make_shared<commands::InterruptableCommand>(setUnitHints(hintValue));
    // Started before the setting is handed back to be run, so that a signal can cut the setting
    // short. When the step clears hints there is nothing to undo, and the end signal is ignored.
    if (!EndSignal.empty() && hintValue) commands::CommandUtil::Execute(clearOnSignal(this, signalView(), setting));
    return setting;
}

Routine CutSceneSetHints::clearOnSignal(Ref<CutSceneSetHints> self, Ref<boardview::ZindleView> signals,
                                        std::shared_ptr<commands::InterruptableCommand> setting) {
    co_yield signals->WaitForSignal(self->EndSignal);
    // Must come before the clearing; otherwise a setting still under way could hint further pieces
    // after they had been cleared.
    setting->Interrupt();
    if (self->stagger > 0) co_yield WaitForSeconds{self->stagger};
    co_yield NextFrame;
    // Clearing uses the same staggered routine as setting. With a stagger of 0.3 seconds, the
    // first pile is cleared about 0.3 seconds and two frames after the signal, and the others
    // follow one by one.
    co_yield self->setUnitHints(false);
}

void CutSceneSetHints::setHint(const data::EntityPtr& entity, bool value) {
    core::Finder::FindOrThrow<HintManager>()->SetHint(entity->EntityID, hintFlavor, hintStrength, value);
}

void CutSceneSetHintsOnUnits::Describe(Type<CutSceneSetHintsOnUnits>& type) {
    type.Base<CutSceneSetHints>().Field("unitPaths", &CutSceneSetHintsOnUnits::unitPaths);
}

Routine CutSceneSetHintsOnUnits::setUnitHints(bool value) {
    // Fails at the start when there is no hint manager, even if no path names a pile and `setHint`
    // is never reached.
    core::Finder::FindOrThrow<HintManager>();
    const std::shared_ptr<match::Entities> entities = match::EntitiesProvider::Find()->Entities();
    if (!entities) throw InvalidOperationException("There is no entity mirror for the hinted piles");
    // The list and the stagger are read through `this` across the yields, so the step must stay
    // alive and its list unchanged until the routine ends. Each path is looked up when its turn
    // comes, not all beforehand.
    for (const std::string& path : unitPaths) {
        const data::EntityPtr pile = match::FindPlaymatPile(*entities, path);
        // A path without a pile costs neither the frame nor the pause.
        if (!pile) continue;
        co_yield NextFrame;
        setHint(pile, value);
        // The pause follows the last pile too: three piles at 0.3 seconds take about 0.9 seconds
        // and three frames.
        if (stagger > 0) co_yield WaitForSeconds{stagger};
    }
}

std::string CutSceneSetHintsOnUnits::ToString() const {
    // Paths "a" and "b" with the flavor "glow" and a true value give "Set Hint on units: a, b :
    // glow : True".
    return "Set Hint on units: " + core::Strings::Join(unitPaths, ", ") + " : " + hintFlavor + " : " +
           (hintValue ? "True" : "False");
}

void CutSceneUnitData::Describe(Type<CutSceneUnitData>& type) {
    type.Field("unitPath", &CutSceneUnitData::unitPath)
        .Field("waitForSignal", &CutSceneUnitData::waitForSignal)
        .Field("cutSceneKey", &CutSceneUnitData::cutSceneKey);
}

void CutSceneRequireInteractionWithUnits::Describe(Type<CutSceneRequireInteractionWithUnits>& type) {
    type.Base<CutSceneAction>().Field("interactions", &CutSceneRequireInteractionWithUnits::interactions);
}

CommandPtr CutSceneRequireInteractionWithUnits::Play() {
    // The routine takes the list by value, so later changes to the step do not reach a wait in
    // progress.
    return AsCommand(requireTaps(interactions, signalView()));
}

std::string CutSceneRequireInteractionWithUnits::ToString() const {
    std::vector<std::string> entries;
    for (const CutSceneUnitData& entry : interactions) entries.push_back(entry.unitPath + ":" + entry.cutSceneKey);
    return "Require Interaction With Units: " + core::Strings::Join(entries, ", ");
}

void EmitSignalWhenVisible::Describe(Type<EmitSignalWhenVisible>& type) {
    type.Base<Component>().Field("signal", &EmitSignalWhenVisible::signal);
}

void EmitSignalWhenVisible::OnStart() {
    // Both references are filled before the handler is added, since `cameraUpdated` uses them
    // unchecked.
    core::Finder::FindOrThrow(cameraUpdates);
    core::Finder::FindOrThrow(cutScenes);
    cameraUpdates->onCameraUpdate.Add(this, &EmitSignalWhenVisible::cameraUpdated);
}

void EmitSignalWhenVisible::cameraUpdated() {
    // A missing camera or signal view skips this update instead of throwing, and the next update
    // tries again.
    if (!cameraUpdates->cam || !cutScenes->vv) return;
    if (StrictlyInView(cameraUpdates->cam->WorldToViewportPoint(transform().Position())))
        cutScenes->vv->AnimationSignal(signal);
}

bool StrictlyInView(Vector3 seen) {
    // The test of z is needed because a point behind the camera can still have x and y between 0
    // and 1. So (0.5, 0.5, 2) is in view, while (0.5, 0.5, -2) and (1, 0.5, 2) are not.
    return seen.z > 0 && seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1;
}

}  // namespace kvr::playmat
