#include "data/composition/animation_signal_data.h"

#include <vector>

#include "core/text/strings.h"

namespace kvr::data {

// The stamps move only for a real change, so that a walk over the names goes on past a write that changes nothing.
void AnimationSignalData::SetBool(const std::string& parameter, bool value) {
    if (setBoolParams->Get().contains(parameter) != value) {
        if (value) {
            setBoolParams->Change().insert(parameter);
        } else {
            setBoolParams->Change().erase(parameter);
        }
    }
    markDirty();
}

void AnimationSignalData::SetTrigger(const std::string& parameter) {
    if (!pendingTriggerParams->Get().contains(parameter)) pendingTriggerParams->Change().insert(parameter);
    markDirty();
}

void AnimationSignalData::ConsumeTriggers() {
    if (!pendingTriggerParams->Get().empty()) pendingTriggerParams->Change().clear();
    markDirty();
}

std::string AnimationSignalData::ToString() const {
    return "AnimationSignalData: " + core::Strings::Join(Collect<std::vector<std::string>>(setBoolParams->Get()), ", ");
}

}  // namespace kvr::data
