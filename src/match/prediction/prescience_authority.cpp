/*
 * Gathers predictions in the order they were made and turns them into one command that first waits
 * for them and then undoes them. The command owns what it needs, so the collection can take new
 * predictions as soon as it has been handed out.
 */
#include "match/prediction/prescience_authority.h"

#include <ranges>

#include "commands/blocks/groups.h"
#include "engine/base/exceptions.h"

namespace kvr::match {

void PrescienceAuthority::Describe(engine::Type<PrescienceAuthority>& type) {
    type.Base<engine::Component>()
        .Named("kvr.core.match.prediction.PrescienceAuthority")
        .Field("Logging", &PrescienceAuthority::Logging);
}

std::shared_ptr<PrescienceAuthority::UntilPredictionCompleted> PrescienceAuthority::UntilPredictionCompleted::Create(
    std::shared_ptr<IPrediction> prediction) {
    return std::make_shared<UntilPredictionCompleted>(std::move(prediction));
}

// The test comes before the first yield, so a prediction that has already completed costs no
// frame.
engine::Routine PrescienceAuthority::UntilPredictionCompleted::execute() {
    while (!prediction->Completed()) co_yield engine::NextFrame;
}

void PrescienceAuthority::Add(std::shared_ptr<IPrediction> prediction) {
    if (!prediction) throw engine::ArgumentNullException("prediction");
    predictions.push_back(std::move(prediction));
}

commands::CommandPtr PrescienceAuthority::GetRewindCommandAndClear() {
    if (predictions.empty()) return nullptr;
    // The member is emptied before any prediction is asked for its rewind, so one added during
    // those calls lands in the fresh list.
    const std::vector<std::shared_ptr<IPrediction>> taken = std::exchange(predictions, {});
    std::vector<commands::CommandPtr> completions;
    for (const auto& prediction : taken) completions.push_back(UntilPredictionCompleted::Create(prediction));
    std::vector<engine::SequencePtr> steps{commands::Parallel(std::move(completions))};
    // Rewinds are asked for now, while the command is built, but run only after the wait. For A,
    // B, C the steps are: wait for all three, then undo C, B, A; one without a rewind adds no
    // step.
    for (const auto& prediction : taken | std::views::reverse) {
        if (commands::CommandPtr rewind = prediction->GetRewindCommand()) steps.emplace_back(std::move(rewind));
    }
    return commands::Serial(std::move(steps));
}

}  // namespace kvr::match
