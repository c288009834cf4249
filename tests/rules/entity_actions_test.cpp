/*
 * Runs entity actions on a test match and checks what they change and which messages they send.
 * Each test goes through run(), which binds a target as the action's context and starts the action
 * on the main thread; the results can be read as soon as it returns, since no action here waits.
 * Changes are read from the entity tree and the attributes, messages from sentMessages, Sent() and
 * LastSent. Sent() reports what was sent since its previous call, so a test also calls it just to
 * drop earlier messages.
 */
#include "rules/actions/entity_actions.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/records/entity_messages.h"
#include "rules/context/target_pickers.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::RulesTest;
using ::testing::ElementsAre;

namespace RV = data::RVAttributes;

class EntityActionTest : public RulesTest {
public:
    // The target reaches the action through its context. A Move, for example, gets its destination
    // from the constructor and the card to move from here.
    void run(const ActionPtr& action, const EntityPtr& target) {
        match->Run(Match::MAIN_THREAD, action->WithContext(target));
    }
    EntityPtr deck(int seat = 0) { return match->Pile(seat, "DeckPile"); }
};

// A subtree is told parent before child and branch by branch: "grandchild" comes before "second",
// where a walk level by level would swap the two.
TEST_F(EntityActionTest, AddingTellsOfASubtreeDepthFirst) {
    const EntityPtr root = Entity::Make<Entity>(match, "root");
    const EntityPtr first = Entity::Make<Entity>(match, "first")->MoveTo(root);
    Entity::Make<Entity>(match, "grandchild")->MoveTo(first);
    Entity::Make<Entity>(match, "second")->MoveTo(root);
    run(std::make_shared<AddEntity>(match), root);
    std::vector<std::string> told;
    for (const auto& message : sentMessages) {
        if (const auto introduced = std::dynamic_pointer_cast<net::EntityIntroduced>(unwrapped(message))) {
            told.push_back(*introduced->EntityName);
        }
    }
    EXPECT_THAT(told, ElementsAre("root", "first", "grandchild", "second"));
    // The parent IDs come in the same order as the names. The root hangs under nothing and tells
    // no ID; each later entity names a parent that was told before it, so a receiver can attach it
    // at once.
    std::vector<std::optional<core::EntityID>> parents;
    for (const auto& message : sentMessages) {
        if (const auto added = std::dynamic_pointer_cast<net::EntityAdded>(unwrapped(message))) {
            parents.push_back(added->ParentEntityID);
        }
    }
    EXPECT_THAT(parents, ElementsAre(std::nullopt, root->EntityID, first->EntityID, root->EntityID));
    // Four entities with one EntityAdded and one EntityIntroduced each make eight messages.
    EXPECT_EQ(Sent().size(), 8);
}

TEST_F(EntityActionTest, MovesTellTheIndexInTheNewParentAfterTheMove) {
    const EntityPtr hand = match->Pile(0, "HandPile");
    struct Row {
        EntityPtr destination;
        int position;
        int expected;
    };
    const EntityPtr card = deck()->ChildAt(0);
    // The rows run in order on the same card, so each starts where the last one left it. Position
    // -1 appends: back from the hand, the card joins the two cards left in the deck and lands at
    // index 2. The index is counted after the card has left its old place, which matters when it
    // moves within one pile.
    for (const Row& row : {Row{hand, -1, 0}, Row{deck(), -1, 2}, Row{deck(), 0, 0}, Row{deck(), 1, 1}}) {
        run(std::make_shared<Move>(row.destination, match, row.position), card);
        EXPECT_EQ(LastSent<net::EntityMoved>()->PositionInParent, row.expected);
        EXPECT_EQ(row.destination->ChildAt(row.expected), card);
    }
    // The last row left the moved card at index 1 and the hand empty, so the draw takes another
    // card and the hand then holds exactly one.
    const EntityPtr top = deck()->ChildAt(0);
    run(std::make_shared<DrawCard>(deck(), hand, match), match->Playmat);
    EXPECT_EQ(hand->Children().size(), 1);
    EXPECT_EQ(hand->ChildAt(0), top);
    Sent();
    run(std::make_shared<DrawCard>(match->discard, hand, match), match->Playmat);
    EXPECT_TRUE(Sent().empty());
}

// Destroying is not recursive: the pile leaves the match's entities and its parent's children,
// while its cards stay registered and still name the pile as their parent. Only one message goes
// out, with none for the cards.
TEST_F(EntityActionTest, DestroyingTellsOfTheTargetAloneAndLeavesItsChildren) {
    const EntityPtr pile = deck();
    const EntityPtr card = pile->ChildAt(0);
    run(std::make_shared<DestroyEntity>(match), pile);
    EXPECT_THAT(Sent(), ElementsAre("all: EntityDestroyed"));
    EXPECT_FALSE(match->Entities.contains(pile->EntityID));
    EXPECT_EQ(match->players[0]->GetChild("DeckPile"), nullptr);
    EXPECT_EQ(card->GetParent(), pile);
    EXPECT_TRUE(match->Entities.contains(card->EntityID));
}

