#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "support/engine/test_device.h"
#include "support/logged.h"
#include "support/temporary_folder.h"

namespace kvr::testing {

/// A headless engine under a hand-set clock and a seeded random source, with the app's own assets.
class EngineTest : public ::testing::Test {
public:
    static constexpr float FrameSeconds = 1.0F / 64;

    EngineTest();

    /// Ends the engine and starts a new one on the same folders, as a new launch of the app would.
    void Restart();

    void Step(int frames = 1);
    void StepFor(float seconds);
    /// Steps until the condition holds; false when it still does not after that much engine time.
    [[nodiscard]] bool StepUntil(engine::FunctionRef<bool()> condition, float seconds = 30);
    /// Runs the frames of an app at rest, as its frame loop would, until that much engine time has passed: each comes
    /// when the engine says that something falls due, at most half a second after the last and at least a frame.
    void StepAtRest(float seconds);
    /// For work on other threads: runs frames that take no engine time, for at most ten real seconds.
    [[nodiscard]] bool WaitFor(engine::FunctionRef<bool()> condition);

    /// A component on a new root object, tagged so that the service locator finds it.
    template <class T>
    engine::Ref<T> Add() {
        return NewObject(engine::TypeOf<T>().name)->template AddComponent<T>();
    }
    engine::Ref<engine::SceneObject> NewObject(std::string name = "Object");
    /// Starts a routine on an object of its own.
    engine::RoutineHandle Start(engine::SequencePtr sequence);

    /// Adds a file to the assets, in front of the app's own.
    void WriteAsset(const std::string& path, std::string_view content);
    /// Instantiates a template given as JSON, under `parent` when given, and answers its root.
    engine::Ref<engine::SceneObject> Build(std::string_view json, const engine::Ref<engine::Transform>& parent = {});

    TemporaryFolder folder;
    /// Outlasts `Restart`, as a real device would.
    std::shared_ptr<TestDevice> device = std::make_shared<TestDevice>(folder.Path() / "device");
    std::optional<engine::Engine> runningEngine;

private:
    int templatesBuilt = 0;
};

}  // namespace kvr::testing
