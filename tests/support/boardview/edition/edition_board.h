#pragma once

#include <memory>
#include <string>

#include "boardview/commands/entity_commands.h"
#include "boardview/views/entity_view.h"
#include "boardview/views/view_manager.h"
#include "engine/drawing/meshes/mesh_renderer.h"
#include "support/match/edition/edition_client.h"

namespace kvr::testing {

/// The fixture edition's view manager. The scene authors every pile, so it has nothing to set up.
class EditionViewManager final : public boardview::ViewManager {
public:
    static void Describe(engine::Type<EditionViewManager>& type);

protected:
    void init() override {}
};

/// Binds a pile view of the edition's scene to its pile in the mirror: a pile of the playmat by name when `seat` is
/// "Playmat", else the named pile of the local player ("Player") or of the other seat ("Opponent").
class EditionPileData final : public boardview::EntityViewDataProvider {
public:
    static void Describe(engine::Type<EditionPileData>& type);

    data::EntityPtr ProvideData(const boardview::EntityInitializationContext& context) override;

    std::string seat = "Player";
    std::string pile;
};

/// The art of one kind of card, by the card entity's name.
struct EditionFace {
    static void Describe(engine::Type<EditionFace>& type);

    std::string name;
    engine::Ref<engine::Material> material;
};

/// Shows the face of the card that its piece stands for once the card is introduced, and the back while it is not.
class EditionCardFace final : public engine::Component {
public:
    static void Describe(engine::Type<EditionCardFace>& type);

    void OnLateFrame() override;

    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::Material> back;
    std::vector<EditionFace> faces;

private:
    std::optional<std::string> shown;
    bool showing = false;
};

/// Plays a game state on the board: the mirror is made anew, the board lets go of the old one and binds its views to
/// the new one.
class EditionBoardGameStateCommand final : public EditionGameStateCommand {
public:
    using EditionGameStateCommand::EditionGameStateCommand;

private:
    engine::Routine execute() override;
};

/// Adds an entity as the board's own command does, and gives it a piece in the view of its pile at once, face down
/// until it is introduced: every card of the edition is dealt into a deck that nobody sees, and only a card with a
/// piece can fly from pile to pile.
class EditionEntityAddedCommand final : public commands::Command {
public:
    explicit EditionEntityAddedCommand(std::shared_ptr<net::EntityAdded> message);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::EntityAdded> message;
    std::shared_ptr<boardview::ZindleEntityAddedCommand> added;
};

/// Takes a destroyed entity's piece off the board before the board's own command takes the entity out of the mirror.
class EditionEntityDestroyedCommand final : public commands::Command {
public:
    explicit EditionEntityDestroyedCommand(std::shared_ptr<net::EntityDestroyed> message);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::EntityDestroyed> message;
    std::shared_ptr<boardview::ZindleEntityDestroyedCommand> destroyed;
};

/// Registers the board's types, and its commands for game states, added and destroyed entities in place of the
/// client's and the board's; after `RegisterEditionClientTypes`
/// and before the one building of the message-command table.
void RegisterEditionBoardTypes();

}  // namespace kvr::testing
