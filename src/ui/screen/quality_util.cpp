#include "ui/screen/quality_util.h"

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/screen.h"

namespace kvr::ui {

using namespace engine;

namespace {

struct DeclaredQualities {
    std::optional<std::vector<std::string>> availableQualities;
};

}  // namespace

const std::optional<std::vector<std::string>>& QualityUtil::AvailableQualities() {
    return Global<DeclaredQualities>::Get().availableQualities;
}

void QualityUtil::SetAvailableQualities(std::vector<std::string> names) {
    if (AvailableQualities()) {
        Log::Warning("Attempting to set available qualities, after they have already been set. This is not allowed.");
        return;
    }
    Global<DeclaredQualities>::Get().availableQualities = std::move(names);
}

bool QualityUtil::Apply(int quality) {
    if (Screen::QualityLevel() == quality) return false;
    Screen::SetQualityLevel(quality);
    // The engine clamps a level it does not have: only the level asked for counts as applied.
    return Screen::QualityLevel() == quality;
}

}  // namespace kvr::ui
