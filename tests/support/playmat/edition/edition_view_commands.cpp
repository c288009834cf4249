/*
 * Turns a selection node that lists entities into taps, drags and prompt buttons, and the player's
 * answer back into calls on that node. On entry the choosable pieces go to the pointer, the drop
 * target to the piece monitor and the question to the prompt bar; the idle routine then polls
 * pointer and bar once a frame until an answer comes, and the exit routine takes the offer down
 * again. Nodes are advanced and cancelled through their root. The light component works apart from
 * the commands: each late frame it reads the same pointer and the current node, and shows or hides
 * its two objects.
 */
#include "support/playmat/edition/edition_view_commands.h"

#include <algorithm>

#include "boardview/views/unit_view.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "data/lookup/flavored_class_factory.h"
#include "engine/canvas/graphics/rich_label.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/selection_node_command_factory.h"
#include "playmat/monitor/piece_monitor.h"

namespace kvr::testing {

namespace {

// Null both for a null node and for a node of another kind, so callers treat the two alike:
// nothing to choose.
std::shared_ptr<match::IEntityListSelection> entityList(const match::SelectionNodePtr& node) {
    return std::dynamic_pointer_cast<match::IEntityListSelection>(node);
}

std::string promptOf(const match::SelectionNodePtr& node) {
    const auto text = node ? node->Prompt() : nullptr;
    return text ? text->DisplayText() : "";
}

/// The card that the player plays while aiming it: the choice of the offer's root.
std::optional<core::EntityID> playedCard(const match::SelectionNodePtr& node) {
    // A node without a parent is the offer itself, where no card is being played yet.
    if (!node || !node->Parent()) return std::nullopt;
    const auto root = std::dynamic_pointer_cast<match::IEntityListSelection>(node->Parent());
    if (!root || root->PreviousSelections().empty()) return std::nullopt;
    return root->PreviousSelections().front();
}

std::optional<std::string> nameOf(const core::EntityID& id) {
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    data::EntityPtr entity;
    // The provider can exist before its entities do, hence the test of Initialized before the
    // lookup.
    if (!provider || !provider->Initialized() || !provider->Entities()->TryGetValue(id, entity)) return std::nullopt;
    return entity->EntityName();
}

/// Where a dragged piece is let go to choose it: the player's discard pile, where a chosen card ends up, a played one
/// with the hand and a bought one at once. Empty without a mirror.
std::vector<core::EntityID> dropTargets() {
    const auto model = core::Finder::TryFind<match::MatchModel>();
    const data::EntityPtr player = model ? model->GetPlayer() : nullptr;
    if (!player) return {};
    for (const data::EntityPtr& pile : player->Children()) {
        if (pile->EntityName() == "Discard") return {pile->EntityID};
    }
    // Without the pile taps still choose, since a drop target is asked for only when a piece was
    // dragged.
    return {};
}

}  // namespace

// Either service may be missing, which leaves its reference empty, so the routines test each
// before use.
EditionChoiceCommand::EditionChoiceCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel,
                                           std::string leaveKey, std::optional<std::string> backKey,
                                           std::string promptKey)
    : SelectionCommand(std::move(previous), fromCancel),
      leaveKey(std::move(leaveKey)),
      backKey(std::move(backKey)),
      promptKey(std::move(promptKey)),
      pointer(core::Finder::TryFind<playmat::WuxClickAndDrag>()),
      prompt(core::Finder::TryFind<playmat::PromptRenderer>()) {}

engine::Routine EditionChoiceCommand::enterFromAdvance() {
    const std::vector<core::EntityID> pieces = choosable();
    if (pointer) {
        pointer->EnableClick(pieces);
        pointer->EnableClickAndDrag(pieces);
        if (const auto monitor = pointer->GamePieceMonitor())
            monitor->SetValidTargets(std::make_shared<const std::vector<core::EntityID>>(dropTargets()));
    }
    if (prompt) {
        // Clicks left from an earlier question would otherwise be read by idle() as the answer to
        // this one.
        prompt->ResetClicks();
        // A step that may be left empty goes on by the first button, and back by the second; an offer passes by the
        // second.
        if (backKey) {
            // Here the first button is read back as Accepted and the second as Cancelled; idle()
            // relies on this order.
            prompt->Show(promptText(), leaveText(), backText());
        } else {
            // With no first button, passing arrives as Cancelled. The play command takes this
            // branch, as it has no back key.
            prompt->Show(promptText(), std::nullopt, leaveText());
        }
    }
    co_return;
}

