/*
 * Moves a component through its life, from creation through enabling and starting to destruction.
 * Each step records itself in a flag before it calls its handler, so a handler that leads back
 * here finds the step already taken. `updateEnabled` compares the state that the flags and the
 * owner ask for with the one last acted on, and only a difference reaches the handlers and the
 * world's lists.
 */
#include "engine/scene/component.h"

#include <fmt/core.h>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace kvr::engine {

void Component::Describe(Type<Component>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

void Component::throwOwnerGone() {
    throw MissingReference("The object has been destroyed but is still being used.");
}

void Component::SetEnabled(bool value) {
    if (std::exchange(enabled, value) != value) updateEnabled();
}

RoutineHandle Component::StartRoutine(SequencePtr sequence) {
    if (!liveOwner().ActiveInHierarchy()) {
        Log::Error(fmt::format("A routine cannot start on \"{}\", which is inactive.", Name()), this);
        return nullptr;
    }
    // Finished routines are swept out only when the list would otherwise have to grow.
    if (routines.size() == routines.capacity()) std::erase_if(routines, std::mem_fn(&RunningRoutine::IsDone));
    auto routine = std::make_shared<RunningRoutine>(std::move(sequence));
    routines.push_back(routine);
    Scheduler::Get().Start(routine);
    return routine;
}

void Component::StopRoutine(const SequencePtr& sequence) {
    const auto found = std::ranges::find_if(routines, [&](const auto& routine) { return routine->Runs(sequence); });
    // The copied handle keeps the routine alive even if stopping it changes the list.
    if (found != routines.end()) RoutineHandle(*found)->Stop();
}

void Component::StopAllRoutines() {
    for (const RoutineHandle& routine : std::exchange(routines, {})) routine->Stop();
}

void Component::create() {
    if (hasBeenCreated || isBeingDestroyed || !owner || !owner->ActiveInHierarchy()) return;
    hasBeenCreated = true;
    Log::Guard([this] { OnCreate(); }, this);
}

void Component::updateEnabled() {
    const bool running = hasBeenCreated && !isBeingDestroyed && IsActiveAndEnabled();
    if (std::exchange(hasBeenEnabled, running) == running) return;
    World& world = World::Get();
    world.NoteChange();
    if (!running) {
        world.StopHandling(*this);
    } else if (hasBeenStarted) {
        world.StartHandling(*this);
    } else {
        world.StartLater(*this);
    }
    Log::Guard([&] { running ? OnEnable() : OnDisable(); }, this);
}

void Component::start() {
    // A component disabled again before its start keeps `hasBeenStarted` false, so the next
    // enabling queues it anew.
    if (!hasBeenEnabled || std::exchange(hasBeenStarted, true)) return;
    World::Get().StartHandling(*this);
    Log::Guard([this] { OnStart(); }, this);
}

void Component::callDestroy() {
    if (std::exchange(isBeingDestroyed, true)) return;
    // With `isBeingDestroyed` set, this can only switch off, so `OnDisable` comes before
    // `OnDestroy`.
    updateEnabled();
    if (hasBeenCreated) Log::Guard([this] { OnDestroy(); }, this);
    StopAllRoutines();
}

void Component::destroy() {
    if (isBeingDestroyed) return;
    callDestroy();
    // A handler may have destroyed the whole object, which has then cleared `owner` and ended this
    // life too.
    if (!owner) return;
    Object::destroy();
    std::erase_if(owner->components, [this](const auto& sibling) { return sibling.get() == this; });
    owner = nullptr;
}

}  // namespace kvr::engine
