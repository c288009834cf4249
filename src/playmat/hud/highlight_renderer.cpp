#include "playmat/hud/highlight_renderer.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"

namespace kvr::playmat {

using namespace engine;

void HighlightRenderer::Describe(Type<HighlightRenderer>& type) {
    type.Base<Component>().Field("fxHelpers", &HighlightRenderer::fxHelpers);
}

void HighlightRenderer::RegisterView(const std::string& key, const Ref<boardview::ZindleView>& view) {
    views[key] = view;
}

Ref<boardview::ZindleView> HighlightRenderer::GetView(const std::string& viewKey) const {
    const auto* found = views.TryGet(viewKey);
    return found ? *found : nullptr;
}

Ref<boardview::FXHelper> HighlightRenderer::HelperFor(const std::string& key) const {
    for (const Ref<boardview::FXHelper>& helper : fxHelpers) {
        if (helper && helper->ContainsKey(key)) return helper;
    }
    return nullptr;
}

void HighlightRenderer::SetVisible(const std::string& key, bool isVisible) {
    const Ref<boardview::FXHelper> helper = HelperFor(key);
    if (!helper) {
        core::Debug::LogWarning("[HighlightRenderer] No highlight for the key " + key);
        return;
    }
    if (isVisible) {
        helper->FXSpawnAndPersist(key);
    } else {
        helper->FXDespawnPersisted(key);
    }
}

void HighlightRenderer::AddInteractionResponder(const std::string& key, bool val) {
    if (!val) {
        interactionResponders.erase(key);
        return;
    }
    const Ref<boardview::FXHelper> helper = HelperFor(key);
    if (!helper) {
        core::Debug::LogWarning("[HighlightRenderer] No highlight for the key " + key);
        return;
    }
    interactionResponders[key] = helper->GetSpawnedFX(key);
}

void HighlightRenderer::RespondToInteraction(bool isInteracting) {
    for (const auto& [key, unit] : interactionResponders) {
        if (unit) unit->SetBool(HintInteractive, isInteracting);
    }
}

Routine ShowHighlightMessageCommand::execute() {
    core::Finder::FindOrThrow<HighlightRenderer>()->SetVisible(message->key, message->show);
    co_return;
}

}  // namespace kvr::playmat
