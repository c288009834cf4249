/*
 * Carries out messages that play or remove effects, and holds components that link effects with
 * highlights. A command first picks an FXHelper, either from the view of the message's entity or
 * from the HighlightRenderer by effect key, then spawns or despawns through it. The two
 * registering components hand their helper or view to that renderer on spawn, and FXPlayHighlight
 * later fetches a view from it to set an animator parameter.
 */
#include "playmat/hud/effect_commands.h"

#include <fmt/core.h>
#include <boost/describe/enum_to_string.hpp>

#include "boardview/effects/fx_unit.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "playmat/hud/highlight_renderer.h"

namespace kvr::playmat {

using namespace engine;

// A message with a location uses that entity's view and never falls back to the highlights.
// Otherwise the effect key selects the helper, and the result is null without a renderer or a key.
Ref<boardview::FXHelper> FXUnitCommand::getFXHelper() const {
    if (message->LocationID) {
        // An entity without a view is a stale message: the view lookup's failure ends the command.
        const auto views = core::Finder::FindOrThrow<boardview::ViewManager>();
        return views->ViewFor(*message->LocationID)->GetComponent<boardview::FXHelper>();
    }
    const auto highlights = core::Finder::TryFind<HighlightRenderer>();
    return highlights && message->FX ? highlights->HelperFor(*message->FX) : nullptr;
}

Routine FXUnitCommand::execute() {
    co_yield NextFrame;
}

Routine PlayFXUnitCommand::execute() {
    // The base holds the message under a more general type; the cast gives null for any other
    // message, which the check below turns into an early end.
    const auto play = std::dynamic_pointer_cast<net::PlayFXUnit>(message);
    const Ref<boardview::FXHelper> helper = getFXHelper();
    if (!play || !helper || !play->FX) co_return;
    const std::string& key = *play->FX;
    Ref<boardview::FXUnit> unit;
    if (play->Text) {
        const auto labelled = helper->SpawnInternal<boardview::FXUnitWithLabel>(key);
        // Spawning may yield nothing, so the label and the persisting are skipped, and unit stays
        // null.
        if (labelled) {
            if (labelled->label) labelled->label->SetText(play->Text->DisplayText());
            if (play->Persist) helper->Persist(key, labelled);
        }
        unit = labelled;
    } else {
        unit = helper->SpawnInternal(key);
    }
    // Holds the command until the unit signals "Unblock". With no unit there is nobody to signal,
    // so the wait is skipped.
    if (unit && play->ShouldBlock) co_yield unit->WaitForSignal("Unblock");
}

Routine DespawnFXUnitCommand::execute() {
    // The key is the one under which PlayFXUnitCommand persisted the unit; without a helper or a
    // key only the frame's wait remains.
    if (const Ref<boardview::FXHelper> helper = getFXHelper(); helper && message->FX) {
        helper->FXDespawnPersisted(*message->FX);
    }
    co_yield NextFrame;
}

void FXFollow::Describe(Type<FXFollow>& type) {
    type.Base<Component>()
        .Field("easing", &FXFollow::easing)
        .Field("duration", &FXFollow::duration)
        .Field("transitionOutOnArrival", &FXFollow::transitionOutOnArrival)
        .Operation("Init", &FXFollow::Init);
}

void FXFollow::Init(const Ref<Transform>& destination) {
    if (!destination) return;
    // Moves this object beside the destination in the hierarchy and keeps its world position, so
    // it doesn't jump before the tween starts.
    transform().SetParent(destination->Parent(), Keep::World);
    // A tween from an earlier Init would otherwise go on writing the position against the new one.
    if (tween) tween->Stop();
    // Both end points are read at this call; aiming at a new position takes another Init.
    tween =
        Tween::Between(this, transform().Position(), destination->Position(), {.duration = duration, .easing = easing},
                       [this](Vector3 at) { transform().SetPosition(at); });
    tween->onComplete.Add(this, &FXFollow::arrived);
}

void FXFollow::arrived() {
    if (!transitionOutOnArrival) return;
    if (const auto unit = GetComponent<boardview::FXUnit>()) unit->TransitionOut();
}

void RegisterFxAsHighlights::Describe(Type<RegisterFxAsHighlights>& type) {
    type.Base<Component>().Field("highlights", &RegisterFxAsHighlights::highlights);
}

// Registration hangs on the spawn event, so an object under no pool item is never registered.
void RegisterFxAsHighlights::OnCreate() {
    if (const auto item = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include)) {
        item->OnSpawn.Add(this, &RegisterFxAsHighlights::onSpawn);
    }
}

