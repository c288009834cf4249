/*
 * Maps highlight keys to effect helpers and views, and switches effects through the first helper
 * in list order that holds the key. Views and interaction responders sit in tables of their own,
 * so removing a responder leaves its effect running. Requests to show, hide or add a responder all
 * pass through one throwing lookup, which the message command turns into a logged error.
 */
#include "playmat/hud/highlight_renderer.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "engine/base/exceptions.h"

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
        // Empty entries in the list are skipped. When two helpers hold the same key, only the
        // earlier one is ever used.
        if (helper && helper->ContainsKey(key)) return helper;
    }
    return nullptr;
}

Ref<boardview::FXHelper> HighlightRenderer::helperOrThrow(const std::string& key) const {
    if (const Ref<boardview::FXHelper> helper = HelperFor(key)) return helper;
    throw KeyNotFoundException("No highlight for the key " + key);
}

void HighlightRenderer::SetVisible(const std::string& key, bool isVisible) {
    const Ref<boardview::FXHelper> helper = helperOrThrow(key);
    if (isVisible) {
        helper->FXSpawnAndPersist(key);
    } else {
        helper->FXDespawnPersisted(key);
    }
}

void HighlightRenderer::AddInteractionResponder(const std::string& key, bool val) {
    // Either way the key must name a highlight this screen has.
    const Ref<boardview::FXHelper> helper = helperOrThrow(key);
    if (val) {
        // Keeps the unit spawned at this moment. If the highlight is spawned anew later, the key
        // has to be added again for the new unit to respond.
        interactionResponders[key] = helper->GetSpawnedFX(key);
    } else {
        interactionResponders.erase(key);
    }
}

void HighlightRenderer::RespondToInteraction(bool isInteracting) {
    for (const auto& [key, unit] : interactionResponders) {
        if (unit) unit->SetBool(HintInteractive, isInteracting);
    }
}

Routine ShowHighlightMessageCommand::execute() {
    // This lookup stands outside the try, so a missing renderer still throws out of the command.
    const Ref<HighlightRenderer> renderer = core::Finder::FindOrThrow<HighlightRenderer>();
    // A highlight this screen does not have costs only the highlight, not the rest of the match's sequence.
    try {
        renderer->SetVisible(message->key, message->show);
    } catch (const KeyNotFoundException& error) {
        core::Debug::LogError(std::string("[ShowHighlightMessageCommand] ") + error.what());
    }
    co_return;
}

}  // namespace kvr::playmat
