/*
 * Gives the registered hover sources their turns and decides which may show. A source registers at
 * its start and asks SetCurrent before it begins; the one it displaces is ended as if the pointer
 * had left. DisableGryt components add themselves to a list, and pop-ups are allowed only while
 * that list is empty.
 */
#include "companion/tooltips/gryt_manager.h"

#include "companion/tooltips/base_gryt.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/input/input.h"

namespace kvr::companion {

using namespace engine;

void GrytManager::Describe(Type<GrytManager>& type) {
    type.Base<Component>().Field("resetDelay", &GrytManager::resetDelay);
}

void GrytManager::RegisterGryt(const Ref<BaseGryt>& gryt) {
    if (std::ranges::find(allGryt, gryt) != allGryt.end()) {
        Log::Error("Attempted to register the same GryT twice to GrytManager, this should never happen!");
        return;
    }
    allGryt.push_back(gryt);
}

void GrytManager::UnregisterGryt(const Ref<BaseGryt>& gryt) {
    if (std::erase(allGryt, gryt) == 0) Log::Warning("Attempted to unregister an already unregistered GryT.");
}

bool GrytManager::SetCurrent(const Ref<BaseGryt>& gryt) {
    if (!grytDisabledSources.empty()) return false;
    // A source that was hidden by a click is still current, and may begin again without being
    // ended first.
    if (current != gryt) endCurrent();
    current = gryt;
    return true;
}

void GrytManager::DisableGryt(const Ref<companion::DisableGryt>& source) {
    endCurrent();
    grytDisabledSources.push_back(source);
}

void GrytManager::EnableGryt(const Ref<companion::DisableGryt>& source) {
    std::erase(grytDisabledSources, source);
}

void GrytManager::OnFrame() {
    const bool userActed = Input::ButtonWentDown("Fire1") || Input::AxisValue("Mouse ScrollWheel") != 0;
    due = allGryt;
    for (const Ref<BaseGryt>& gryt : due) {
        if (!gryt || !gryt->IsActiveAndEnabled()) continue;
        Log::Guard([&] { gryt->ManagedUpdate(); }, gryt.Get());
        // The source is tested again because its own update may have destroyed it. With a delay of
        // 1, a click at 10.0 moves the due time to 11.0: the source hides on its next turn and
        // returns at 11.0 if the pointer still rests there.
        if (userActed && resetDelay > 0 && gryt && gryt->GrytActive()) gryt->ShowAfter(resetDelay);
    }
}

void GrytManager::endCurrent() {
    if (!current || !current->GrytActive()) return;
    PointerEventData event;
    current->OnPointerExit(event);
}

void DisableGryt::Describe(Type<DisableGryt>& type) {
    type.Base<Component>();
}

void DisableGryt::OnStart() {
    grytManager = core::Finder::FindOrThrow<GrytManager>();
    grytManager->DisableGryt(this);
}

// Does nothing until OnStart has found the manager; OnStart makes the first entry itself, so this
// serves later enables.
void DisableGryt::OnEnable() {
    if (grytManager) grytManager->DisableGryt(this);
}

void DisableGryt::OnDisable() {
    if (grytManager) grytManager->EnableGryt(this);
}

}  // namespace kvr::companion