TEST_F(EntityActionTest, AttributesChangeAndTellTheirValueAtThatMoment) {
    const EntityPtr card = deck()->ChildAt(0);
    run(std::make_shared<ModifyAttribute>(RV::Level, 3, match), card);
    EXPECT_EQ(card->GetAttributeValue(RV::Level, 0), 3);
    // The sum wraps round instead of stopping at the limit: 3 + 2147483647 becomes -2147483646,
    // which is INT32_MIN + 2. The message carries the same wrapped number.
    run(std::make_shared<ModifyAttribute>(RV::Level, INT32_MAX, match), card);
    EXPECT_EQ(card->GetAttributeValue(RV::Level, 0), INT32_MIN + 2);
    EXPECT_EQ(LastSent<net::AttributeModified>()->Attribute->Value(), engine::Value(INT32_MIN + 2));

    // What is told is the value as it was, even when its list changes afterwards.
    const auto list = std::make_shared<std::vector<int>>(std::vector{1});
    run(std::make_shared<ChangeAttribute<data::SharedList<int>>>(data::CoreAttributes::TutorialEventTriggers, list,
                                                                 match),
        card);
    // The message is kept and rendered before and after the push, so a message that read the
    // shared list only when rendered would fail here.
    const auto told = LastSent<net::AttributeModified>();
    const std::string before = told->Attribute->ValueAsString();
    list->push_back(2);
    EXPECT_EQ(told->Attribute->ValueAsString(), before);
}

// Appending puts a new list in the attribute, so whoever still holds the old pointer sees no
// change.
TEST_F(EntityActionTest, AppendingToAListLeavesTheOldListAsItWas) {
    namespace Core = data::CoreAttributes;
    const auto shared = std::make_shared<std::vector<int>>(std::vector{1000});
    match->Playmat->SetAttribute(Core::TutorialEventTriggers, shared);
    run(std::make_shared<AddToIntListAttribute>(Core::TutorialEventTriggers, 1001, match), match->Playmat);
    EXPECT_THAT(*shared, ElementsAre(1000));
    EXPECT_THAT(*match->Playmat->GetAttributeValue(Core::TutorialEventTriggers, nullptr), ElementsAre(1000, 1001));
    const EntityPtr card = deck()->ChildAt(0);
    // The card has no such list yet; appending then starts from an empty one and gives just the 7.
    run(std::make_shared<AddToIntListAttribute>(Core::TutorialEventTriggers, 7, match), card);
    EXPECT_THAT(*card->GetAttributeValue(Core::TutorialEventTriggers, nullptr), ElementsAre(7));
}

TEST_F(EntityActionTest, AReactionJoinsACopyOfThePlayersList) {
    const auto player = match->players[1];
    const auto reaction = std::make_shared<data::OpponentReaction>(core::EntityID::New(), core::EntityID::New(), 2,
                                                                   core::EntityID::New());
    run(std::make_shared<AddReaction>(player, reaction, match), match->Playmat);
    const auto first = player->GetAttributeValue(RV::Reactions, nullptr);
    // Adding the same reaction again is no error and is not filtered out: the new list has two
    // entries, while the list fetched after the first call keeps its one.
    run(std::make_shared<AddReaction>(player, reaction, match), match->Playmat);
    EXPECT_EQ(first->size(), 1);
    EXPECT_EQ(player->GetAttributeValue(RV::Reactions, nullptr)->size(), 2);
    EXPECT_EQ(reaction->ToString(), "[OpponentReaction ability=" + reaction->Ability.ToString() + "]");
}

// The callback runs before the entity is told of: the Level it sets is already in the
// introduction's attributes. The Points of 3 are not set here, so they come with the archetype.
TEST_F(EntityActionTest, CreatingMakesSetsUpAndTellsOfTheEntity) {
    run(std::make_shared<CreateEntity>(match->archetypes->kinds[2], match->discard, match,
                                       [](const EntityPtr& made) { made->SetAttribute(RV::Level, 5); }),
        match->Playmat);
    const EntityPtr made = match->discard->Children().back();
    EXPECT_EQ(made->GetAttributeValue(RV::Points, 0), 3);
    EXPECT_THAT(Sent(), ElementsAre("all: EntityAdded", "all: EntityIntroduced"));
    EXPECT_EQ(LastSent<net::EntityIntroduced>()->AttributeMap.GetAttribute(RV::Level)->Value(), 5);
}

}  // namespace
}  // namespace kvr::rules
