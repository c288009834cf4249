#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/views/observers.h"
#include "commands/base/command.h"
#include "data/entities/entity_component.h"
#include "data/updates/managed_data_component.h"
#include "data/updates/managed_data_provider.h"
#include "data/views/subscriber.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/toggle.h"
#include "match/commands/client_actions.h"
#include "ui/screen/set_resolution_command.h"

namespace kvr::playmat {

/// Sets the animator bool "Empty" while its pile has no cards.
class AnimatorPileEmptyRenderer : public data::VersionedSubscriber<data::EntityComponent> {
public:
    static void Describe(engine::Type<AnimatorPileEmptyRenderer>& type);

    engine::Ref<engine::Animator> animator;

protected:
    void start() override;
    void dirtyUpdate() override;
};

/// Shows the number of cards of its pile from `minToShow` on, in the colour of that count.
class PileCountRenderer : public data::VersionedSubscriber<data::EntityComponent> {
public:
    static void Describe(engine::Type<PileCountRenderer>& type);

    int minToShow = 2;
    /// The colour of each count; counts past the list take its last colour.
    std::vector<engine::Color> colors;
    engine::Ref<engine::RichLabel> label;

    /// Empties its label.
    void OnCreate() override;

protected:
    void dirtyUpdate() override;

private:
    int previousCount = -1;
    bool rechecking = false;
};

/// Shows its `target` exactly while its pile has no cards; without a target, its own graphics and children. It stays
/// active itself, so that it keeps following the pile.
class PileEmptyRenderer : public data::VersionedSubscriber<data::EntityComponent> {
public:
    static void Describe(engine::Type<PileEmptyRenderer>& type);

    engine::Ref<engine::SceneObject> target;

protected:
    void dirtyUpdate() override;
};

/// Shows the name of its view's entity.
class NameRenderer : public boardview::Observer {
public:
    static void Describe(engine::Type<NameRenderer>& type);

    void DirtyUpdate() override;

    engine::Ref<engine::RichLabel> text;

protected:
    virtual std::string ConstructDisplayName();

    std::string displayName;
};

/// The match screen's switchable objects by key.
class SetObjectActiveController : public engine::Component {
public:
    static void Describe(engine::Type<SetObjectActiveController>& type);

    /// Throws `ArgumentException` for a key that is registered already.
    void Register(const std::string& key, const engine::Ref<engine::SceneObject>& target);
    /// A key that is not registered is logged as an error, then throws `KeyNotFoundException`.
    void EnableObject(const std::string& key, bool active);

private:
    engine::OrderedMap<std::string, engine::Ref<engine::SceneObject>> table;
};

/// Registers its object under its key with the scene's controller, when there is one.
class SetObjectActiveRenderer : public engine::Component {
public:
    static void Describe(engine::Type<SetObjectActiveRenderer>& type);

    void OnCreate() override;

    std::string key;
};

/// Switches an object of the match screen by its id; finishes in the frame it starts.
class SetObjectActiveCommand : public commands::Command {
public:
    explicit SetObjectActiveCommand(std::shared_ptr<match::SetObjectActive> message) : message(std::move(message)) {}

protected:
    engine::Routine execute() override;

private:
    std::shared_ptr<match::SetObjectActive> message;
};

/// Shows its object in play-by-mail matches only, or, with `activeInRanked` clear, in every other match only.
class SetActiveInRanked : public engine::Component {
public:
    static void Describe(engine::Type<SetActiveInRanked>& type);

    void OnStart() override;

    bool activeInRanked = false;
};

/// Whether the match has ended, as the results dialog sets it.
class EndOfGameViewModel : public data::ManagedDataComponent {
public:
    bool IsEndOfGame() const { return isEndOfGame; }
    /// A change is announced.
    void SetIsEndOfGame(bool value) {
        if (std::exchange(isEndOfGame, value) != value) MarkDirty();
    }
    data::DataComponentPtr Clone() const override { return std::make_shared<EndOfGameViewModel>(*this); }

private:
    bool isEndOfGame = false;
};

/// Shows its `target` while the match has ended, or with `inverse` while it goes on; without a target, its own graphics
/// and children. It stays active itself, so that it keeps following the view model.
class DisplayInEndOfGame : public data::ManagedDataObserverOf<EndOfGameViewModel> {
public:
    static void Describe(engine::Type<DisplayInEndOfGame>& type);

    bool inverse = false;
    engine::Ref<engine::SceneObject> target;

protected:
    void dirtyUpdate() override;
};

/// Colours the image of the toggle on its object by its state.
class ToggleColor : public engine::Component {
public:
    static void Describe(engine::Type<ToggleColor>& type);

    void OnEnable() override;
    void OnDisable() override;

    engine::Color ActiveColor = engine::Color::White;
    engine::Color InactiveColor = engine::Color::White;

private:
    void colour(bool isOn);

    engine::Ref<engine::Toggle> toggle;
};

/// Sets the animator bool "IsOn" to the state of the toggle on its object, in every frame.
class ToggleIsOnAnimatorParameter : public engine::Component {
public:
    static void Describe(engine::Type<ToggleIsOnAnimatorParameter>& type);

    void OnStart() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Toggle> toggle;
};

/// Switches every collider on its object and below it as `enableColliders` changes.
class ChildColliderDisabler : public engine::Component {
public:
    static void Describe(engine::Type<ChildColliderDisabler>& type);

    void OnFrame() override;

    bool enableColliders = true;

private:
    bool lastEnabled = true;
};

/// Sets the animator float "AspectRatio" to the screen's width over its height, at the start and after each resize.
class AspectRatioAnimator : public engine::Component, public ui::IScreenResizeHandler {
public:
    static void Describe(engine::Type<AspectRatioAnimator>& type);

    void OnStart() override { PostScreenResize(); }
    engine::Routine PreScreenResize() override;
    void PostScreenResize() override;

    engine::Ref<engine::Animator> animator;
};

/// Gives its animator a random speed between `min` and `max` at the start.
class RandomAnimatorSpeed : public engine::Component {
public:
    static void Describe(engine::Type<RandomAnimatorSpeed>& type);

    void OnStart() override;

    float min = 1;
    float max = 1;
};

/// Sets one bool of its animator at the start.
class SetAnimatorBool : public engine::Component {
public:
    static void Describe(engine::Type<SetAnimatorBool>& type);

    void OnStart() override;

    std::string parameter;
};

/// Marks an icon of the match interface.
class MatchUIIcon : public engine::Component {
public:
    static void Describe(engine::Type<MatchUIIcon>& type);
};

}  // namespace kvr::playmat
