#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "net/records/game_message.h"

/// What the server of a match asks the client itself to do, and what the client tells it of the player's doings.
namespace kvr::net {

/// The base of the actions that the server asks of the client.
struct ClientAction : GameMessage {
    static void Describe(engine::Type<ClientAction>& type);
};

struct ShowPopup : ClientAction {
    static void Describe(engine::Type<ShowPopup>& type);

    ShowPopup() = default;
    ShowPopup(core::LocalizableTextPtr text, core::LocalizableTextPtr title, core::LocalizableTextPtr instructionString,
              std::optional<core::PopupID> handle, bool blocking, bool modal);

    core::LocalizableTextPtr text;
    core::LocalizableTextPtr title;
    core::LocalizableTextPtr instructionString;
    /// By which a later message replaces or clears the pop-up.
    std::optional<core::PopupID> handle;
    bool blocking = false;
    bool modal = false;
};

struct ShowCutScene : ClientAction {
    static void Describe(engine::Type<ShowCutScene>& type);

    ShowCutScene() = default;
    explicit ShowCutScene(std::optional<std::string> key) : CutSceneKey(std::move(key)) {}

    /// Absent in the message that undoes a cut-scene.
    std::optional<std::string> CutSceneKey;
};

/// The steps of a tutorial's script.
struct TutorialEvent : ClientAction {
    static void Describe(engine::Type<TutorialEvent>& type);

    std::vector<data::MutableAttributes> tutorialActions;
};

/// Tells the server that the player touched something of the match.
struct InteractedWithAThing : GameMessage {
    static void Describe(engine::Type<InteractedWithAThing>& type);

    InteractedWithAThing() = default;
    InteractedWithAThing(std::optional<core::GameID> game, std::optional<core::EntityID> entity, std::string flavor)
        : Entity(entity), Flavor(std::move(flavor)) {
        gameID = game;
    }

    std::optional<core::EntityID> Entity;
    std::string Flavor;
};

}  // namespace kvr::net
