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
/// says what to do, with a button that goes on without a piece where the node allows it; once the node is left, the bar
/// says nothing and shows no button until the next node.
class EditionChoiceCommand : public match::SelectionCommand {
protected:
    /// `leaveKey` is the text of the prompt bar's button.
    EditionChoiceCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel, std::string leaveKey);

    engine::Routine enterFromAdvance() override;
    engine::Routine exitFromAdvance() override;
    engine::Routine idle() override;

private:
    /// The pieces that the player may choose now.
    std::vector<core::EntityID> choosable() const;
    /// The prompt bar's button, if the node may be left without a piece.
    std::optional<std::string> leaveText() const;
    std::optional<core::EntityID> pickedPiece() const;
    void choose(const core::EntityID& entity);
    void leave();

    const std::string leaveKey;
    engine::Ref<playmat::WuxClickAndDrag> pointer;
    engine::Ref<playmat::PromptRenderer> prompt;
};

/// Lights a piece while the player may choose it: shows the light's object then, and hides it otherwise.
class EditionOfferLight final : public engine::Component {
public:
    static void Describe(engine::Type<EditionOfferLight>& type);

    void OnLateFrame() override;

    engine::Ref<engine::SceneObject> light;

private:
    engine::Ref<playmat::WuxClickAndDrag> pointer;
};

/// The edition's offer, which has no target type: play a card of the hand, or pass when the offer is not forced.
class EditionPlayCommand final : public EditionChoiceCommand {
public:
    static void Describe(engine::Type<EditionPlayCommand>& type);
    EditionPlayCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel)
        : EditionChoiceCommand(std::move(previous), fromCancel, "edition.pass") {}
};

/// A card's step, a list of entities: aim at one, or go on when the step may be left empty, as when it offers none.
class EditionAimCommand final : public EditionChoiceCommand {
public:
    static void Describe(engine::Type<EditionAimCommand>& type);
    EditionAimCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel)
        : EditionChoiceCommand(std::move(previous), fromCancel, "edition.go_on") {}
};

}  // namespace kvr::testing
