/*
 * Runs the engine frame by frame for a test, with time that moves only as the test steps it.
 * `Restart` sets up the engine, and the stepping methods then differ in what they wait for: a span
 * of engine time, a condition, or work on other threads. The remaining methods put objects,
 * routines and assets into that engine.
 */
#include "support/engine_test.h"

#include <algorithm>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/random/random.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "support/source_folder.h"

namespace kvr::testing {

using namespace engine;
using namespace std::chrono_literals;

EngineTest::EngineTest() {
    Restart();
}

void EngineTest::Restart() {
    // Destroys the engine that was running before it makes the new one; the clock, the seed and
    // the asset folders are then set up afresh.
    runningEngine.emplace();
    Device::Install(device);
    Time::UseHandClock();
    Random::Seed(1);
    Resources::AddFolder(SourceFolder() / "assets");
    Resources::AddFolder(folder.Path() / "assets");
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) runningEngine->Step(FrameSeconds);
}

void EngineTest::StepFor(float seconds) {
    // Rounds up to whole frames: 0.1 seconds is 6.4 frames, so 7 run.
    Step(static_cast<int>(std::ceil(seconds / FrameSeconds)));
}

void EngineTest::StepAtRest(float seconds) {
    constexpr float RestingInterval = 0.5F;
    for (float passed = 0; passed < seconds;) {
        const float due = runningEngine->SecondsUntilDue().value_or(RestingInterval);
        // With nothing due the gap is half a second; something overdue still waits one frame,
        // which also keeps the loop advancing.
        const float gap = std::clamp(due, FrameSeconds, RestingInterval);
        runningEngine->Step(FrameSeconds, gap - FrameSeconds);
        passed += gap;
    }
}

bool EngineTest::StepUntil(FunctionRef<bool()> condition, float seconds) {
    // The condition is tested before the first frame, so one that already holds costs no engine
    // time.
    for (float passed = 0; !condition(); passed += FrameSeconds) {
        // Out of engine time: what other threads still owe gets real time, in frames that take no engine time.
        if (passed >= seconds) return WaitFor(condition);
        Step();
    }
    return true;
}

bool EngineTest::WaitFor(FunctionRef<bool()> condition) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(200us);
        // Zero seconds lets the engine take up finished work without moving its clock.
        runningEngine->Step(0);
    }
    return true;
}

Ref<SceneObject> EngineTest::NewObject(std::string name) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name));
    object->tag = "FastFind";
    return object;
}

RoutineHandle EngineTest::Start(SequencePtr sequence) {
    return Add<Component>()->StartRoutine(std::move(sequence));
}

void EngineTest::WriteAsset(const std::string& path, std::string_view content) {
    folder.Write("assets/" + path, content);
}

Ref<SceneObject> EngineTest::Build(std::string_view json, const Ref<Transform>& parent) {
    // The counter outlasts `Restart`, so each template gets a path of its own and replaces none
    // built earlier.
    const std::string path = "built/" + std::to_string(++templatesBuilt) + ".json";
    WriteAsset(path, json);
    return Instantiate(Resources::Package().LoadOrThrow(path, TypeOf<Ref<SceneObject>>()).As<SceneObject>(), parent);
}

}  // namespace kvr::testing
