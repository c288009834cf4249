/*
 * Exercises an entity mirror through its whole life: built from a serialized game state, then
 * changed by adds, moves, introductions, removals, remaps and attribute edits, and finally copied
 * or handed to scene objects by a provider. The tests share one six-entity tree and address its
 * entities by small numbers that helpers turn into full ids. Failures are matched by exception
 * type, often with the message, while tolerated mistakes are checked by counting log entries.
 * Introduction is the state most rules turn on: an entity can be in the tree before it has a name
 * and attributes, and lookups treat it differently until then.
 */
#include <gmock/gmock.h>

#include <map>

#include "data/attributes/rv_attributes.h"
#include "data/composition/lookups.h"
#include "data/views/subscription_provider.h"
#include "match/entities/entities.h"
#include "match/entities/entities_provider.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/match/match_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using core::AccountID;
using core::EntityID;
using data::EntityPtr;
using ::testing::ElementsAre;

// The number is zero-padded to eight digits, so id(6) is 00000006-0000-0000-0000-000000000001.
// Accounts end in 2 instead, so an entity and an account made from the same number never share an
// id string.
EntityID id(int number) {
    return EntityID(fmt::format("{:08}-0000-0000-0000-000000000001", number));
}
AccountID account(int number) {
    return AccountID(fmt::format("{:08}-0000-0000-0000-000000000002", number));
}

// A level of 0 means the Level attribute is left unset, not set to zero.
data::ReadOnlyAttributes named(const std::string& name, int level = 0) {
    data::MutableAttributes attributes;
    attributes.GetAttribute(data::RVAttributes::Name)->SetValue(std::make_shared<core::LocalizableText>(name));
    if (level) attributes.GetAttribute(data::RVAttributes::Level)->SetValue(level);
    return attributes.AsReadOnly();
}

/// An entity of a game state; introduced when it has a name.
std::shared_ptr<net::SerializedEntity> serialized(int number, std::optional<int> parent, std::optional<int> owner,
                                                  std::optional<std::string> name,
                                                  std::vector<std::shared_ptr<net::SerializedEntity>> children = {}) {
    // The parent id is not derived from the nesting: a caller that puts an entity in another's
    // children must also pass the matching parent number. Name and attributes are filled together
    // or not at all, so a test that needs only one of them has to edit the result afterwards.
    auto entity = std::make_shared<net::SerializedEntity>();
    entity->EntityID = id(number);
    if (parent) entity->ParentID = id(*parent);
    if (owner) entity->OwningPlayerID = account(*owner);
    if (name) {
        entity->EntityName = name;
        entity->Attributes = named(*name);
    }
    entity->Children = std::move(children);
    return entity;
}

// Records the configurator calls in order. Players are noted by seat index and the playmat by id,
// so one list shows both the order of the walk and the role chosen for an entity.
struct Configured : ISimpleEntityConfigurator {
    void ConfigurePlaymat(const EntityPtr& entity) override {
        calls.push_back("playmat " + entity->EntityID.ToString());
    }
    void ConfigurePlayer(const EntityPtr&, int playerIndex) override {
        calls.push_back("player " + std::to_string(playerIndex));
    }
    void ConfigureEntity(const EntityPtr&) override { calls.push_back("entity"); }
    std::vector<std::string> calls;
};

/// Each entity of a mirror by id, with its parent and its children in order.
std::map<std::string, std::string> shapeOf(const Entities& mirror) {
    // Keys are id strings in a sorted map, so two mirrors compare equal whatever order they
    // iterate in, while the order of children still counts. In the fixture, entity 4 maps to the
    // id of 2, a space, and the id of 6.
    std::map<std::string, std::string> shape;
    for (const auto& [entityID, entity] : mirror.All()) {
        std::string line = entity->Parent() ? entity->Parent()->EntityID.ToString() : "root";
        for (const EntityPtr& child : entity->Children()) line += " " + child->EntityID.ToString();
        shape[entityID.ToString()] = line;
    }
    return shape;
}

// The tree is 1 with children 2, 3 and 5, then 4 under 2 and 6 under 4. GoogleTest constructs the
// fixture anew for each test, so tests may change the mirror freely.
class Mirror : public MatchTest {
protected:
    Mirror() {
        Scan();
        // Seats 1 and 2; the second player is not introduced yet. Player 1's hand holds a card.
        const auto state =
            serialized(1, std::nullopt, std::nullopt, "Playmat",
                       {serialized(2, 1, 1, "North", {serialized(4, 2, 1, "Hand", {serialized(6, 4, 1, "Card")})}),
                        serialized(3, 1, 2, std::nullopt), serialized(5, 1, std::nullopt, "Market")});
        // The order of the account list decides the seats: account 1 gets index 0 and account 2
        // gets index 1.
        entities = SimpleEntities::Create({account(1), account(2)}, *state, configured);
    }

