/*
 * Exercises the parent and child links of entities, along with their attributes, names and version
 * counts. The fixture installs an attribute table and supplies three unlinked entities, which each
 * test joins into the tree it needs. Adding a child changes both ends of the link, so the tests
 * check the parent's list, the child's Parent() and the versions on each side. Versions are
 * compared with a value read beforehand, not with fixed numbers, so that read must come before the
 * step under test.
 */
#include <gmock/gmock.h>

#include "data/attributes/attribute_registry.h"
#include "data/attributes/rv_attributes.h"
#include "data/composition/lookups.h"
#include "data/entities/entity_component.h"
#include "support/core/thrown.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

class EntityComponents : public EngineTest {
protected:
    EntityComponents() {
        // Member initialisers run before a constructor's body, so pile, a and b already exist when
        // this table is installed, and making an entity must not depend on this call.
        AttributeDefinitions::Initialize(
            std::make_shared<AttributeTable>(std::vector(1, RVAttributes::DefinitionsList())));
    }

    static EntityPtr make(int number, std::optional<std::string> name = std::nullopt) {
        auto entity = std::make_shared<EntityComponent>(
            core::EntityID(fmt::format("{:08}-0000-0000-0000-000000000000", number)), std::nullopt);
        if (name) entity->SetEntityName(name);
        return entity;
    }

    static std::vector<EntityComponent*> childrenOf(const EntityPtr& entity) {
        // Plain pointers let a test compare identity with ElementsAre. They own nothing, so the
        // entities must be kept alive elsewhere.
        std::vector<EntityComponent*> found;
        for (const EntityPtr& child : entity->Children()) found.push_back(child.get());
        return found;
    }

    EntityPtr pile = make(1);
    EntityPtr a = make(2);
    EntityPtr b = make(3);
};

TEST_F(EntityComponents, AChildGoesWhereItIsPutOrElseLast) {
    // With two children present, 0 puts the new one first and 1 between them. Position 2 is the
    // end, and 5, -1 and no position all fall back to it, so the expected index is 2 for those
    // rows.
    const struct {
        std::optional<int> position;
        bool first;
    } rows[] = {{0, true}, {1, false}, {2, false}, {5, false}, {-1, false}, {std::nullopt, false}};
    for (const auto& row : rows) {
        const EntityPtr parent = make(10);
        // The rows share a and b, so from the second row on they join a new parent without having
        // been removed from the last one.
        parent->AddChild(a);
        parent->AddChild(b);
        const EntityPtr added = make(11);
        parent->AddChild(added, row.position);
        EXPECT_EQ(parent->Children()[row.first ? 0 : row.position == 1 ? 1 : 2], added) << row.position.value_or(99);
        EXPECT_EQ(added->Parent(), parent);
    }
}

TEST_F(EntityComponents, MovingAChildWithinItsParentKeepsItsParentAndVersion) {
    pile->AddChild(a);
    pile->AddChild(b);
    const std::uint64_t before = b->Version();
    // Moving b must not pass through a moment without a parent that counts as a change, since its
    // version has to stay the same.
    pile->AddChild(b, 0);
    EXPECT_THAT(childrenOf(pile), ElementsAre(b.get(), a.get()));
    EXPECT_EQ(b->Parent(), pile);
    EXPECT_EQ(b->Version(), before);
}

