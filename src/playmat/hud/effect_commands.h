#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/effects/fx_helper.h"
#include "boardview/sequences/sequence_runner.h"
#include "commands/base/command.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "match/commands/client_actions.h"
#include "net/payloads/effects.h"

namespace kvr::playmat {

/// Plays or ends a named effect at an entity's view, or at a highlight of the match screen when the message names no
/// entity. A missing view, helper or key shows nothing and is no failure.
class FXUnitCommand : public commands::Command {
public:
    /// The helper on the entity's view, or else the highlight helper that holds the key; none when there is neither.
    engine::Ref<boardview::FXHelper> getFXHelper() const;

protected:
    explicit FXUnitCommand(std::shared_ptr<net::FXUnitMessage> message) : message(std::move(message)) {}

    /// Waits one frame.
    engine::Routine execute() override;

    std::shared_ptr<net::FXUnitMessage> message;
};

/// Spawns the effect, with its text and kept under its key when asked, and waits for its "Unblock" when it blocks.
/// The sequence runner plays it between the group moves, in its place among them.
class PlayFXUnitCommand : public FXUnitCommand, public boardview::IDeferredEffect {
public:
    explicit PlayFXUnitCommand(std::shared_ptr<net::PlayFXUnit> message) : FXUnitCommand(std::move(message)) {}

protected:
    engine::Routine execute() override;
};

/// Ends the effect kept under the key, then waits one frame.
class DespawnFXUnitCommand : public FXUnitCommand {
public:
    explicit DespawnFXUnitCommand(std::shared_ptr<match::DespawnFXUnit> message) : FXUnitCommand(std::move(message)) {}

protected:
    engine::Routine execute() override;
};

/// Glides an effect to a destination, and may end it there.
class FXFollow : public engine::Component {
public:
    static void Describe(engine::Type<FXFollow>& type);

    /// Takes the destination's parent, keeping its place in the world, then moves to the destination.
    void Init(const engine::Ref<engine::Transform>& destination);

    engine::Easing easing = engine::Easing::OutQuad;
    float duration = 0;
    bool transitionOutOnArrival = false;

private:
    void arrived();

    engine::TweenPtr tween;
};

/// Gives the highlight renderer the effects of its helper on every spawn of its pool item.
class RegisterFxAsHighlights : public engine::Component {
public:
    static void Describe(engine::Type<RegisterFxAsHighlights>& type);

    void OnCreate() override;

    engine::Ref<boardview::FXHelper> highlights;

private:
    void onSpawn(engine::Ref<ui::PoolableItem> item);
};

/// Registers the view on its object with the highlight renderer under `viewKey`, on every spawn of its pool item.
class RegisterViewAsHighlight : public engine::Component {
public:
    static void Describe(engine::Type<RegisterViewAsHighlight>& type);

    void OnCreate() override;

    std::string viewKey;

private:
    void onSpawn(engine::Ref<ui::PoolableItem> item);
};

/// One value for one animator parameter.
struct AnimationParameter {
    enum class Kind { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
    BOOST_DESCRIBE_NESTED_ENUM(Kind, Float, Int, Bool, Trigger)

    static void Describe(engine::Type<AnimationParameter>& type);

    void Set(engine::Animator& animator) const;
    std::string ToString() const;

    std::string name;
    Kind paramType = Kind::Bool;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
};

struct FXHighlightData {
    static void Describe(engine::Type<FXHighlightData>& type);

    std::string key;
    std::string highlightID;
    AnimationParameter param;
};

/// Plays animator parameters on the highlight renderer's views by key.
class FXPlayHighlight : public engine::Component {
public:
    static void Describe(engine::Type<FXPlayHighlight>& type);

    void PlayHighlightFX(const std::string& key);
    /// Null for an unknown key.
    const FXHighlightData* GetHighlight(const std::string& key) const;

    std::vector<FXHighlightData> highlights;
};

}  // namespace kvr::playmat