    std::shared_ptr<Configured> configured = std::make_shared<Configured>();
    std::shared_ptr<SimpleEntities> entities;
};

TEST_F(Mirror, AGameStateBuildsTheTreeWithThePlayersInTheirSeats) {
    ASSERT_TRUE(entities->Playmat);
    EXPECT_EQ(entities->Playmat->EntityID, id(1));
    // The count includes entity 3, which is in the tree although it is not introduced.
    EXPECT_EQ(entities->All().Count(), 6);
    EXPECT_EQ(entities->GetPlayerByIndex(0), (*entities)[id(2)]);
    // Seat 1 is known, as the index lookup for account 2 shows, but its player is null until
    // entity 3 is introduced.
    EXPECT_EQ(entities->GetPlayerByIndex(1), nullptr);
    EXPECT_EQ(entities->PlayersByAccountID.at(account(1)), (*entities)[id(2)]);
    EXPECT_EQ(entities->GetPlayerIndexForAccountID(account(2)), 1);
    EXPECT_EQ(entities->GetPlayerIndexForAccountID(account(9)), -1);
    // Parents come before their children and siblings keep their order, so the walk is 1, 2, 4, 6,
    // 3, 5. The hand and the card belong to account 1 yet count as plain entities, so ownership
    // alone does not make a player. Entity 3 is configured as a player even without an
    // introduction.
    EXPECT_THAT(configured->calls,
                ElementsAre("playmat " + id(1).ToString(), "player 0", "entity", "entity", "player 1", "entity"));

    // A seat without a player gives null, even index 2, which is past the last seat. A negative
    // index throws, and so does a pile name that an existing player lacks.
    EXPECT_EQ(entities->GetPlayerPile(0, "Hand"), (*entities)[id(4)]);
    EXPECT_EQ(entities->GetPlayerPile(1, "Hand"), nullptr);
    EXPECT_EQ(entities->GetPlayerPile(2, "Hand"), nullptr);
    EXPECT_THAT([&] { entities->GetPlayerPile(-1, "Hand"); },
                Fails<engine::ArgumentOutOfRangeException>("There is no player -1."));
    EXPECT_THAT([&] { entities->GetPlayerPile(0, "Deck"); }, ::testing::Throws<engine::InvalidOperationException>());
    EXPECT_EQ(entities->GetPlaymatPile("Market"), (*entities)[id(5)]);
    EXPECT_THAT([&] { entities->GetPlaymatPile("Deck"); },
                Fails<engine::KeyNotFoundException>("Couldn't find a playmat pile named Deck"));
    EXPECT_EQ(entities->GetPlaymatPileFromPath("Market"), (*entities)[id(5)]);
    EXPECT_THAT([&] { entities->GetPlaymatPileFromPath("Deck"); },
                Fails<engine::KeyNotFoundException>("Couldn't find a playmat pile named Deck"));
    // The path starts at the root and ends with a dot after the last name.
    EXPECT_EQ((*entities)[id(6)]->GetPath(), "Playmat.North.Hand.Card.");
    EXPECT_EQ((*entities)[id(6)]->Composition()->GetOne<data::NameLookup>()->Name(), "Card");
}

TEST_F(Mirror, TheChildrenOfAnEntityThatIsNotIntroducedAreNotBuilt) {
    const auto state =
        serialized(1, std::nullopt, std::nullopt, "Playmat",
                   {serialized(2, 1, std::nullopt, std::nullopt, {serialized(3, 2, std::nullopt, "Card")})});
    const auto mirror = SimpleEntities::Create({}, *state, nullptr);
    EXPECT_EQ(Logged::Take("Unintroduced entity '" + id(2).ToString() + "' has children: "), 1);
    // Entity 2 stays in the mirror without a name, but its child 3 is dropped, which leaves 1 and
    // 2.
    EXPECT_EQ(mirror->All().Count(), 2);
}