TEST_F(EntityComponents, AChildLeavesItsFormerParentAndEachSideCountsTheChange) {
    const EntityPtr other = make(4);
    pile->AddChild(a);
    const std::uint64_t pileBefore = pile->Version();
    const std::uint64_t otherBefore = other->Version();
    const std::uint64_t childBefore = a->Version();
    // No RemoveChild comes first: AddChild itself has to take the child out of its former parent.
    other->AddChild(a);
    EXPECT_TRUE(pile->Children().empty());
    EXPECT_THAT(childrenOf(other), ElementsAre(a.get()));
    EXPECT_EQ(a->Parent(), other);
    EXPECT_GT(pile->Version(), pileBefore);
    EXPECT_GT(other->Version(), otherBefore);
    EXPECT_GT(a->Version(), childBefore);

    other->RemoveChild(a);
    EXPECT_EQ(a->Parent(), nullptr);
    other->AddChild(a);
    other->AddChild(b);
    other->RemoveAllChildren();
    EXPECT_TRUE(other->Children().empty());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(EntityComponents, AnEntityCannotComeBelowItselfAndSaysWhichItIs) {
    // The entity has no name of its own here, so the "Deck" at the end of both messages comes from
    // the composition's BasicName. The composition must therefore hold the entity before the
    // failing calls.
    const auto composition = DataComposition::Create({std::make_shared<BasicName>("Deck")});
    composition->Add(pile);
    pile->AddChild(a);
    a->AddChild(b);
    EXPECT_THAT([&] { pile->AddChild(pile); },
                Fails("Entity can't be its own parent. " + pile->EntityID.ToString() + ":Deck"));
    EXPECT_THAT([&] { b->AddChild(pile); },
                Fails("Entity can't be the ancestor of its own parent. " + pile->EntityID.ToString() + ":Deck"));
    // The links are unchanged after both refusals, so the check has to come before anything is
    // attached or detached.
    EXPECT_THAT(childrenOf(b), ElementsAre());
    EXPECT_EQ(pile->Parent(), nullptr);
}

TEST_F(EntityComponents, KinshipFollowsTheChainOfParents) {
    pile->AddChild(a);
    a->AddChild(b);
    const EntityPtr stranger = make(4);
    // An entity is not its own descendant. Null is read as "no parent" by IsDirectChildOf, so the
    // root answers true and a answers false, while the other questions asked about null answer
    // false.
    const struct {
        const char* question;
        bool answer;
        bool expected;
    } rows[] = {
        {"pile has descendant b", pile->HasDescendant(b.get()), true},
        {"pile has descendant itself", pile->HasDescendant(pile.get()), false},
        {"pile has descendant none", pile->HasDescendant(nullptr), false},
        {"b has ancestor pile", b->HasAncestor(pile.get()), true},
        {"b has ancestor stranger", b->HasAncestor(stranger.get()), false},
        {"pile has ancestor b", pile->HasAncestor(b.get()), false},
        {"a is direct parent of b", a->IsDirectParentOf(b.get()), true},
        {"pile is direct parent of b", pile->IsDirectParentOf(b.get()), false},
        {"a is direct parent of none", a->IsDirectParentOf(nullptr), false},
        {"b is direct child of a", b->IsDirectChildOf(a.get()), true},
        {"the root is direct child of none", pile->IsDirectChildOf(nullptr), true},
        {"a is direct child of none", a->IsDirectChildOf(nullptr), false},
    };
    for (const auto& row : rows) EXPECT_EQ(row.answer, row.expected) << row.question;
}

TEST_F(EntityComponents, APathNamesEachEntityFromTheRootWithADotAfterEach) {
    const EntityPtr root = make(5, "Playmat");
    const EntityPtr deck = make(6, "Deck");
    EXPECT_EQ(root->GetPath(), "Playmat.");
    root->AddChild(deck);
    deck->AddChild(a);
    EXPECT_EQ(deck->GetPath(), "Playmat.Deck.");
    // An entity without a name still adds its dot, which gives the two dots at the end.
    EXPECT_EQ(a->GetPath(), "Playmat.Deck..");
}

TEST_F(EntityComponents, IntroductionFillsTheSameSetAndAResetEmptiesIt) {
    const auto level = pile->GetAttribute(RVAttributes::Level);
    MutableAttributes given;
    given.GetAttribute(RVAttributes::Level)->SetValue(3);

    // Before the introduction a modification is ignored, so the value stays empty.
    pile->ModifyAttribute(*given.GetAttribute(RVAttributes::Level));
    EXPECT_EQ(level->Value(), std::nullopt);

    const std::uint64_t before = pile->Version();
    pile->Introduce("Card", given);
    EXPECT_TRUE(pile->Introduced());
    EXPECT_EQ(pile->EntityName(), "Card");
    EXPECT_EQ(level->Value(), 3);
    EXPECT_GT(pile->Version(), before);

    given.GetAttribute(RVAttributes::Level)->SetValue(8);
    pile->ModifyAttribute(*given.GetAttribute(RVAttributes::Level));
    EXPECT_EQ(level->Value(), 8);

    // The reset clears the values but keeps the attribute objects, so the pointer taken at the
    // start stays current. RemoveAttribute below likewise empties the object the caller already
    // holds.
    pile->ResetAttributes();
    EXPECT_FALSE(pile->Introduced());
    EXPECT_EQ(level->Value(), std::nullopt);
    EXPECT_EQ(pile->GetAttribute(RVAttributes::Level), level);

    pile->Introduce("Card", given);
    pile->RemoveAttribute(RVAttributes::Level);
    EXPECT_EQ(level->Value(), std::nullopt);
}

TEST_F(EntityComponents, AnEntitysVersionCountsItsChildrenAndOnlyRealChanges) {
    std::uint64_t before = pile->Version();
    pile->SetEntityName(std::nullopt);
    pile->SetIntroduced(false);
    pile->SetParent(nullptr);
    EXPECT_EQ(pile->Version(), before);
    pile->AddChild(a);
    EXPECT_GT(pile->Version(), before);
    // The version is read again because adding the child raised it. The child's own rename must
    // then leave the parent's version alone.
    before = pile->Version();
    a->SetEntityName("Card");
    EXPECT_EQ(pile->Version(), before);
}

TEST_F(EntityComponents, ACloneSharesTheAttributesAndTheChildren) {
    pile->SetEntityName("Deck");
    pile->AddChild(a);
    const auto clone = std::dynamic_pointer_cast<EntityComponent>(pile->Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->EntityID, pile->EntityID);
    EXPECT_EQ(clone->EntityName(), "Deck");
    EXPECT_EQ(clone->GetAttribute(RVAttributes::Level), pile->GetAttribute(RVAttributes::Level));
    // This child is added after the clone was made and still shows up in it, so both use one list
    // of children rather than two equal ones.
    pile->AddChild(b);
    EXPECT_THAT(childrenOf(clone), ElementsAre(a.get(), b.get()));
    EXPECT_EQ(clone->Composition(), nullptr);
}

}  // namespace
}  // namespace kvr::data
