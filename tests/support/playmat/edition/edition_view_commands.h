#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/selection/selection_command.h"
#include "playmat/hud/prompt_renderer.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::testing {

/// What the fixture edition's view commands share, for a node that offers a list of entities: the player taps one of
/// its pieces through the pointer controller, or drags it onto the player's discard pile, the one valid target that the
/// piece monitor knows (a piece let go anywhere else goes back to its place and chooses nothing), and the prompt bar
/// says what to do, with a button that goes on without a piece where the node allows it and, for a card's step, one
/// that goes back to the choice of card; once the node is left, the bar says nothing and shows no button until the
/// next node.
class EditionChoiceCommand : public match::SelectionCommand {
protected:
    /// `leaveKey` is the text of the button that goes on without a piece, `backKey` that of the one that goes back
    /// (none for a node without a way back), `promptKey` the text that asks when the server's node asks nothing.
    EditionChoiceCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel, std::string leaveKey,
                         std::optional<std::string> backKey, std::string promptKey);

    engine::Routine enterFromAdvance() override;
    engine::Routine exitFromAdvance() override;
    engine::Routine idle() override;

private:
    /// The pieces that the player may choose now.
    std::vector<core::EntityID> choosable() const;
    /// The prompt bar's button, if the node may be left without a piece.
    std::optional<std::string> leaveText() const;
    /// The button that goes back, if the node has a way back.
    std::optional<std::string> backText() const;
    std::string promptText() const;
    std::optional<core::EntityID> pickedPiece() const;
    void choose(const core::EntityID& entity);
    void leave();
    void goBack();

    const std::string leaveKey;
    const std::optional<std::string> backKey;
    const std::string promptKey;
    engine::Ref<playmat::WuxClickAndDrag> pointer;
    engine::Ref<playmat::PromptRenderer> prompt;
};

/// Lights a piece while the player may choose it, and marks the card being played while the player aims it: shows
/// the light's or the mark's object then, and hides it otherwise.
class EditionOfferLight final : public engine::Component {
public:
    static void Describe(engine::Type<EditionOfferLight>& type);

    void OnLateFrame() override;

    engine::Ref<engine::SceneObject> light;
    engine::Ref<engine::SceneObject> mark;

private:
    engine::Ref<playmat::WuxClickAndDrag> pointer;
};

/// The edition's offer, which has no target type: play a card of the hand, or pass when the offer is not forced.
class EditionPlayCommand final : public EditionChoiceCommand {
public:
    static void Describe(engine::Type<EditionPlayCommand>& type);
    EditionPlayCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel)
        : EditionChoiceCommand(std::move(previous), fromCancel, "edition.pass", std::nullopt, "edition.prompt.play") {}
};

/// A card's step, a list of entities: aim at one, or go on when the step may be left empty, as when it offers none.
class EditionAimCommand final : public EditionChoiceCommand {
public:
    static void Describe(engine::Type<EditionAimCommand>& type);
    EditionAimCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel)
        : EditionChoiceCommand(std::move(previous), fromCancel, "edition.go_on", "edition.back", "edition.prompt.aim") {
    }
};

}  // namespace kvr::testing
