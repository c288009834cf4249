#include "data/composition/animation_signal_data.h"

#include <vector>

#include "core/text/strings.h"

namespace kvr::data {

void AnimationSignalData::SetBool(const std::string& parameter, bool value) {
    if (value) {
        setBoolParams->insert(parameter);
    } else {
        setBoolParams->erase(parameter);
    }
    markDirty();
}

void AnimationSignalData::SetTrigger(const std::string& parameter) {
    pendingTriggerParams->insert(parameter);
    markDirty();
}

void AnimationSignalData::ConsumeTriggers() {
    pendingTriggerParams->clear();
    markDirty();
}

std::string AnimationSignalData::ToString() const {
    return "AnimationSignalData: " + core::Strings::Join(Collect<std::vector<std::string>>(*setBoolParams), ", ");
}

}  // namespace kvr::data
