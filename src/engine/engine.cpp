/*
 * Sets up the engine, fixes the order of work within a frame, and takes everything down again.
 * Step advances the clock first, then input, posted work, physics, handlers and layout, and draws
 * near the end, so that a frame shows the results of its own input. SecondsUntilDue tells a caller
 * how long it may wait before the next Step.
 */
#include "engine/engine.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/base/global.h"
#include "engine/canvas/canvas.h"
#include "engine/drawing/rendering.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/picking/collider.h"
#include "engine/register_types.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/worker.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace kvr::engine {

Engine::Engine() {
    MainThread::Claim();
    RegisterTypes();
}

Engine::~Engine() {
    World::Get().DestroyEverything();
    Scheduler::Get().StopAll();
    Worker::JoinAll();
    MainThread::DropPosted();
    // Runs again for whatever was made after the first pass, while routines and workers were still
    // being stopped.
    World::Get().DestroyEverything();
    Globals::Reset();
}

void Engine::Step(float seconds, float restedSeconds) {
    World& world = World::Get();
    Time::BeginFrame(seconds, restedSeconds);

    Input::BeginFrame(Time::UnscaledDelta());
    MainThread::RunPosted();
    world.StartNewComponents();
    // The body may run several times in one frame or not at all, as the clock decides.
    while (Time::BeginPhysicsStep()) {
        world.CallPhysicsStepHandlers();
        RigidBody::MoveAll();
    }

    Physics::SendPointerCallbacks();
    EventSystem::UpdateCurrent();
    world.CallFrameHandlers();
    Tween::UpdateAll(TweenPhase::Frame);
    Scheduler::Get().ResumeDue();

    // What this frame made starts now, so that nothing is drawn before it has started.
    world.StartNewComponents();
    Animator::UpdateAll();
    world.StartNewComponents();
    Canvas::UpdateAll();
    world.CallLateFrameHandlers();
    Tween::UpdateAll(TweenPhase::LateFrame);
    world.DestroyDoomed();

    // Late handlers, late tweens and destruction may have changed the layout since the first
    // update.
    Canvas::UpdateAll();
    Rendering::DrawIfChanged();

    Scheduler::Get().ResumeAtEndOfFrame();
    world.FreeDestroyed();
}

std::optional<float> Engine::SecondsUntilDue() const {
    std::optional<float> soonest;
    for (const std::optional<float> due :
         {Scheduler::Get().SecondsUntilDue(), MainThread::SecondsUntilDue(), Time::SecondsUntilWake()}) {
        // The first time present stands in for the missing minimum: none, 0.5 and 0.2 give 0.2,
        // and three times none give none.
        if (due) soonest = std::min(soonest.value_or(*due), *due);
    }
    return soonest;
}

}  // namespace kvr::engine
