/*
 * Measures what one step of a never-ending command costs, once with 1000 commands in one executor
 * and once with 1000 queues of one command each. Both benchmarks fill a fresh engine and hand it
 * to measureSteps, which runs the frames.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "commands/commands.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_queue.h"
#include "engine/engine.h"

namespace kvr::commands {
namespace {

using namespace engine;

constexpr int StepsPerFrame = 1000;

class Endless final : public Command {
    Routine execute() override {
        while (true) co_yield NextFrame;
    }
};

/// Each iteration is the step of one command.
void measureSteps(benchmark::State& state, Engine& engine) {
    engine.Step(0.01F);
    // Made after a first frame, so that starting the commands is not counted. A frame passes for
    // 1000 iterations: 500 allocations in each would show as 0.5.
    const bench::AllocationCounter allocations(state);
    while (state.KeepRunningBatch(StepsPerFrame)) engine.Step(0.01F);
}

void ExecutorStep(benchmark::State& state) {
    Engine engine;
    const auto executor = SceneObject::Create("Executor")->AddComponent<CommandExecutor>();
    for (int i = 0; i < StepsPerFrame; ++i) executor->Execute(std::make_shared<Endless>());
    measureSteps(state, engine);
}
BENCHMARK(ExecutorStep);

void QueueStep(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < StepsPerFrame; ++i) {
        SceneObject::Create("Queue")->AddComponent<CommandQueue>()->Enqueue(std::make_shared<Endless>());
    }
    measureSteps(state, engine);
}
BENCHMARK(QueueStep);

}  // namespace
}  // namespace kvr::commands