TEST_F(Mirror, AddingMovesAKnownEntityAndRefusesAnUnknownParent) {
    const EntityPtr card = (*entities)[id(6)];
    // The card belongs to account 1, so passing account 2 logs a mismatch. The move still happens
    // and returns the existing object.
    EXPECT_EQ(entities->Add(id(6), account(2), id(5), 0), card);
    EXPECT_EQ(Logged::Take("Duplicate add of entity " + id(6).ToString() + " has mismatched owningPlayerID"), 1);
    EXPECT_EQ(card->Parent(), (*entities)[id(5)]);
    EXPECT_TRUE((*entities)[id(4)]->Children().empty());

    EXPECT_THAT([&] { entities->Add(id(7), std::nullopt, id(99)); },
                Fails<engine::KeyNotFoundException>("Non-existent parent: " + id(99).ToString()));
    // The parent check must leave no trace of the new entity, so the same id can be added properly
    // right after.
    EXPECT_FALSE(entities->All().ContainsKey(id(7)));
    // Market already holds the card from the earlier move, so index 0 shows that the new entity is
    // inserted in front, not appended.
    const EntityPtr added = entities->Add(id(7), std::nullopt, id(5), 0);
    EXPECT_EQ((*entities)[id(5)]->Children()[0], added);
    EXPECT_EQ(entities->AllEntities.at(id(7)), added);
}

TEST_F(Mirror, AnIntroductionNeedsTheEntityAndThePlaymat) {
    const data::ReadOnlyAttributes card = named("Card", 3);
    EXPECT_THAT([&] { entities->Introduce(id(8), "Card", &card); },
                Fails<engine::InvalidOperationException>("Entity " + id(8).ToString() +
                                                         " introduced before it was added. Name: Card"));
    EXPECT_THAT([&] { entities->Introduce(std::nullopt, "Card", &card); },
                ::testing::Throws<engine::ArgumentNullException>());
    EXPECT_THAT([&] { entities->Introduce(id(6), "Card", nullptr); },
                ::testing::Throws<engine::ArgumentNullException>());

    // Introducing entity 3 fills the seat that was null in the fixture, since its owner is account
    // 2.
    const EntityPtr introduced = entities->Introduce(id(3), "South", &card);
    EXPECT_EQ(introduced->GetAttribute(data::RVAttributes::Level)->Value(), 3);
    EXPECT_EQ(entities->GetPlayerByIndex(1), introduced);

    SimpleEntities bare({}, nullptr);
    bare.Add(id(1), std::nullopt, std::nullopt);
    // Being the root, or being called Playmat, is not enough while the mirror's playmat is unset.
    // The name in the message comes from the attributes, hence Card and not the Playmat passed in.
    EXPECT_THAT([&] { bare.Introduce(id(1), "Playmat", &card); },
                Fails<engine::InvalidOperationException>("Introduction of " + id(1).ToString() +
                                                         " before Playmat introduction! Name: Card"));
}

TEST_F(Mirror, AnIntroductionWithoutANameIsRefusedOnBothRoads) {
    const data::ReadOnlyAttributes card = named("Card");
    EXPECT_THAT([&] { entities->Introduce(id(6), std::nullopt, &card); },
                ::testing::Throws<engine::ArgumentNullException>());
    // An entity of a game state that has attributes but no name is introduced the same way, and refused the same.
    auto nameless = serialized(7, 1, std::nullopt, "Card");
    // Only the name is cleared and the attributes stay. Entity 3 in the fixture lacks both and is
    // accepted as not yet introduced, so it is the attributes that trigger the introduction here.
    nameless->EntityName.reset();
    const auto state = serialized(1, std::nullopt, std::nullopt, "Playmat", {nameless});
    EXPECT_THAT([&] { SimpleEntities::Create({}, *state, nullptr); },
                ::testing::Throws<engine::ArgumentNullException>());
}

TEST_F(Mirror, RemovingAPileTakesItsCardsAlong) {
    // The pointers are taken before the removal because looking up a removed id throws.
    const EntityPtr hand = (*entities)[id(4)];
    const EntityPtr card = (*entities)[id(6)];
    entities->Remove(id(4));
    // Removing an unknown id does nothing and raises no error.
    entities->Remove(id(99));
    EXPECT_FALSE(entities->All().ContainsKey(id(4)));
    EXPECT_FALSE(entities->All().ContainsKey(id(6)));
    EXPECT_TRUE((*entities)[id(2)]->Children().empty());
    EXPECT_EQ(card->Parent(), nullptr);
    EXPECT_EQ(hand->Parent(), nullptr);
    // AllEntities still holds the card after its removal, while All() and the index operator no
    // longer find it. Code that needs the current tree must not read AllEntities.
    EXPECT_EQ(entities->AllEntities.at(id(6)), card);
    EXPECT_THAT([&] { (*entities)[id(6)]; }, ::testing::Throws<engine::KeyNotFoundException>());
}

