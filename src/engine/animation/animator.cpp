/*
 * Moves the enabled animators on when their turn in the frame comes. An update binds the
 * controller's tracks if needed, enters the first states after a restart, then plays the layers in
 * order. A layer alternates between trying transitions and moving its time on, applying tracks and
 * firing events on the way. Events and tracks can disable the animator or change its controller in
 * the middle of this; both set needsRestart, and the layer functions then answer false so that the
 * update ends before it uses outdated state.
 */
#include "engine/animation/animator.h"

#include <fmt/core.h>

#include "engine/animation/bound_track.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/drawing/enabled_list.h"
#include "engine/time/time.h"
#include "engine/types/field_data.h"
#include "engine/types/wiring.h"

namespace kvr::engine {
namespace {

/// States that lead on at once could otherwise go round for ever.
constexpr int maxStatesPerFrame = 16;

// The copy that UpdateAll walks, because an update may enable or disable animators and so change
// the enabled list.
struct AnimatorsDue {
    std::vector<Ref<Animator>> list;
};

}  // namespace

struct Animator::Playback {
    const AnimationState& State() const { return data->states[state]; }
    // Without the check of sampled, a state of duration 0 would be at its end on entry, since 0 >=
    // 0, and could be left before its pose was shown.
    bool AtEnd() const { return sampled && time >= State().duration; }

    // Points into the controller's own layers. After another controller is set, bind must run
    // before this is used again.
    const AnimationLayer* data = nullptr;
    /// By state.
    std::vector<std::vector<BoundTrack>> tracks;
    std::size_t state = 0;
    // The first event that has not fired since the state was entered; it relies on the events
    // being sorted by time.
    std::size_t nextEvent = 0;
    float time = 0;
    bool sampled = false;
    /// Its transitions failed at the end of a state that neither loops nor moves.
    bool atRest = false;
};

// Defined here because the vector of Playback needs the complete type, which the header only
// declares.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(Type<Animator>& type) {
    type.Base<Component>()
        .Property("controller", &Animator::Controller, &Animator::SetController)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Operation("SetTrigger", &Animator::fireTrigger);
}

void Animator::UpdateAll() {
    const auto awake = [](const Ref<Animator>& animator) {
        return animator && animator->IsInitialized() && !animator->atRest();
    };
    // At rest, none can change anything, so the list need not be kept safe from changes.
    if (std::ranges::none_of(EnabledList<Animator>::All(), awake)) return;
    std::vector<Ref<Animator>>& due = Global<AnimatorsDue>::Get().list;
    due = EnabledList<Animator>::All();
    for (const Ref<Animator>& animator : due) {
        // Checked again for each, as an animator updated earlier in this loop may have disabled or
        // destroyed this one.
        if (animator && animator->IsInitialized()) Log::Guard([&] { animator->update(); }, animator.Get());
    }
    // Those that were enabled meanwhile take their first pose before anything is drawn.
    const auto starting = [](const Ref<Animator>& animator) {
        // The first pass cleared this flag before playing, so it is set again only for animators
        // that were enabled, disabled or given a controller meanwhile. There is one such extra
        // pass; what it starts in turn waits for the next call.
        return animator && animator->IsInitialized() && animator->needsRestart;
    };
    if (std::ranges::none_of(EnabledList<Animator>::All(), starting)) return;
    due = EnabledList<Animator>::All();
    for (const Ref<Animator>& animator : due) {
        if (starting(animator)) Log::Guard([&] { animator->update(); });
    }
}

void Animator::SetController(Ref<AnimatorController> value) {
    controller = std::move(value);
    // A copy, so that setting parameters leaves the controller's first values alone for other
    // animators.
    parameters = controller ? controller->inputs : std::vector<AnimatorParameter>();
    needsBinding = needsRestart = true;
    resting = false;
}

std::string_view Animator::CurrentStateName(std::size_t layer) const {
    if (!IsInitialized() || layer >= controller->layers.size()) return "";
    // Before a restart the layers may be unbound or still hold the old state, so the answer comes
    // from the controller: the state in which the layer will begin.
    return needsRestart ? controller->layers[layer].states.front().name : layers[layer].State().name;
}

