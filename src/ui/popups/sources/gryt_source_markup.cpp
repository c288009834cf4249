/*
 * Finds the source under the pointer and supplies its screen rectangle and data. The watcher picks
 * one input sample, looks up a markup from it, and gives null when either is missing or the markup
 * is disabled.
 */
#include "ui/popups/sources/gryt_source_markup.h"

#include "core/picking/ray_util.h"

namespace kvr::ui {

using namespace engine;

namespace {

// Without presses the cursor counts, if there is one. A single press counts until it is up; two or
// more give null.
const input::InputSample* pointedSample(input::InputManager& manager) {
    const std::vector<input::PressPtr>& presses = manager.Presses();
    if (presses.empty()) return manager.Cursor() ? &*manager.Cursor() : nullptr;
    return presses.size() == 1 && !presses.front()->Up() ? &presses.front()->Current() : nullptr;
}

}  // namespace

core::ScreenRect GrytSourceMarkupWithBounds::GetCurrentScreenRect() const {
    return IsAlive() ? core::RayUtil::GetLargestVisibleScreenRect(*BehaviourBounds()) : core::ScreenRect();
}

data::DataCompositionPtr GrytProviderSourceMarkup::SourceData() const {
    const auto provider = SubscriptionProvider();
    return provider ? provider->Data() : nullptr;
}

Ref<GrytSourceMarkup> GrytMarkupWatcher::getCurrentGrytMarkupSource() {
    const input::InputSample* sample = input ? pointedSample(*input) : nullptr;
    if (!sample) return nullptr;
    const auto markup = input::SceneObjectInputUtil::GetInterfaceFromSample<GrytSourceMarkup>(*sample);
    return markup && markup->IsActiveAndEnabled() ? markup : nullptr;
}

}  // namespace kvr::ui
