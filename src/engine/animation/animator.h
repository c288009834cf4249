#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"

namespace kvr::engine {

/// Plays a controller's state machines on its object and those below. Parameters only wait for the animators' turn in
/// the frame, so no event ever fires inside a setter; a long frame fires all that it passes, in order.
/// It starts over whenever it is enabled. A parameter that the controller lacks is passed over.
class Animator final : public Component {
public:
    static void Describe(Type<Animator>& type);
    /// The animators' turn in the frame.
    static void UpdateAll();

    Animator();
    ~Animator() override;

    Ref<AnimatorController> Controller() const { return controller; }
    /// The parameters take the new controller's first values.
    void SetController(Ref<AnimatorController> value);
    bool IsInitialized() const { return controller && IsActiveAndEnabled(); }
    /// Empty while it is not initialized.
    std::string_view CurrentStateName(std::size_t layer = 0) const;

    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    /// True fires a trigger too.
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// It stays set until a transition consumes it.
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }

    void OnEnable() override;
    void OnDisable() override;

    float speed = 1;
    bool unscaledTime = false;

private:
    struct Playback;

    void fireTrigger(const std::string& name) { SetTrigger(name); }
    void update();
    bool atRest() const { return resting && !needsBinding && !needsRestart; }
    void bind();
    /// These answer false when an event or a track has stopped or restarted the animator.
    bool play(Playback& layer, float seconds);
    bool playUntil(Playback& layer, float time);
    bool sample(const Playback& layer) const;
    void enter(Playback& layer, std::size_t state);
    bool takeTransition(Playback& layer);
    bool tryTake(Playback& layer, const AnimationTransition& transition);
    void fire(const AnimationEvent& event);

    Ref<AnimatorController> controller;
    std::vector<AnimatorParameter> parameters;
    std::vector<Playback> layers;
    bool needsBinding = true;
    bool needsRestart = true;
    /// Every layer ended a state that neither loops nor moves, and no parameter was set since: nothing can happen.
    bool resting = false;
};

}  // namespace kvr::engine
