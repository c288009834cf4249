#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/effects/fx_helper.h"
#include "boardview/views/zindle_view.h"
#include "commands/base/command.h"
#include "engine/base/ordered_map.h"
#include "match/commands/client_actions.h"

namespace kvr::playmat {

/// The match screen's named highlights: persistent effects that the server, cut-scenes and tutorials switch on and
/// off by key, views that play highlight animations, and the effects that answer the player's interaction.
class HighlightRenderer : public engine::Component {
public:
    static constexpr const char* HintInteractive = "Interactive";

    static void Describe(engine::Type<HighlightRenderer>& type);

    void RegisterHelper(const engine::Ref<boardview::FXHelper>& helper) { fxHelpers.push_back(helper); }
    /// Replaces any earlier view of the key.
    void RegisterView(const std::string& key, const engine::Ref<boardview::ZindleView>& view);
    /// None for an unknown key.
    engine::Ref<boardview::ZindleView> GetView(const std::string& viewKey) const;
    /// The first registered helper that holds the key; none when no helper does.
    engine::Ref<boardview::FXHelper> HelperFor(const std::string& key) const;
    /// Spawns and keeps, or ends, the persistent effect of the key. Throws `KeyNotFoundException` for a key that no
    /// helper holds.
    void SetVisible(const std::string& key, bool isVisible);
    /// With true, the effect spawned under the key answers the interaction from now on, and a key that no helper
    /// holds throws `KeyNotFoundException`; with false it no longer does.
    void AddInteractionResponder(const std::string& key, bool val);
    void RespondToInteraction(bool isInteracting);

    std::vector<engine::Ref<boardview::FXHelper>> fxHelpers;

private:
    engine::Ref<boardview::FXHelper> helperOrThrow(const std::string& key) const;

    engine::OrderedMap<std::string, engine::Ref<boardview::ZindleView>> views;
    engine::OrderedMap<std::string, engine::Ref<boardview::FXUnit>> interactionResponders;
};

/// Shows or hides a highlight of the match screen; finishes in the frame it starts.
class ShowHighlightMessageCommand : public commands::Command {
public:
    explicit ShowHighlightMessageCommand(std::shared_ptr<match::ShowHighlightMessage> message)
        : message(std::move(message)) {}

protected:
    engine::Routine execute() override;

private:
    std::shared_ptr<match::ShowHighlightMessage> message;
};

}  // namespace kvr::playmat
