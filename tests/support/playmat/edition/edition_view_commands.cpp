#include "support/playmat/edition/edition_view_commands.h"

#include <algorithm>

#include "boardview/views/unit_view.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "data/lookup/flavored_class_factory.h"
#include "engine/canvas/graphics/rich_label.h"
#include "match/model/match_model.h"
#include "match/selection/choice_interfaces.h"
#include "playmat/monitor/piece_monitor.h"

namespace kvr::testing {

namespace {

std::shared_ptr<match::IEntityListSelection> entityList(const match::SelectionNodePtr& node) {
    return std::dynamic_pointer_cast<match::IEntityListSelection>(node);
}

std::string promptOf(const match::SelectionNodePtr& node) {
    const auto text = node ? node->Prompt() : nullptr;
    return text ? text->DisplayText() : "";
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
    return {};
}

}  // namespace

EditionChoiceCommand::EditionChoiceCommand(std::shared_ptr<match::SelectionCommand> previous, bool fromCancel,
                                           std::string leaveKey)
    : SelectionCommand(std::move(previous), fromCancel),
      leaveKey(std::move(leaveKey)),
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
        prompt->ResetClicks();
        prompt->Show(promptOf(Node()), std::nullopt, leaveText());
    }
    co_return;
}

engine::Routine EditionChoiceCommand::exitFromAdvance() {
    if (pointer) {
        pointer->DisableClick();
        pointer->DisableClickAndDrag();
        pointer->ClearDragging();
        pointer->ClearDropped();
        if (const auto monitor = pointer->GamePieceMonitor()) monitor->SetValidTargets(nullptr);
    }
    if (!prompt) co_return;
    co_yield prompt->Hide();
    // The scene may have gone meanwhile, with the bar.
    if (!prompt) co_return;
    // The bar stays on the screen: what it asked and its button go with the offer, and the next offer brings its own.
    if (prompt->promptText) prompt->promptText->SetText("");
    if (prompt->buttonBox) prompt->buttonBox->SetActive(false);
}

engine::Routine EditionChoiceCommand::idle() {
    while (!Finished()) {
        if (const std::optional<core::EntityID> picked = pickedPiece()) {
            choose(*picked);
            co_return;
        }
        if (prompt && prompt->Cancelled && leaveText()) {
            prompt->ResetClicks();
            leave();
            co_return;
        }
        co_yield engine::NextFrame;
    }
}

std::optional<core::EntityID> EditionChoiceCommand::pickedPiece() const {
    if (!pointer) return std::nullopt;
    const std::vector<core::EntityID> pieces = choosable();
    const auto offered = [&](const data::EntityPtr& entity) {
        return entity && std::ranges::find(pieces, entity->EntityID) != pieces.end();
    };
    if (const data::EntityPtr dropped = pointer->Dropped()) {
        const auto monitor = pointer->GamePieceMonitor();
        const bool onTarget = monitor && monitor->DropTarget().has_value();
        // A piece let go elsewhere goes back to its place, and the offer stays open.
        if (!onTarget || !offered(dropped)) pointer->ClearDragging();
        pointer->ClearDropped();
        if (monitor) monitor->Clear();
        if (onTarget && offered(dropped)) return dropped->EntityID;
        return std::nullopt;
    }
    if (offered(pointer->LastClicked())) return pointer->LastClicked()->EntityID;
    return std::nullopt;
}

std::vector<core::EntityID> EditionChoiceCommand::choosable() const {
    const auto list = entityList(Node());
    return list ? list->AvailableSelections() : std::vector<core::EntityID>{};
}

std::optional<std::string> EditionChoiceCommand::leaveText() const {
    const auto node = Node();
    if (!node || !node->MayAdvance()) return std::nullopt;
    return core::L::Localize(leaveKey);
}

void EditionChoiceCommand::choose(const core::EntityID& entity) {
    const auto node = Node();
    if (!node || !entityList(node)) return;
    entityList(node)->Select(entity);
    if (node->MayAdvance()) node->Root()->Advance();
}

void EditionChoiceCommand::leave() {
    if (const auto node = Node(); node && node->MayAdvance()) node->Root()->Advance();
}

void EditionOfferLight::Describe(engine::Type<EditionOfferLight>& type) {
    type.Base<engine::Component>().Field("light", &EditionOfferLight::light);
}

void EditionOfferLight::OnLateFrame() {
    if (!light) return;
    if (!pointer) pointer = core::Finder::TryFind<playmat::WuxClickAndDrag>();
    const auto unit = GetComponent<boardview::UnitView>();
    const bool lit = pointer && !pointer->DisableSelections() && unit && unit->data &&
                     pointer->Clickable().contains(unit->data->EntityID);
    if (light->ActiveSelf() != lit) light->SetActive(lit);
}

void EditionPlayCommand::Describe(engine::Type<EditionPlayCommand>& type) {
    type.Base<match::SelectionCommand>()
        .Mark(data::FlavoredClassAttribute{{""}})
        .Mark(data::FlavoredConstructor::Of<EditionPlayCommand, std::shared_ptr<match::SelectionCommand>, bool>());
}

void EditionAimCommand::Describe(engine::Type<EditionAimCommand>& type) {
    type.Base<match::SelectionCommand>()
        .Mark(data::FlavoredClassAttribute{{"EntityListTargetInformation"}})
        .Mark(data::FlavoredConstructor::Of<EditionAimCommand, std::shared_ptr<match::SelectionCommand>, bool>());
}

}  // namespace kvr::testing
