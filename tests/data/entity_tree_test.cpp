/*
 * Checks the helpers that find parts of an entity tree by child position and that look up
 * attributes through the parents. The fixture registers one attribute, and make builds each tree
 * from the top down by linking every new entity to a parent that already exists. Because children
 * are found by index, the order of the make calls is part of each test.
 */
#include <gmock/gmock.h>

#include <fmt/core.h>

#include "data/attributes/attribute_registry.h"
#include "data/attributes/attribute_sets.h"
#include "data/entities/entity_tree_extensions.h"
#include "engine/base/exceptions.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

namespace Extensions = FenskEntityComponentExtensions;

constexpr AttributeDefinition<std::optional<int>> Power(990001);

class EntityTree : public kvr::testing::EngineTest {
protected:
    EntityTree() {
        // The table is given the address of Power, which therefore has to outlive it; being at
        // namespace scope, it does.
        AttributeDefinitions::Initialize(std::make_shared<AttributeTable>(std::vector<DefinitionList>{{&Power}}));
    }

    EntityPtr make(const EntityPtr& parent = nullptr, std::optional<int> power = std::nullopt) {
        auto entity = std::make_shared<EntityComponent>(
            core::EntityID(fmt::format("{:08}-0000-0000-0000-0000000000e0", ++made)), std::nullopt);
        // Without a power the entity is not introduced and has no value for a lookup to find.
        if (power) {
            MutableAttributes attributes;
            attributes.GetAttribute(Power)->Set(*Power.Factory(*power));
            entity->Introduce("entity", attributes);
        }
        if (parent) parent->AddChild(entity);
        return entity;
    }

    int made = 0;
};

TEST_F(EntityTree, TheLayoutsChildrenAreFoundByIndexAndAMissingOneIsAnError) {
    const EntityPtr hero = make();
    // Creation order sets the positions: abilities are child 0, allies 1 and units 2.
    const EntityPtr abilities = make(hero);
    const EntityPtr allies = make(hero);
    const EntityPtr units = make(hero);
    const EntityPtr strike = make(abilities);
    const EntityPtr friendOf = make(allies);
    const EntityPtr soldier = make(units);
    EXPECT_EQ(Extensions::GetAbilities(*hero)[0], strike);
    EXPECT_EQ(Extensions::GetAllies(*hero)[0], friendOf);
    EXPECT_EQ(Extensions::GetUnits(*hero)[0], soldier);
    EXPECT_EQ(Extensions::GetAbilitiesFromParent(*units)[0], strike);

    // The abilities entity has one child, so there is no index 2 to serve as units. The hero has
    // no parent to start from, which raises the same exception.
    EXPECT_THROW(Extensions::GetUnits(*abilities), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Extensions::GetAbilitiesFromParent(*hero), engine::ArgumentOutOfRangeException);
}

TEST_F(EntityTree, AttributesAreLookedUpThroughTheParents) {
    const EntityPtr root = make(nullptr, 3);
    const EntityPtr middle = make(root, 7);
    const EntityPtr leaf = make(middle);

    EXPECT_EQ(Extensions::GetAttributeInParent(leaf, Power)->Value(), 7);
    // The search passes over the middle entity, whose value is 7, and goes on to the root. It
    // starts at the entity itself, as the next line shows, and gives null when no value matches.
    EXPECT_EQ(Extensions::GetComponentInParentWith(leaf, Power, 3), root);
    EXPECT_EQ(Extensions::GetComponentInParentWith(middle, Power, 7), middle);
    EXPECT_EQ(Extensions::GetComponentInParentWith(leaf, Power, 9), nullptr);
    EXPECT_EQ(Extensions::GetAttributeInParent(make(), Power), nullptr);
}

}  // namespace
}  // namespace kvr::data
