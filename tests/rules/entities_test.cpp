/*
 * Exercises the entity tree of a match: attribute lookup, moves and their bounds, walks,
 * serialising and rebuilding, shuffling, creation through the catalogue or a factory, and entities
 * made from other entities. The tests work on the match that the fixture supplies and hang small
 * named entities on it. A link in the tree has two sides, the parent's child list and the child's
 * parent, and several tests look at both, since some operations change only one. Where a second
 * match is needed, it is created with the value 7.
 */
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "rules/entities/entity_factory.h"
#include "support/core/thrown.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::Fails;
using kvr::testing::RulesTest;
using kvr::testing::TestMatch;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace RV = data::RVAttributes;

class EntityTest : public RulesTest {
public:
    // Without a parent the entity belongs to the match but lies in no pile. With one it goes to
    // the end of the child list, which the expected orders below rely on.
    EntityPtr make(const std::string& name, const EntityPtr& parent = nullptr) {
        auto entity = Entity::Make<Entity>(match, name);
        if (parent) entity->MoveTo(parent);
        return entity;
    }
};

std::vector<std::string> namesOf(const EntityList& entities) {
    std::vector<std::string> names;
    for (const EntityPtr& entity : entities) names.push_back(entity->Name);
    return names;
}

TEST_F(EntityTest, ACardReadsItsArchetypeUntilItSetsItsOwnValue) {
    const EntityPtr card = match->Pile(0, "DeckPile")->ChildAt(1);
    EXPECT_EQ(card->GetAttributeValue(RV::Points, 0), 2);
    card->SetAttribute(RV::Points, 9);
    EXPECT_EQ(card->GetAttributeValue(RV::Points, 0), 9);
    // The card's own value hides the archetype's without changing it, so other cards of that kind
    // still read 2.
    EXPECT_EQ(match->archetypes->kinds[1]->GetAttributeValue(RV::Points, 0), 2);
    EXPECT_EQ(card->EntityName(), "card.Tide");
    // An entity whose name no attribute gives takes its own name as its name attribute.
    const EntityPtr loose = Entity::Make<Entity>(match, "Loose");
    // The order of these lines matters: the attribute is missing until EntityName is called, and
    // that call stores it. Reading the name therefore changes the entity.
    EXPECT_FALSE(loose->GetAttributeValue(data::CoreAttributes::Name, nullptr));
    EXPECT_EQ(loose->EntityName(), "Loose");
    ASSERT_TRUE(loose->GetAttributeValue(data::CoreAttributes::Name, nullptr));
    EXPECT_EQ(loose->GetAttributeValue(data::CoreAttributes::Name, nullptr)->ID(), "Loose");
    EXPECT_EQ(card->GetOwningPlayer(), match->players[0]);
    EXPECT_EQ(match->Entities.at(card->EntityID), card);
}

