/*
 * Describes an input action's fields for data, lists its ids, and turns plain actions into shared
 * ones.
 */
#include "input/actions/input_action.h"

namespace kvr::input {

void InputAction::Describe(engine::Type<InputAction>& type) {
    type.Field("InputId", &InputAction::InputId)
        .Field("AdditionalInputIds", &InputAction::AdditionalInputIds)
        .Field("Action", &InputAction::Action);
}

// The main id comes first. Repeats are kept, so an id listed twice registers the action twice
// under it.
std::vector<std::string> InputAction::InputIds() const {
    std::vector ids{InputId};
    ids.insert(ids.end(), AdditionalInputIds.begin(), AdditionalInputIds.end());
    return ids;
}

std::vector<InputActionPtr> Share(const std::vector<InputAction>& actions) {
    std::vector<InputActionPtr> shared;
    // Each pointer owns a new copy, so sharing the same actions again gives pointers that do not
    // compare equal to the earlier ones.
    for (const InputAction& action : actions) shared.push_back(std::make_shared<InputAction>(action));
    return shared;
}

}  // namespace kvr::input
