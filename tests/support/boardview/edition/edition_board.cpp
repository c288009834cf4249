/*
 * Binds the scene's pile views to entities of the mirror, paints card faces, and registers three
 * message commands that keep the views in step with the mirror. The game state command empties the
 * view manager before it rebuilds the mirror, and lets the views bind only afterwards. The other
 * two wrap the board's own command in opposite orders: a piece is made after its entity is added,
 * but taken away before its entity is removed. Card faces wait for no message, as they look at
 * their unit's data late in the frame.
 */
#include "support/boardview/edition/edition_board.h"

#include "boardview/containers/container_view.h"
#include "boardview/register_types.h"
#include "core/services/finder.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"

namespace kvr::testing {

namespace {

// Searches direct children only and returns the first match. A null parent gives null, so callers
// can pass on what they looked up unchecked. A child without a name matches nothing, since an
// empty optional equals no string.
data::EntityPtr childNamed(const data::EntityPtr& parent, const std::string& name) {
    if (!parent) return nullptr;
    for (const data::EntityPtr& child : parent->Children()) {
        if (child->EntityName() == name) return child;
    }
    return nullptr;
}

}  // namespace

void EditionViewManager::Describe(engine::Type<EditionViewManager>& type) {
    type.Base<boardview::ViewManager>();
}

void EditionPileData::Describe(engine::Type<EditionPileData>& type) {
    type.Base<boardview::EntityViewDataProvider>()
        .Field("seat", &EditionPileData::seat)
        .Field("pile", &EditionPileData::pile);
}

data::EntityPtr EditionPileData::ProvideData(const boardview::EntityInitializationContext& context) {
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(context.entities);
    if (!entities) return nullptr;
    if (seat == "Playmat") return childNamed(entities->Playmat, pile);
    const auto model = core::Finder::TryFind<match::MatchModel>();
    const data::EntityPtr local = model ? model->GetPlayer() : nullptr;
    // Without this return, a null local player would differ from each player, and "Opponent" would
    // bind to the first one.
    if (!local) return nullptr;
    for (const data::EntityPtr& player : entities->Players) {
        // True for the local player when the seat is "Player", and for another player with any
        // other seat text. With players A and B and B local, "Opponent" stops at A (false ==
        // false), while "Player" passes A and stops at B. The search ends at that player even if
        // it has no such pile.
        if ((player == local) == (seat == "Player")) return childNamed(player, pile);
    }
    return nullptr;
}

void EditionFace::Describe(engine::Type<EditionFace>& type) {
    type.Field("name", &EditionFace::name).Field("material", &EditionFace::material);
}

void EditionCardFace::Describe(engine::Type<EditionCardFace>& type) {
    type.Base<engine::Component>()
        .Field("renderer", &EditionCardFace::renderer)
        .Field("back", &EditionCardFace::back)
        .Field("faces", &EditionCardFace::faces);
}

void EditionCardFace::OnLateFrame() {
    const auto unit = GetComponent<boardview::UnitView>();
    const std::optional<std::string> name =
        unit && unit->data && unit->data->Introduced() ? unit->data->EntityName() : std::nullopt;
    // An unintroduced card has an empty name, which equals the initial `shown`. `showing` makes
    // the first frame go on regardless, so that the back gets painted.
    if (showing && name == shown) return;
    showing = true;
    shown = name;
    engine::Ref<engine::Material> chosen = back;
    // The back stays chosen when no face has the name; if several do, the last one wins.
    for (const EditionFace& face : faces) {
        if (name == face.name) chosen = face.material;
    }
    if (renderer && !renderer->materials.empty() && chosen) renderer->materials.front() = chosen;
}

engine::Routine EditionBoardGameStateCommand::execute() {
    const auto views = core::Finder::TryFind<boardview::ViewManager>();
    if (views) views->Clear();
    InitializeMirror(*message);
    if (views) views->OnDeserialize();
    co_return;
}

EditionEntityAddedCommand::EditionEntityAddedCommand(std::shared_ptr<net::EntityAdded> message)
    : message(message), added(std::make_shared<boardview::ZindleEntityAddedCommand>(message)) {}

engine::Routine EditionEntityAddedCommand::execute() {
    co_yield added;
    const auto views = core::Finder::TryFind<boardview::ViewManager>();
    data::EntityPtr entity;
    // The board's command may already have made a view, and a second piece for the same entity
    // must not follow.
    if (!views || !message->EntityID || views->HasViewFor(*message->EntityID) ||
        !match::EntitiesProvider::Find()->Entities()->TryGetValue(*message->EntityID, entity)) {
        co_return;
    }
    const data::EntityPtr parent = entity->Parent();
    if (!parent || !views->HasContainerViewFor(parent->EntityID)) co_return;
    const auto container =
        views->ViewFor(parent->EntityID, boardview::ViewLayers::Container).As<boardview::ContainerView>();
    // The index is read from the mirror, so the piece takes the same place among its siblings as
    // the entity has.
    const std::vector<int> slots{parent->Children().IndexOf(entity)};
    if (container) container->CreateViews({entity}, &slots);
}

EditionEntityDestroyedCommand::EditionEntityDestroyedCommand(std::shared_ptr<net::EntityDestroyed> message)
    : message(message), destroyed(std::make_shared<boardview::ZindleEntityDestroyedCommand>(message)) {}

engine::Routine EditionEntityDestroyedCommand::execute() {
    const auto views = core::Finder::TryFind<boardview::ViewManager>();
    if (views && message->EntityID && views->HasViewFor(*message->EntityID)) {
        if (const auto unit = views->ViewFor(*message->EntityID).As<boardview::UnitView>()) unit->UnparentAndDespawn();
    }
    // Outside the condition, so the entity leaves the mirror even when it had no view or there is
    // no view manager.
    co_yield destroyed;
}

void RegisterEditionBoardTypes() {
    boardview::RegisterTypes();
    engine::Types::Register<EditionViewManager, EditionPileData, EditionFace, EditionCardFace>();
    match::MessageCommands::Register<EditionBoardGameStateCommand, net::SerializedGameState>(true);
    match::MessageCommands::Register<EditionEntityAddedCommand, net::EntityAdded>(true);
    match::MessageCommands::Register<EditionEntityDestroyedCommand, net::EntityDestroyed>(true);
}

}  // namespace kvr::testing