void Animator::SetFloat(std::string_view name, float value) {
    const auto found = std::ranges::find(parameters, name, &AnimatorParameter::name);
    if (found == parameters.end()) return;
    found->value = value;
    // Wakes the animator even if the value is the same, and its transitions are tried again in its
    // next update.
    resting = false;
}

float Animator::GetFloat(std::string_view name) const {
    const auto found = std::ranges::find(parameters, name, &AnimatorParameter::name);
    return found == parameters.end() ? 0 : found->value;
}

void Animator::OnEnable() {
    EnabledList<Animator>::Join(*this);
}

void Animator::OnDisable() {
    EnabledList<Animator>::Leave(*this);
    // Also tells a running update to stop, when it was an event or a track that disabled the
    // animator. Triggers are cleared below so that one set earlier does not act after the restart;
    // other parameters keep their values.
    needsRestart = true;
    for (AnimatorParameter& parameter : parameters) {
        if (parameter.type == AnimatorParameterType::Trigger) parameter.value = 0;
    }
}

void Animator::update() {
    if (atRest()) return;
    // Stays true unless an event sets a parameter while the layers play.
    resting = true;
    // Binding comes first, because enter uses the bound tracks. Both flags are cleared before
    // anything plays, so finding needsRestart set later means that something set it during the
    // play.
    if (std::exchange(needsBinding, false)) bind();
    if (std::exchange(needsRestart, false)) {
        for (Playback& layer : layers) enter(layer, 0);
    }
    // A negative speed counts as 0, so time does not run backwards.
    const float seconds = (unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * std::max(0.0F, speed);
    for (Playback& layer : layers) {
        if (!play(layer, seconds)) {
            resting = false;
            return;
        }
    }
    // A transition whose conditions failed in this frame fails in every frame until a parameter changes.
    resting = resting && !needsRestart && !needsBinding && std::ranges::all_of(layers, &Playback::atRest);
}

void Animator::bind() {
    layers.clear();
    for (const AnimationLayer& data : controller->layers) {
        // Keeps the address of the controller's layer, hence the loop by reference.
        Playback& layer = layers.emplace_back(Playback{.data = &data});
        for (const AnimationState& state : data.states) {
            std::vector<BoundTrack>& bound = layer.tracks.emplace_back();
            for (const AnimationTrack& track : state.tracks) {
                // A track that cannot be bound is logged and left out, while the others still
                // play. The state keeps its entry in tracks either way, so the indices match those
                // of the controller's states.
                Log::Guard([&] {
                    DataException::At(Name() + " > " + state.name, [&] { bound.emplace_back(track, transform()); });
                });
            }
        }
    }
}

bool Animator::play(Playback& layer, float seconds) {
    layer.atRest = false;
    for (int visited = 0; visited < maxStatesPerFrame; ++visited) {
        // Every state shows its first pose and fires its first events, however soon it is left.
        if (!layer.sampled && !playUntil(layer, 0)) return false;
        // A transition takes none of the frame's time: the new state goes on with the seconds that
        // are left, within the limit of visits.
        if (takeTransition(layer)) continue;
        const AnimationState& state = layer.State();
        // A loop without duration would use up no time and only spend visits. With no seconds left
        // the end pose stays for this frame, and the state begins again in the next.
        if (layer.AtEnd() && state.loop && state.duration > 0 && seconds > 0) {
            enter(layer, layer.state);
            continue;
        }
        if (layer.AtEnd() || !(seconds > 0)) {
            layer.atRest = layer.AtEnd() && !(state.loop && state.duration > 0);
            break;
        }
        const float until = std::min(layer.time + seconds, state.duration);
        // Carries what is left beyond the end into the next round. At 0.9 of a state lasting 1, a
        // step of 0.3 plays to 1 and leaves 0.2, which a loop or a transition then uses.
        seconds = until < state.duration ? 0 : seconds - (until - layer.time);
        if (!playUntil(layer, until)) return false;
    }
    return true;
}

// Applies the tracks at the time of each event before firing it, so that receivers see the pose of
// that moment. With events at 0.2 and 0.5, playing to 0.6 samples at 0.2, 0.5 and 0.6.
bool Animator::playUntil(Playback& layer, float time) {
    const std::vector<AnimationEvent>& events = layer.State().events;
    layer.sampled = true;
    while (layer.nextEvent < events.size() && events[layer.nextEvent].time <= time) {
        // The index moves on before the call, so an event that throws is not fired again in this
        // visit.
        const AnimationEvent& event = events[layer.nextEvent++];
        layer.time = event.time;
        if (!sample(layer)) return false;
        Log::Guard([&] { fire(event); }, this);
        // Leaves before the loop reads events again, since they may belong to a controller that
        // has been replaced.
        if (needsRestart) return false;
    }
    layer.time = time;
    return sample(layer);
}

bool Animator::sample(const Playback& layer) const {
    for (const BoundTrack& track : layer.tracks[layer.state]) track.Apply(layer.time);
    return !needsRestart;
}

void Animator::enter(Playback& layer, std::size_t state) {
    layer.state = state;
    layer.nextEvent = 0;
    layer.time = 0;
    layer.sampled = false;
    // Takes the fields' present values for keys without one, so such a track starts from where the
    // previous state left the field.
    for (BoundTrack& track : layer.tracks[state]) track.Begin();
}

bool Animator::takeTransition(Playback& layer) {
    for (const AnimationTransition& transition : layer.data->anyState) {
        const bool hasTrigger = std::ranges::any_of(transition.when, [&](const AnimationCondition& condition) {
            // The result of the search is used unchecked: the controller's validate has made sure
            // that every condition names an input.
            return std::ranges::find(parameters, condition.parameter, &AnimatorParameter::name)->type ==
                   AnimatorParameterType::Trigger;
        });
        // A flag that stays set must not restart its own state in every frame.
        if ((hasTrigger || transition.to != layer.State().name) && tryTake(layer, transition)) return true;
    }
    return std::ranges::any_of(layer.State().transitions,
                               [&](const auto& transition) { return tryTake(layer, transition); });
}

bool Animator::tryTake(Playback& layer, const AnimationTransition& transition) {
    const auto holds = [this](const AnimationCondition& condition) {
        return condition.HoldsFor(GetFloat(condition.parameter));
    };
    // Comes before the triggers are touched, so a trigger set in the middle of a clip waits for
    // the end if the transition does.
    if ((transition.atEnd || transition.when.empty()) && !layer.AtEnd()) return false;
    if (!std::ranges::all_of(transition.when, holds)) return false;
    // Triggers are reset only now that all conditions hold; a transition that fails on another
    // condition leaves them set.
    for (AnimatorParameter& parameter : parameters) {
        const bool used = std::ranges::count(transition.when, parameter.name, &AnimationCondition::parameter) > 0;
        if (used && parameter.type == AnimatorParameterType::Trigger) parameter.value = 0;
    }
    const auto& states = layer.data->states;
    enter(layer, std::ranges::find(states, transition.to, &AnimationState::name) - states.begin());
    return true;
}

// Climbs from the event's object to the root and stops at the first object where a component takes
// the call; all components there that have the operation get it. A path that finds no object ends
// in the same exception as a call without a receiver, and playUntil has it logged.
void Animator::fire(const AnimationEvent& event) {
    for (Ref<Transform> at = event.on.empty() ? transform() : transform().Find(event.on); at; at = at->Parent()) {
        bool received = false;
        for (const Ref<Component>& component : at->sceneObject().GetComponents<Component>()) {
            if (component && CallOperation(*component, event.call, event.with)) received = true;
        }
        if (received) return;
    }
    throw InvalidOperationException(fmt::format("Nothing receives the event {} of \"{}\".", event.call, Name()));
}

}  // namespace kvr::engine