TEST_F(EntityTest, MovingChecksThePositionFirstAndCountsItAfterTheRemoval) {
    const EntityPtr pile = make("Pile");
    const EntityPtr a = make("a", pile), b = make("b", pile), c = make("c", pile);
    a->MoveTo(pile, 2);
    EXPECT_THAT(namesOf(pile->Children()), ElementsAre("b", "c", "a"));
    // The position is counted without the moved entity. Taking a out of the three leaves two, so 2
    // is the end and 3 is out of range.
    EXPECT_THROW(a->MoveTo(pile, 3), engine::ArgumentOutOfRangeException);
    // The discard is empty here, so 0 is the one position it accepts, as the later move shows.
    EXPECT_THROW(b->MoveTo(match->discard, 1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(b->MoveTo(match->discard, -1), engine::ArgumentOutOfRangeException);
    // The refused moves must leave the order and the parent as they were, which holds only if the
    // position is checked before the entity is taken out.
    EXPECT_THAT(namesOf(pile->Children()), ElementsAre("b", "c", "a"));
    EXPECT_EQ(b->GetParent(), pile);
    b->MoveTo(match->discard, 0);
    // Moving to null takes the entity out of its pile and leaves it without a parent.
    c->MoveTo(nullptr);
    EXPECT_THAT(namesOf(pile->Children()), ElementsAre("a"));
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_THROW(pile->ChildAt(1), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(pile->GetChild("a"), a);
    // Lookup by name respects case and gives null for a miss, whereas ChildAt throws for a bad
    // position.
    EXPECT_EQ(pile->GetChild("A"), nullptr);
}

TEST_F(EntityTest, DescendentsWalkDepthFirstFromTheEntityItself) {
    const EntityPtr root = make("root");
    const EntityPtr first = make("first", root);
    make("grandchild", first);
    make("second", root);
    EXPECT_THAT(namesOf(root->Descendents()), ElementsAre("root", "first", "grandchild", "second"));
    EXPECT_THAT(namesOf(first->Children()[0]->Descendents()), ElementsAre("grandchild"));
}

TEST_F(EntityTest, SerialisingRefusesAnyCircleAboveOrBelow) {
    const EntityPtr a = make("a"), b = make("b", a), c = make("c", b);
    // Closes a circle above c that c is not part of: its parents run b, a, b and so on. A check
    // that only looked for c itself would never stop.
    a->ForceParent(b);
    EXPECT_THAT([&] { c->Serialize(); },
                Fails<engine::InvalidOperationException>("Serializing Entity c that is it's own ancestor"));
    a->ForceParent(nullptr);
    // Now the circle lies below: a holds b, b holds c, and c holds a. The parent link was reset
    // first, so that this refusal comes from the children alone.
    c->AddChild(a);
    EXPECT_THAT([&] { a->Serialize(); },
                Fails<engine::InvalidOperationException>("Serializing Entity a that is it's own ancestor"));
    EXPECT_THROW(a->Descendents(), engine::InvalidOperationException);
    // Opens the circle again before the entities are torn down.
    c->RemoveChild(a);
}

TEST_F(EntityTest, AStateRebuildsTheSameTreeWithItsOwners) {
    const auto state = match->Playmat->Serialize();
    const auto copy = TestMatch::Create(7);
    // Entities and players are emptied first, so whatever is found there afterwards came from the
    // state, and the entity count can be compared with the source match.
    copy->Entities.clear();
    copy->players.clear();
    const EntityPtr playmat = copy->CreateEntity(state, copy, nullptr);
    EXPECT_EQ(net::JSON::ToJSON(*playmat->Serialize()), net::JSON::ToJSON(*state));
    const auto& player = copy->players.at(1);
    EXPECT_EQ(player->AccountID, match->players[1]->AccountID);
    // Ownership is rebuilt from the position in the tree: everything under a player belongs to
    // that player, while the playmat above them has no owner.
    for (const EntityPtr& below : player->Descendents()) EXPECT_EQ(below->GetOwningPlayer(), player) << below->Name;
    EXPECT_EQ(playmat->GetOwningPlayer(), nullptr);
    EXPECT_EQ(copy->Entities.size(), match->Entities.size());
    EXPECT_EQ(player->GetChild("DeckPile")->ChildAt(0)->GetAttributeValue(RV::Points, 0), 1);
}

TEST_F(EntityTest, AStateThatNamesAnEntityTwiceIsRefused) {
    const auto state = match->Playmat->Serialize();
    // Gives two siblings the same id, so the second one meets an id that is already taken.
    state->Children[1]->EntityID = state->Children[0]->EntityID;
    const auto copy = TestMatch::Create(7);
    EXPECT_THROW(copy->CreateEntity(state, copy, nullptr), engine::FormatException);

    auto bare = std::make_shared<net::SerializedEntity>();
    bare->EntityID = core::EntityID::New();
    // The parent in the record is only a fallback. An explicit parent, the playmat here, wins over
    // it, and the discard is used when null is passed.
    bare->ParentID = match->discard->EntityID;
    const EntityPtr rebuilt = Entity::Make<Entity>(bare, match, match->Playmat);
    EXPECT_EQ(rebuilt->GetParent(), match->Playmat);
    EXPECT_TRUE(rebuilt->Attributes().empty());
    EXPECT_EQ(Entity::Make<Entity>(bare, match, nullptr)->GetParent(), match->discard);
}

TEST_F(EntityTest, ShufflingReordersAtOnceAndTheSameSeedGivesTheSameOrder) {
    const auto order = [](const TestMatch& of) {
        std::vector<std::string> names;
        for (const EntityPtr& card : of.Pile(0, "DeckPile")->Children()) names.push_back(card->EntityName());
        return names;
    };
    const auto other = TestMatch::Create(7);
    const std::vector<std::string> before = order(*match);
    bool changed = false;
    // One shuffle may happen to give back the starting order, so a single change in eight rounds
    // is enough. The two matches must agree after every round.
    for (int time = 0; time < 8; ++time) {
        match->Pile(0, "DeckPile")->Shuffle();
        other->Pile(0, "DeckPile")->Shuffle();
        EXPECT_EQ(order(*match), order(*other));
        changed = changed || order(*match) != before;
    }
    EXPECT_TRUE(changed);
}

TEST_F(EntityTest, CatalogueAndFactoryRefuseUnknownAndRepeatedIDs) {
    EXPECT_THROW(match->archetypes->Get(core::ArchetypeID::New()), engine::KeyNotFoundException);
    // The match's catalogue is already filled, so configuring it again would add the same ids a
    // second time.
    EXPECT_THROW(match->archetypes->Configure(), engine::ArgumentException);
    const auto kind = match->archetypes->kinds[0];
    const EntityPtr first = Archetypes::CreateEntity(match, kind, match->discard, nullptr, 0);
    // Here -1 means the end of the pile, unlike in MoveTo, which refuses it.
    const EntityPtr last = Archetypes::CreateEntity(match, kind, match->discard, nullptr, -1);
    EXPECT_EQ(match->discard->ChildAt(0), first);
    EXPECT_EQ(match->discard->Children().back(), last);

    struct Factory : EntityFactory<std::string, Entity> {
        void initializeEntities() override {
            AddEntry("token", [](const MatchPtr& m) { return Entity::Make<Entity>(m, "token"); }, nullptr);
        }
    } factory;
    factory.initializeEntities();
    // The first call added "token", so the second meets a key that is already present.
    EXPECT_THROW(factory.initializeEntities(), engine::ArgumentException);
    // Owner and parent are separate arguments: the token belongs to the second player although it
    // lies in the match's discard.
    const EntityPtr token = factory.CreateEntity("token", match, match->players[1], match->discard);
    EXPECT_EQ(token->GetOwningPlayer(), match->players[1]);
    EXPECT_EQ(token->GetParent(), match->discard);
    EXPECT_THROW(factory.CreateEntity("coin", match, nullptr, match->discard), engine::KeyNotFoundException);
}

TEST_F(EntityTest, ACopyTakesOverTheChildListAndBecomesItsChildrensParent) {
    const EntityPtr deck = match->Pile(0, "DeckPile");
    const auto copy = Entity::Make<Entity>(*deck, std::string("Copy"));
    // Addresses are compared, not contents: both entities use one and the same child list, so a
    // change through either shows in both.
    EXPECT_EQ(&copy->Children(), &deck->Children());
    EXPECT_EQ(copy->EntityID, deck->EntityID);
    EXPECT_EQ(copy->ChildAt(0)->GetParent(), copy);
    // The name passed to the copy does not replace the name attribute it took over, which still
    // reads "DeckPile".
    EXPECT_EQ(copy->GetAttributeValue(RV::Name, nullptr)->ID(), "DeckPile");
    // The children already point to the copy, but the match's registry and the parent's list still
    // hold the original. Whoever makes the copy has to update both, or lookups by id keep finding
    // the old entity.
    EXPECT_EQ(match->Entities.at(deck->EntityID), deck) << "the caller replaces the match's entry";
    EXPECT_EQ(copy->GetParent()->Children().at(0), deck) << "and the parent's";
}

TEST_F(EntityTest, APlayerMadeFromAnotherEntityOwnsItselfAndLeavesWhatItTookOverToItsOwners) {
    const EntityPtr deck = match->Pile(0, "DeckPile");
    const EntityPtr card = deck->ChildAt(0);
    // Read before the takeover, to have the earlier owner to compare with.
    const PlayerEntityPtr owner = card->GetOwningPlayer();
    ASSERT_TRUE(owner);
    const auto player = Entity::Make<PlayerEntity>(*deck, core::AccountID::New(), std::string("Taken"));
    EXPECT_EQ(player->GetOwningPlayer(), player);
    EXPECT_EQ(card->GetParent(), player);
    // Parent and owner part ways here: the card now lies under the new player but still belongs to
    // the player who owned it before.
    EXPECT_EQ(card->GetOwningPlayer(), owner);
    EXPECT_EQ(match->Entities.at(deck->EntityID), deck);
}

TEST_F(EntityTest, AnAbilitySetsItsOwnIDWheneverItsAttributesAreSerialised) {
    const auto strike = Entity::Make<testing::StrikeAbility>(match, match->players[0], EntityList{});
    const std::string id = strike->GetAbilityID().ToString();
    // Asking for the ability id does not store it as an attribute; serialising does.
    ASSERT_FALSE(strike->Holds(data::CoreAttributes::AbilityIDAttribute));
    const data::MutableAttributes flattened = strike->SerializeAttributes();
    EXPECT_EQ(flattened.GetAttribute(data::CoreAttributes::AbilityIDAttribute)->Value()->ToString(), id);
    // The id is written to the ability itself and not just to the flattened result, so it can be
    // read back afterwards.
    const auto own = strike->GetAttributeValue(data::CoreAttributes::AbilityIDAttribute, std::nullopt);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->ToString(), id);
}

}  // namespace
}  // namespace kvr::rules