TEST_F(Mirror, RemovingAPlayerTakesItsPilesApartToo) {
    const EntityPtr hand = (*entities)[id(4)];
    const EntityPtr card = (*entities)[id(6)];
    entities->Remove(id(2));
    EXPECT_FALSE(entities->All().ContainsKey(id(6)));
    // The hand is a child of the removed player and the card a grandchild, so links are cut below
    // the first level as well.
    EXPECT_TRUE(hand->Children().empty());
    EXPECT_EQ(card->Parent(), nullptr);
}

TEST_F(Mirror, APileIsFoundByItsNameAttributeOrByItsOwnName) {
    const auto tray = serialized(7, 1, std::nullopt, "Tray");
    // The Name attribute now says Discard while the entity's own name remains Tray, and either one
    // finds the pile.
    tray->Attributes = named("Discard");
    // The mirror already has its tree, so the parent id in the tray places it under the existing
    // playmat.
    entities->initialize(*tray);
    EXPECT_EQ(entities->GetPlaymatPile("Discard"), (*entities)[id(7)]);
    EXPECT_EQ(entities->GetPlaymatPile("Tray"), (*entities)[id(7)]);
}

TEST_F(Mirror, ARemappedEntityKeepsItsPlaceNameAttributesAndChildren) {
    const EntityPtr player = (*entities)[id(2)];
    // A second child after the hand makes the position matter: the replacement must land at index
    // 0, not at the end. The count of 2 below shows that the old hand does not linger beside it.
    entities->Add(id(7), std::nullopt, id(2));
    entities->MapEntityID(id(4), id(9));
    const EntityPtr hand = (*entities)[id(9)];
    EXPECT_FALSE(entities->All().ContainsKey(id(4)));
    EXPECT_EQ(player->Children()[0], hand);
    EXPECT_EQ(player->Children().Count(), 2);
    EXPECT_TRUE(hand->Introduced());
    EXPECT_EQ(hand->EntityName(), "Hand");
    EXPECT_EQ(hand->GetAttribute(data::RVAttributes::Name)->Value()->ID(), "Hand");
    EXPECT_EQ(hand->Children()[0], (*entities)[id(6)]);
    // The link has to be right in both directions, so the card's parent must be the replacement,
    // not the old hand.
    EXPECT_EQ((*entities)[id(6)]->Parent(), hand);

    EXPECT_THAT([&] { entities->MapEntityID(id(50), id(51)); },
                Fails<engine::KeyNotFoundException>("Cannot remap EntityID " + id(50).ToString() + " to " +
                                                    id(51).ToString() + " as it does not exist!"));

    // The root has no parent to hold a new entity in its place.
    const auto before = shapeOf(*entities);
    EXPECT_THAT([&] { entities->MapEntityID(id(1), id(52)); },
                Fails<engine::InvalidOperationException>("Cannot remap the root " + id(1).ToString() + "."));
    EXPECT_EQ(entities->Playmat, (*entities)[id(1)]);
    EXPECT_EQ(shapeOf(*entities), before);
}

TEST_F(Mirror, AttributeChangesForUnknownOrUnintroducedEntitiesAreOnlyLogged) {
    const auto level = data::RVAttributes::Level.Factory(4);
    entities->ModifyAttribute(id(99), *level);
    EXPECT_EQ(Logged::Take("Cannot modify attribute 10"), 1);
    entities->ModifyAttribute(id(3), *level);
    EXPECT_EQ(Logged::Take("Attribute modified before entity introduced: "), 1);
    entities->RemoveAttribute(id(99), data::RVAttributes::Level);
    EXPECT_EQ(Logged::Take("Cannot remove attribute "), 1);

    entities->ModifyAttribute(id(6), *level);
    EXPECT_EQ((*entities)[id(6)]->GetAttribute(data::RVAttributes::Level)->Value(), 4);
    entities->ResetAttributes(id(6));
    // A reset takes the entity back to the unintroduced state but keeps it in the mirror, since
    // this lookup would throw otherwise.
    EXPECT_FALSE((*entities)[id(6)]->Introduced());
    EXPECT_THAT([&] { entities->ResetAttributes(id(99)); },
                Fails<engine::KeyNotFoundException>("Cannot reset attributes. Entity of id [" + id(99).ToString() +
                                                    "] does not exist."));
}

