/*
 * Binds the client actions of a match, and the player's touch report, to their field names. The
 * actions share ClientAction as their base, while the report builds directly on GameMessage.
 */
#include "net/records/client_actions.h"

namespace kvr::net {

using engine::Type;

void ClientAction::Describe(Type<ClientAction>& type) {
    // Adds no fields; it only places the actions in the type hierarchy under GameMessage.
    type.Base<GameMessage>();
}

void ShowPopup::Describe(Type<ShowPopup>& type) {
    type.Base<ClientAction>()
        .Field("text", &ShowPopup::text)
        .Field("title", &ShowPopup::title)
        .Field("instructionString", &ShowPopup::instructionString)
        .Field("handle", &ShowPopup::handle)
        .Field("blocking", &ShowPopup::blocking)
        .Field("modal", &ShowPopup::modal);
}

ShowPopup::ShowPopup(core::LocalizableTextPtr text, core::LocalizableTextPtr title,
                     core::LocalizableTextPtr instructionString, std::optional<core::PopupID> handle, bool blocking,
                     bool modal)
    : text(std::move(text)),
      title(std::move(title)),
      instructionString(std::move(instructionString)),
      handle(handle),
      blocking(blocking),
      modal(modal) {}

void ShowCutScene::Describe(Type<ShowCutScene>& type) {
    // The field name is all lower case, unlike the member and the other fields here.
    type.Base<ClientAction>().Field("cutscenekey", &ShowCutScene::CutSceneKey);
}

void TutorialEvent::Describe(Type<TutorialEvent>& type) {
    type.Base<ClientAction>()
        .Named("Quillan.networking.TutorialEvent")
        .Field("tutorialActions", &TutorialEvent::tutorialActions);
}

void InteractedWithAThing::Describe(Type<InteractedWithAThing>& type) {
    // The game's id is an inherited member, set in the constructor's body, so it is not listed
    // here.
    type.Base<GameMessage>()
        .Field("entityID", &InteractedWithAThing::Entity)
        .Field("flavor", &InteractedWithAThing::Flavor);
}

}  // namespace kvr::net