// Undoes what entering set up: no piece stays clickable or draggable, and no drag, drop or target
// is carried over into the next node.
engine::Routine EditionChoiceCommand::exitFromAdvance() {
    if (pointer) {
        pointer->DisableClick();
        pointer->DisableClickAndDrag();
        pointer->ClearDragging();
        pointer->ClearDropped();
        if (const auto monitor = pointer->GamePieceMonitor()) monitor->SetValidTargets(nullptr);
    }
    if (!prompt) co_return;
    // Waits for the bar to hide, which may take frames, so the reference must be tested again
    // afterwards.
    co_yield prompt->Hide();
    // The scene may have gone meanwhile, with the bar.
    if (!prompt) co_return;
    // The bar stays on the screen: what it asked and its button go with the offer, and the next offer brings its own.
    if (prompt->promptText) prompt->promptText->SetText("");
    if (prompt->buttonBox) prompt->buttonBox->SetActive(false);
}

engine::Routine EditionChoiceCommand::idle() {
    while (!Finished()) {
        // A piece is looked for before the buttons, so if both come in one frame the piece wins.
        if (const std::optional<core::EntityID> picked = pickedPiece()) {
            choose(*picked);
            co_return;
        }
        // The node is asked again at the click, through leaveText(), so that the button counts
        // only while the node may advance.
        if (prompt && prompt->Accepted && backKey && leaveText()) {
            prompt->ResetClicks();
            leave();
            co_return;
        }
        if (prompt && prompt->Cancelled) {
            prompt->ResetClicks();
            // One flag has two meanings: back for a step with a back key, pass for an offer
            // without one. If the node allows neither, the click is dropped and the polling goes
            // on.
            if (backKey && backText()) {
                goBack();
                co_return;
            }
            if (!backKey && leaveText()) {
                leave();
                co_return;
            }
        }
        co_yield engine::NextFrame;
    }
}

// Reads the pointer's state and gives the chosen piece, if any. A drop is handled first and used
// up whether it chooses or not, so one drop is judged once; a click counts only for a piece that
// is on offer now.
std::optional<core::EntityID> EditionChoiceCommand::pickedPiece() const {
    if (!pointer) return std::nullopt;
    const std::vector<core::EntityID> pieces = choosable();
    const auto offered = [&](const data::EntityPtr& entity) {
        return entity && std::ranges::find(pieces, entity->EntityID) != pieces.end();
    };
    if (const data::EntityPtr dropped = pointer->Dropped()) {
        const auto monitor = pointer->GamePieceMonitor();
        // Read before the monitor is cleared below, because the result is still needed after that.
        const bool onTarget = monitor && monitor->DropTarget().has_value();
        // A piece let go elsewhere goes back to its place, and the offer stays open.
        if (!onTarget || !offered(dropped)) pointer->ClearDragging();
        pointer->ClearDropped();
        if (monitor) monitor->Clear();
        // The local pointer keeps the entity alive, so its ID can be read although the drop has
        // been cleared.
        if (onTarget && offered(dropped)) return dropped->EntityID;
        return std::nullopt;
    }
    if (offered(pointer->LastClicked())) return pointer->LastClicked()->EntityID;
    return std::nullopt;
}

// Asked of the node on each call rather than stored, so that the answer follows the node's present
// state. Empty when the node offers no list.
std::vector<core::EntityID> EditionChoiceCommand::choosable() const {
    const auto list = entityList(Node());
    return list ? list->AvailableSelections() : std::vector<core::EntityID>{};
}

// Serves as permission and label in one: an empty result means both that no button is shown and
// that a click on it is ignored.
std::optional<std::string> EditionChoiceCommand::leaveText() const {
    const auto node = Node();
    if (!node || !node->MayAdvance()) return std::nullopt;
    return core::L::Localize(leaveKey);
}