void RegisterFxAsHighlights::onSpawn(Ref<ui::PoolableItem> /*item*/) {
    if (!highlights) return;
    if (const auto renderer = core::Finder::TryFind<HighlightRenderer>()) renderer->RegisterHelper(highlights);
}

void RegisterViewAsHighlight::Describe(Type<RegisterViewAsHighlight>& type) {
    type.Base<Component>().Field("viewKey", &RegisterViewAsHighlight::viewKey);
}

void RegisterViewAsHighlight::OnCreate() {
    if (const auto item = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include)) {
        item->OnSpawn.Add(this, &RegisterViewAsHighlight::onSpawn);
    }
}

void RegisterViewAsHighlight::onSpawn(Ref<ui::PoolableItem> /*item*/) {
    const auto view = GetComponent<boardview::ZindleView>();
    if (!view) return;
    // Done before registering, so that the renderer receives a view with its properties
    // initialised.
    view->InitProperties();
    if (const auto renderer = core::Finder::TryFind<HighlightRenderer>()) renderer->RegisterView(viewKey, view);
}

void AnimationParameter::Describe(Type<AnimationParameter>& type) {
    type.Field("name", &AnimationParameter::name)
        .Field("paramType", &AnimationParameter::paramType)
        .Field("floatValue", &AnimationParameter::floatValue)
        .Field("intValue", &AnimationParameter::intValue)
        .Field("boolValue", &AnimationParameter::boolValue);
}

// Only the value that matches the kind is used: with Kind::Int and intValue 3 the animator gets
// SetInteger(name, 3), whatever the other fields hold. A trigger needs the name alone.
void AnimationParameter::Set(Animator& animator) const {
    switch (paramType) {
        case Kind::Float:
            animator.SetFloat(name, floatValue);
            break;
        case Kind::Int:
            animator.SetInteger(name, intValue);
            break;
        case Kind::Bool:
            animator.SetBool(name, boolValue);
            break;
        case Kind::Trigger:
            animator.SetTrigger(name);
            break;
    }
}

// Gives, for a Bool named "Glow" that is true, "param:Glow:Bool value: True".
std::string AnimationParameter::ToString() const {
    std::string value;
    switch (paramType) {
        case Kind::Float:
            value = fmt::format("{}", floatValue);
            break;
        case Kind::Int:
            value = std::to_string(intValue);
            break;
        case Kind::Bool:
            value = boolValue ? "True" : "False";
            break;
        case Kind::Trigger:
            value = "no value";
            break;
    }
    return "param:" + name + ":" + boost::describe::enum_to_string(paramType, "") + " value: " + value;
}

void FXHighlightData::Describe(Type<FXHighlightData>& type) {
    type.Field("key", &FXHighlightData::key)
        .Field("highlightID", &FXHighlightData::highlightID)
        .Field("param", &FXHighlightData::param);
}

void FXPlayHighlight::Describe(Type<FXPlayHighlight>& type) {
    type.Base<Component>().Field("highlights", &FXPlayHighlight::highlights);
}

// The first entry with the key wins. The pointer aims into the vector and holds only while that is
// unchanged.
const FXHighlightData* FXPlayHighlight::GetHighlight(const std::string& key) const {
    const auto found = std::ranges::find(highlights, key, &FXHighlightData::key);
    return found == highlights.end() ? nullptr : &*found;
}

// Goes from the key to the entry, from its highlightID to the registered view, and from there to
// the animator. If any link is missing, nothing plays and nothing is reported.
void FXPlayHighlight::PlayHighlightFX(const std::string& key) {
    const FXHighlightData* entry = GetHighlight(key);
    const auto renderer = core::Finder::TryFind<HighlightRenderer>();
    if (!entry || !renderer) return;
    const auto view = renderer->GetView(entry->highlightID);
    const auto animator = view ? view->Animator() : nullptr;
    if (animator) entry->param.Set(*animator);
}

}  // namespace kvr::playmat
