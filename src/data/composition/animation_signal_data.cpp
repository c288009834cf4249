#include "data/composition/animation_signal_data.h"

#include <vector>

#include "core/text/strings.h"

namespace kvr::data {

void AnimationSignalData::SetBool(const std::string& parameter, bool value) {
    if (value) {
        setBoolParams->Change().insert(parameter);
    } else {
        setBoolParams->Change().erase(parameter);
    }
    markDirty();
}

void AnimationSignalData::SetTrigger(const std::string& parameter) {
    pendingTriggerParams->Change().insert(parameter);
    markDirty();
}

void AnimationSignalData::ConsumeTriggers() {
    pendingTriggerParams->Change().clear();
    markDirty();
}

std::string AnimationSignalData::ToString() const {
    return "AnimationSignalData: " + core::Strings::Join(Collect<std::vector<std::string>>(setBoolParams->Get()), ", ");
}

}  // namespace kvr::data
