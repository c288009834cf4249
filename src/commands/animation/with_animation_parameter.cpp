#include "commands/animation/with_animation_parameter.h"

#include "engine/animation/animator.h"
#include "engine/base/scope_guard.h"
#include "engine/time/time.h"

namespace kvr::commands {

using namespace engine;

// Descriptions show this class's name, which is that of the decorator that makes it.
namespace blocks {
namespace {

class WithAnimationParameter final : public FailableCommand {
public:
    WithAnimationParameter(SequencePtr command, Ref<Animator> animator, std::string parameter, bool state,
                           int minimumAnimationDuration)
        : command(std::move(command)),
          animator(std::move(animator)),
          parameter(std::move(parameter)),
          state(state),
          minimumAnimationDuration(minimumAnimationDuration) {}

private:
    Routine execute() override {
        animator->SetBool(parameter, state);
        // On every way out, or work that throws would leave a spinner over the screen for good.
        const ScopeGuard lower([animator = animator, parameter = parameter, state = state] {
            if (animator) animator->SetBool(parameter, !state);
        });
        const float end = Time::Now() + static_cast<float>(minimumAnimationDuration);
        while (advance(command)) co_yield command->Current();
        if (Time::Now() < end) co_yield WaitForSeconds{end - Time::Now()};
        status = StatusOf(command);
    }

    SequencePtr command;
    Ref<Animator> animator;
    std::string parameter;
    bool state;
    int minimumAnimationDuration;
};

}  // namespace
}  // namespace blocks

DecoratorTo<FailableCommandPtr> WithAnimationParameter(Ref<Animator> animator, std::string parameterName, bool state,
                                                       int minDuration) {
    return {[=](SequencePtr work) {
        return std::make_shared<blocks::WithAnimationParameter>(std::move(work), animator, parameterName, state,
                                                                minDuration);
    }};
}

}  // namespace kvr::commands