std::optional<std::string> EditionChoiceCommand::backText() const {
    const auto node = Node();
    // The offer's root has no parent and so nothing to go back to, whatever its MayCancel() says.
    if (!backKey || !node || !node->Parent() || !node->MayCancel()) return std::nullopt;
    return core::L::Localize(*backKey);
}

// Takes the first text that exists: the node's own prompt, the text for the card being played,
// then the general one. For an aim step of a card named Scout the second key would be
// "edition.prompt.aim.Scout".
std::string EditionChoiceCommand::promptText() const {
    if (std::string asked = promptOf(Node()); !asked.empty()) return asked;
    // The edition's server names no step: each card's step says what it aims at, by the card's name.
    if (const std::optional<core::EntityID> card = playedCard(Node())) {
        if (const std::optional<std::string> name = nameOf(*card); name && core::L::Has(promptKey + "." + *name))
            return core::L::Localize(promptKey + "." + *name);
    }
    return core::L::Localize(promptKey);
}

void EditionChoiceCommand::goBack() {
    if (const auto node = Node(); node && node->MayCancel()) node->Root()->Cancel();
}

// Selects first and advances after, since whether the node may advance can depend on the
// selection. A node without an entity list is left untouched.
void EditionChoiceCommand::choose(const core::EntityID& entity) {
    const auto node = Node();
    if (!node || !entityList(node)) return;
    entityList(node)->Select(entity);
    if (node->MayAdvance()) node->Root()->Advance();
}

// Advances with nothing selected; the node must allow that at this moment, not just when the
// button was shown.
void EditionChoiceCommand::leave() {
    if (const auto node = Node(); node && node->MayAdvance()) node->Root()->Advance();
}

void EditionOfferLight::Describe(engine::Type<EditionOfferLight>& type) {
    type.Base<engine::Component>().Field("light", &EditionOfferLight::light).Field("mark", &EditionOfferLight::mark);
}

// Brings both objects into line with the state of the frame, so nobody has to notify the
// component. The pointer is looked up again until it is found, as it may appear later than the
// piece.
void EditionOfferLight::OnLateFrame() {
    if (!pointer) pointer = core::Finder::TryFind<playmat::WuxClickAndDrag>();
    const auto unit = GetComponent<boardview::UnitView>();
    const bool bound = unit && unit->data;
    // A piece without data, or one seen while selections are disabled, stays dark even if its ID
    // is still listed as clickable.
    const bool lit =
        bound && pointer && !pointer->DisableSelections() && pointer->Clickable().contains(unit->data->EntityID);
    // SetActive is called only on a change, not every frame.
    if (light && light->ActiveSelf() != lit) light->SetActive(lit);
    if (!mark) return;
    const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
    // An empty optional never equals an ID, so while the offer's root is open no card is marked.
    // The test of `bound` must come first, as it guards the access to the unit's data.
    const bool played =
        bound && factory && factory->InSelection() && playedCard(factory->Node()) == unit->data->EntityID;
    if (mark->ActiveSelf() != played) mark->SetActive(played);
}

// The marked constructor lets the factory build the command from the previous command and the
// cancel flag. SelectionCommand is named as the base because the shared class in between declares
// no description of its own.
void EditionPlayCommand::Describe(engine::Type<EditionPlayCommand>& type) {
    type.Base<match::SelectionCommand>()
        .Mark(data::FlavoredClassAttribute{{""}})
        .Mark(data::FlavoredConstructor::Of<EditionPlayCommand, std::shared_ptr<match::SelectionCommand>, bool>());
}

// Same constructor shape as the play command; the flavour is what tells the two apart.
void EditionAimCommand::Describe(engine::Type<EditionAimCommand>& type) {
    type.Base<match::SelectionCommand>()
        .Mark(data::FlavoredClassAttribute{{"EntityListTargetInformation"}})
        .Mark(data::FlavoredConstructor::Of<EditionAimCommand, std::shared_ptr<match::SelectionCommand>, bool>());
}

}  // namespace kvr::testing