TEST_F(Mirror, AnotherMirrorCanBeCopiedAndADeepGameStateIsBuiltWhole) {
    // The copy needs its own account list, as the seat lookup below depends on it.
    SimpleEntities copy({account(1), account(2)}, nullptr);
    // The source here is a live entity of another mirror, not a serialized state. The copy builds
    // its own objects under the same ids.
    copy.initialize(*entities->Playmat);
    EXPECT_EQ(copy.All().Count(), 6);
    EXPECT_NE(copy[id(6)], (*entities)[id(6)]);
    EXPECT_EQ(copy[id(6)]->GetPath(), "Playmat.North.Hand.Card.");
    EXPECT_EQ(copy.GetPlayerByIndex(0), copy[id(2)]);

    auto deepest = serialized(1, std::nullopt, std::nullopt, "Root");
    // The loop moves deepest down one level at a time, so the top is kept here to be passed to
    // Create.
    const auto root = deepest;
    // Levels 2 to 70 add 69 entities below the root, which makes the 70 counted afterwards.
    for (int level = 2; level <= 70; ++level) {
        auto child = serialized(level, level - 1, std::nullopt, "Level");
        deepest->Children.push_back(child);
        deepest = child;
    }
    // A game state holds the tree at whatever depth the match has nested it.
    const auto deep = SimpleEntities::Create({}, *root, nullptr);
    EXPECT_EQ(deep->All().Count(), 70);
    EXPECT_EQ((*deep)[id(70)]->Parent(), (*deep)[id(69)]);
    EXPECT_EQ(deep->Playmat, (*deep)[id(1)]);
}

TEST_F(Mirror, EntitiesNestAsDeepAsTheMatchPutsThemAndTheMirrorStillCopiesWhole) {
    core::EntityID deepest = entities->Playmat->EntityID;
    // Builds a chain of ids 101 to 164 below the playmat, leaving deepest at 164.
    for (int level = 1; level <= 64; ++level) {
        entities->Add(id(100 + level), std::nullopt, deepest);
        deepest = id(100 + level);
    }
    // A move takes the hand, and the card in it, below the deepest entity; a new entity may stand deeper still.
    (*entities)[deepest]->AddChild((*entities)[id(4)], 0);
    // Entity 6 hangs from the moved hand, so 300 becomes the lowest entity, under 164, 4 and 6.
    const EntityPtr lowest = entities->Add(id(300), std::nullopt, id(6));
    const EntityPtr card = (*entities)[id(6)];
    EXPECT_EQ(entities->Add(id(6), card->OwningPlayerID, id(5)), card) << "a known entity only moves";
    // The card goes to Market and then back under 164, this time beside the hand and not inside
    // it. Entity 300 stays its child through both moves.
    EXPECT_EQ(entities->Add(id(6), card->OwningPlayerID, deepest), card);
    // Six from the fixture, 64 in the chain and entity 300 make 71, so the moves neither duplicate
    // nor lose an entity.
    EXPECT_EQ(entities->All().Count(), 71);
    EXPECT_EQ(lowest->Parent(), card);

    SimpleEntities copy({account(1), account(2)}, nullptr);
    copy.initialize(*entities->Playmat);
    // Equal shapes compare ids and order only, so the next check adds that the objects themselves
    // are different.
    EXPECT_EQ(shapeOf(copy), shapeOf(*entities));
    EXPECT_NE(copy[id(6)], card);
    EXPECT_EQ(copy[id(4)]->EntityName(), "Hand");
    EXPECT_EQ(copy.Playmat, copy[id(1)]);
}

TEST_F(Mirror, TheProviderHandsOutTheMirrorAndBindersPublishTheirEntity) {
    const auto provider = Add<EntitiesProvider>();
    EXPECT_THAT([&] { provider->Entities(); },
                Fails<engine::InvalidOperationException>("EntitiesProvider not initialized."));
    EXPECT_THAT([&] { provider->Initialize(nullptr); },
                Fails<engine::ArgumentNullException>("Entities can't be null."));

    const auto market = NewObject("Market");
    const auto published = market->AddComponent<data::SubscriptionProvider>();
    market->AddComponent<PlaymatPileObject>()->PileName = "Market";
    const auto lost = NewObject("Lost");
    lost->AddComponent<data::SubscriptionProvider>();
    // Seat 1 has no introduced player, so this binder has no pile to find even once the provider
    // is ready.
    lost->AddComponent<PlayerPileObject>()->PlayerIndex = 1;
    // Binders run before the provider has a mirror and must wait without publishing.
    Step(3);
    EXPECT_FALSE(published->Data());

    provider->Initialize(entities);
    Step(2);
    EXPECT_EQ(published->Data(), (*entities)[id(5)]->Composition());
    // The failed lookup is reported once, although several steps have run by now.
    EXPECT_EQ(Logged::Take("Could not find entity for Lost"), 1);
    provider->Clear();
    EXPECT_FALSE(provider->Initialized());
}

}  // namespace
}  // namespace kvr::match
