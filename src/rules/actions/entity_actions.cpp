/*
 * Changes the entity tree and attributes on the server side of a match and yields the messages
 * that tell of it. Each action makes its change first and then builds the message, so the message
 * describes the new state. Larger actions hand over to smaller ones: CreateEntity ends in
 * AddEntity, DrawCard in Move, and the attribute actions in ChangeAttribute, which sets the value
 * and sends attributeModified.
 */
#include "rules/actions/entity_actions.h"

#include "core/collections/list_util.h"
#include "data/attributes/rv_attributes.h"
#include "net/records/entity_messages.h"
#include "rules/base/archetypes.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/context/target_pickers.h"
#include "rules/reactions/action_decorators.h"

namespace kvr::rules {

// The header declares these two instantiations extern, so units that include it rely on the
// definitions made here.
template class ChangeAttribute<std::optional<int>>;
template class ChangeAttribute<data::SharedList<int>>;

namespace {

// Messages go out unsanitized by default; attributeModified is the one caller here that asks for
// sanitizing.
ActionPtr send(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match, bool sanitize = false) {
    return ActionDecorators::Send(std::move(message), match, true, sanitize);
}

}  // namespace

ActionPtr attributeModified(const core::EntityID& entity, data::ReadOnlyAttribute attribute, const MatchPtr& match) {
    auto modified = std::make_shared<net::AttributeModified>();
    modified->EntityID = entity;
    modified->Attribute = std::move(attribute);
    return send(std::move(modified), match, true);
}

Steps AddEntity::execute() {
    const EntityPtr target = context->Target();
    auto added = std::make_shared<net::EntityAdded>();
    added->EntityID = target->EntityID;
    // The parent and owner are filled in only where they exist; otherwise those fields keep their
    // defaults.
    if (const EntityPtr parent = target->GetParent()) added->ParentEntityID = parent->EntityID;
    if (const PlayerEntityPtr owner = target->GetOwningPlayer()) added->OwningPlayerID = owner->AccountID;
    ActionPtr tellAdded = send(std::move(added), Match());
    co_yield tellAdded;
    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->EntityID = target->EntityID;
    introduced->AttributeMap = target->SerializeAttributes().AsReadOnly();
    introduced->EntityName = target->Name;
    ActionPtr tellIntroduced = send(std::move(introduced), Match());
    co_yield tellIntroduced;
    const EntityList children = target->Children();
    // Children follow after both messages of their parent, so a receiver hears of an entity before
    // anything that names it as parent.
    for (const EntityPtr& child : children) {
        ActionPtr below = MakeAction<AddEntity>(Match())->WithContext(child);
        co_yield below;
    }
}

Steps CreateEntity::execute() {
    const std::shared_ptr<Archetypes> catalogue = ArchetypesSingleton::getArchetypes();
    if (!catalogue) throw engine::InvalidOperationException("There is no catalogue of archetypes");
    const EntityPtr made = catalogue->CreateEntity(archetype, Match(), nullptr, parent);
    // The callback runs before AddEntity serializes the attributes, so what it sets is already
    // part of the first message about the entity.
    if (postCreate) postCreate(made);
    ActionPtr tell = MakeAction<AddEntity>(Match())->WithContext(made);
    co_yield tell;
}

Steps DestroyEntity::execute() {
    // This pointer keeps the entity alive after the tree and the match let go of it; its ID is
    // still needed for the message.
    const EntityPtr target = context->Target();
    target->MoveTo(nullptr);
    OwnMatch().Entities.erase(target->EntityID);
    auto destroyed = std::make_shared<net::EntityDestroyed>();
    destroyed->EntityID = target->EntityID;
    ActionPtr tell = send(std::move(destroyed), Match());
    co_yield tell;
}

Steps Move::execute() {
    // Checked before the target is touched, so a missing destination leaves the tree as it was.
    if (!destination) throw engine::ArgumentNullException("destination");
    const EntityPtr target = context->Target();
    if (positionInParent == -1) {
        target->MoveTo(destination);
    } else {
        target->MoveTo(destination, positionInParent);
    }
    auto moved = std::make_shared<net::EntityMoved>();
    moved->EntityID = target->EntityID;
    moved->DestinationID = destination->EntityID;
    // The index is looked up after the move because -1 is no real position: a card put at the end
    // behind three others is reported at index 3.
    moved->PositionInParent =
        core::ListUtil::FirstIndexOf(destination->Children(), [&](const EntityPtr& child) { return child == target; });
    ActionPtr tell = send(std::move(moved), Match());
    co_yield tell;
}

Steps DrawCard::execute() {
    // Drawing from an empty pile ends without a message and leaves `Succeeded` untouched.
    if (from->Children().empty()) co_return;
    ActionPtr move = MakeAction<Move>(to, Match(), -1)->WithContext(from->ChildAt(0));
    co_yield move;
}

Steps Shuffle::execute() {
    ActionPtr tell = pile->Shuffle();
    co_yield tell;
}

Steps ModifyAttribute::execute() {
    const int value = context->Target()->GetAttributeValue(attribute, std::nullopt).value_or(0);
    // Signed overflow is undefined in C++, so the sum is taken unsigned and converted back:
    // 2147483647 plus 1 gives -2147483648.
    const int sum = static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
    ActionPtr change = std::make_shared<ChangeAttribute<std::optional<int>>>(attribute, sum, Match());
    co_yield change;
}

Steps AddToIntListAttribute::execute() {
    const data::SharedList<int> held = context->Target()->GetAttributeValue(attribute, nullptr);
    auto list = held ? std::make_shared<std::vector<int>>(*held) : std::make_shared<std::vector<int>>();
    list->push_back(delta);
    ActionPtr change = std::make_shared<ChangeAttribute<data::SharedList<int>>>(attribute, std::move(list), Match());
    co_yield change;
}

Steps AddReaction::execute() {
    const auto held = player->GetAttributeValue(data::RVAttributes::Reactions, nullptr);
    // Appending to `held` itself would alter the player's current list before ChangeAttribute sets
    // and announces the new one.
    auto list = held ? std::make_shared<std::vector<std::shared_ptr<data::OpponentReaction>>>(*held)
                     : std::make_shared<std::vector<std::shared_ptr<data::OpponentReaction>>>();
    list->push_back(reaction);
    // ChangeAttribute works on its context's target, which need not be this player, so the player
    // is set as the target explicitly.
    ActionPtr change = ActionDecorators::Targeting(
        std::make_shared<ChangeAttribute<decltype(list)>>(data::RVAttributes::Reactions, std::move(list), Match()),
        EntityList{player});
    co_yield change;
}

}  // namespace kvr::rules
