/*
 * Checks typed attributes from the definition that makes them to the sets that hold them. A
 * definition's factory makes an attribute with a value, an original value and a modifier, plus a
 * version that counts slot changes. A set hands out shared attribute objects by key: a look-up
 * makes a registered key that is lacking, and later writes go into that same object, so holders
 * see them. Which keys are registered is decided by the table given to
 * AttributeDefinitions::Initialize, which must come before look-ups. Object sets add a parent to
 * fall back on, and serializable sets a filter on what they take.
 */
#include <gmock/gmock.h>

#include "data/attributes/attribute_registry.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/missing_attribute.h"
#include "data/attributes/object_attributes.h"
#include "data/attributes/reward_definition.h"
#include "data/attributes/rv_attributes.h"

namespace kvr::data {
namespace {

using namespace RVAttributes;
using engine::Value;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A definition whose key is not in the registered list, for the paths that treat such keys
// differently.
constexpr IntDefinition Unregistered(42);

// Gives the keys in the order the set walks them, which the tests rely on to see when an attribute
// was first made.
std::vector<int> keysOf(const auto& set) {
    std::vector<int> keys;
    for (const ReadOnlyAttribute& attribute : set.Attributes()) keys.push_back(attribute->Name());
    return keys;
}

TEST(Attribute, TakesAMissingValueOrOriginalFromTheOther) {
    const auto slotsOf = [](const auto& made) {
        return std::tuple(made->Value(), made->OriginalValue(), made->ModValue());
    };
    EXPECT_EQ(slotsOf(Level.Factory(7)), std::tuple(7, 7, std::nullopt));
    // With the value missing, the original 3 stands in for it; the first case goes the other way.
    // When both are given, neither is touched.
    EXPECT_EQ(slotsOf(Level.Factory({}, 3, 1)), std::tuple(3, 3, 1));
    EXPECT_EQ(slotsOf(Level.Factory(4, 9)), std::tuple(4, 9, std::nullopt));
}

TEST(Attribute, CountsEachSlotThatChanges) {
    const auto level = Level.Factory(7);
    level->SetValue(7);
    level->Set(*level);
    // A new attribute starts at version 1, and writing equal values, singly or as a whole, is no
    // change.
    EXPECT_EQ(level->Version(), 1U);
    level->Clear();
    // Clearing changes two slots, value and original; the modifier was empty already. The Set
    // below fills all three and so leads from 3 to 6.
    EXPECT_EQ(level->Version(), 3U);
    EXPECT_EQ(level->ValueAsString(), "");
    level->Set(*Level.Factory(1, 2, 3));
    EXPECT_EQ(level->Version(), 6U);
}

TEST(Attribute, ComparesListsByIdentity) {
    const auto events = GeneralEvents.Factory(std::make_shared<std::vector<std::string>>());
    events->SetValue(events->Value());
    EXPECT_EQ(events->Version(), 1U);
    // Also an empty list, yet another object, so it counts as a change. Equal contents are not
    // looked at.
    events->SetValue(std::make_shared<std::vector<std::string>>());
    EXPECT_EQ(events->Version(), 2U);
}

TEST(Attribute, RefusesAnotherKeyOrType) {
    const auto level = Level.Factory(7);
    EXPECT_THAT([&] { level->Set(*Points.Factory(1)); },
                ThrowsMessage<engine::ArgumentException>(StrEq("Attribute Names do not match.")));
    // ScreenName differs from Level in key as well as type, and the complaint is about the type,
    // so that check comes first.
    EXPECT_THAT([&] { level->Set(*ScreenName.Factory("x")); },
                ThrowsMessage<engine::ArgumentException>(StartsWith("Attribute ValueType for  ")));
    EXPECT_EQ(level->Version(), 1U);
}

TEST(AttributeDefinition, TakesUntypedValuesOfTheExactTypeOnly) {
    EXPECT_EQ(ScreenName.FactoryFromValues({}, "Ada", {})->Value(), Value("Ada"));
    EXPECT_THROW(ScreenName.FactoryFromValues(3, {}, {}), engine::InvalidCastException);
    // A 64-bit 3 would fit an int but is still refused, since untyped values are not converted.
    EXPECT_THROW(Level.FactoryFromValues(std::int64_t{3}, {}, {}), engine::InvalidCastException);
    EXPECT_TRUE(CoreAttributes::Name == RVAttributes::Name);
    EXPECT_FALSE(CoreAttributes::Name == StringDefinition(10140));
}

TEST(AttributeRegistry, IsNeededAndIsSetOnce) {
    // Expects that no table has been set earlier in the same process.
    EXPECT_THROW(MutableAttributes().GetAttribute(Level.Key()), engine::InvalidOperationException);
    AttributeDefinitions::Initialize(std::make_shared<AttributeTable>(std::vector<DefinitionList>{{&Level}}));
    // The second call is ignored, null or not; the table from the first one stays, as the look-up
    // shows.
    AttributeDefinitions::Initialize(nullptr);
    EXPECT_EQ(AttributeDefinitions::Find(Level.Key()), &Level);
}

TEST(MissingAttributes, KeepsABoundedNumberOfPlaceholders) {
    const ReadOnlyAttribute first = MissingAttributes::GetAttribute(0);
    // More keys than are kept. A key beyond the bound still gets a placeholder with its own name,
    // but the number held stops at Capacity, and key 0 keeps the object it got at first.
    for (int key = 0; key < 5000; ++key) ASSERT_EQ(MissingAttributes::GetAttribute(key)->Name(), key);
    EXPECT_EQ(MissingAttributes::Names().size(), MissingAttributes::Capacity);
    EXPECT_EQ(MissingAttributes::GetAttribute(0), first);
}

TEST(MissingAttributes, AreDynamicValuesThatAreAbsent) {
    const ReadOnlyAttribute missing = MissingAttributes::GetAttribute(42);
    // A placeholder is typed as the dynamic Value, so a typed view of another kind, such as
    // optional int below, comes back as null and has to be checked for.
    const IAttributeOf<Value>* typed = missing->TryAs<Value>();
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->Value().IsNull());
    EXPECT_TRUE(typed->OriginalValue().IsNull());
    EXPECT_TRUE(typed->ModValue().IsNull());
    EXPECT_EQ(&missing->ValueType(), &engine::TypeOf<Value>());
    EXPECT_EQ(missing->TryAs<std::optional<int>>(), nullptr);
}

TEST(RewardDefinition, PrintsItsClassAndFieldsWithNothingForAnAbsentOne) {
    NoReward reward;
    reward.RewardType = "gold";
    reward.RewardAmount = 3;
    EXPECT_EQ(reward.ToString(), "[RewardDefinition] Type NoReward, RewardType gold, Amount 3, Flavor ");
}

// Registers the full list of definitions as a table of one list and gives the test an empty set to
// work on.
class AttributeSets : public ::testing::Test {
protected:
    AttributeSets() {
        AttributeDefinitions::Initialize(std::make_shared<AttributeTable>(std::vector(1, DefinitionsList())));
    }

    MutableAttributes set;
};

TEST_F(AttributeSets, ALookUpMakesKnownKeysAndLaterWritesReachTheSameObject) {
    // Looking through the read-only view makes the attribute in the set behind it, which is why
    // Points comes before Level in the key order.
    const auto held = set.AsReadOnly().GetAttribute(Points);
    EXPECT_TRUE(set.GetAttribute(Level.Key())->Value().IsNull());
    // An unknown key gets the shared placeholder, and nothing is added to the set.
    EXPECT_EQ(set.GetAttribute(999), MissingAttributes::GetAttribute(999));
    EXPECT_THAT(keysOf(set), ElementsAre(Points.Key(), Level.Key()));

    // The write copies its slots into the attribute that exists and does not swap the object, so
    // held sees the 5.
    set.SetAttribute(*Points.Factory(5));
    EXPECT_EQ(held->Value(), 5);
    EXPECT_THROW(set.GetAttribute(StringDefinition(Points.Key())), engine::InvalidCastException);
}

TEST_F(AttributeSets, AnUnregisteredKeyNeedsItsDefinition) {
    // Dropped without a sign, as HasAttribute shows further down. SetAttributeOrThrow is the
    // variant that reports it.
    set.SetAttribute(*Unregistered.Factory(1));
    EXPECT_THROW(set.SetAttributeOrThrow(*Unregistered.Factory(1)), engine::InvalidCastException);
    EXPECT_THROW(set.GetRegisteredAttribute(Unregistered), engine::InvalidCastException);
    EXPECT_THROW(set.GetAttribute(Unregistered), engine::InvalidCastException);
    EXPECT_THROW(set.AsReadOnly().GetAttribute(TextDefinition(777)), engine::InvalidCastException);
    EXPECT_FALSE(set.HasAttribute(Unregistered.Key()));
    EXPECT_FALSE(set.HasAttribute(777));

    // Through the interface, and for any other kind of value, the definition makes the attribute.
    const IHasAttributes& any = set;
    EXPECT_EQ(any.GetAttribute(Unregistered)->Value(), std::nullopt);
    const AttributeDefinition<SharedList<int>> unregisteredList(43);
    EXPECT_EQ(set.GetAttribute(unregisteredList)->Value(), nullptr);
    EXPECT_TRUE(set.HasAttribute(unregisteredList.Key()));

    // This same call threw above. It works now because the look-up through the interface has made
    // the attribute.
    set.GetAttribute(Unregistered)->SetValue(2);
    // The unregistered 3 is passed over although the attribute exists, and so is the null pointer;
    // the value stays 2.
    set.UpdateWith({Unregistered.Factory(3), nullptr});
    EXPECT_EQ(set.GetRegisteredAttribute(Unregistered)->Value(), 2);
    // A clone leaves unregistered attributes out, while a move takes the set over as it is.
    EXPECT_FALSE(set.Clone().HasAttribute(Unregistered.Key()));
    EXPECT_TRUE(MutableAttributes(std::move(set)).HasAttribute(Unregistered.Key()));
}

TEST_F(AttributeSets, ReplacingClearsTheRestUnlessGivenItself) {
    set.UpdateWith({Level.Factory(1), Points.Factory(2)});
    const auto version = set.GetAttribute(Level)->Version();
    // Replacing clears what the source lacks, so a set given itself, directly or through its view,
    // must be noticed and left alone. The unchanged version shows that nothing was cleared and
    // refilled.
    set.ReplaceWith(set);
    set.ReplaceWith(set.AsReadOnly());
    EXPECT_EQ(set.GetAttribute(Level)->Version(), version);

    const MutableAttributes clone = set.Clone();
    set.ReplaceWith({Points.Factory(9)});
    // Level keeps its place and its object and only loses its value, so holders of it see the
    // clearing. The clone has attributes of its own and keeps 2.
    EXPECT_THAT(keysOf(set), ElementsAre(Level.Key(), Points.Key()));
    EXPECT_EQ(set.GetAttribute(Level)->Value(), std::nullopt);
    EXPECT_EQ(set.GetAttribute(Points)->Value(), 9);
    EXPECT_EQ(clone.GetAttribute(Points)->Value(), 2);

    // As many attributes, yet other ones, are a replacement too.
    set.ReplaceWith({Points.Factory(5), Level.Factory(6)});
    EXPECT_EQ(set.GetAttribute(Level)->Value(), 6);
    EXPECT_EQ(set.GetAttribute(Points)->Value(), 5);
}

TEST_F(AttributeSets, AnObjectFallsBackToItsParent) {
    const auto archetype = std::make_shared<ObjectAttributes>();
    archetype->Has(Level, 1).Has(Points, 2);
    const auto entity = std::make_shared<ObjectAttributes>(archetype);
    entity->Has(Points, 5).Has(Points, 6);
    EXPECT_EQ(entity->GetAttributeValue(Level, 0), 1);
    // Setting a key again with Has replaces the original value too, not just the current one.
    EXPECT_EQ(entity->GetAttribute(Points)->OriginalValue(), 6);

    const MutableAttributes flattened = entity->SerializeAttributes();
    // The entity's own attributes come first, then those of the parent that it lacks; its 6 hides
    // the parent's 2.
    EXPECT_THAT(keysOf(flattened), ElementsAre(Points.Key(), Level.Key()));
    EXPECT_EQ(flattened.GetAttribute(Points)->Value(), 6);

    entity->RemoveAttribute(Points);
    EXPECT_EQ(entity->GetAttribute(Points)->Value(), 2);
    // The entity already has the archetype as its parent, so this would close a circle.
    EXPECT_THROW(archetype->HasParent(entity), engine::ArgumentException);
}

TEST_F(AttributeSets, AKeyThatNoObjectSetIsMadeInTheLastAncestor) {
    const auto archetype = std::make_shared<ObjectAttributes>();
    ObjectAttributes entity(archetype);
    EXPECT_EQ(entity.GetAttributeValue(Points, 8), 8);
    // A look-up without a default makes the attribute, and in the archetype rather than the
    // entity. Asking for Points with a default made nothing.
    entity.GetAttribute(Level);
    EXPECT_THAT(keysOf(*archetype), ElementsAre(Level.Key()));
    EXPECT_THAT(keysOf(entity), ElementsAre());

    entity.SetAttribute(Level, std::nullopt);
    // Level is now set in the entity, to nothing, so neither the parent nor the default steps in.
    // A plain int cannot express that and the call throws; with an optional default the same call
    // returns nothing, not 4.
    EXPECT_THROW(entity.GetAttributeValue(Level, 0), engine::InvalidOperationException);
    EXPECT_EQ(entity.GetAttributeValue(Level, std::optional(4)), std::nullopt);
}

TEST_F(AttributeSets, ASerializableSetKeepsRegisteredKeysOfEveryType) {
    const auto name = std::make_shared<core::LocalizableText>("card.name");
    const auto player = core::AccountID::New();
    // The null pointer and the unregistered attribute are dropped, the others kept in the order
    // given.
    const SerializableAttributes stored(
        {Name.Factory(name), nullptr, Unregistered.Factory(1), CurrentTurnPlayer.Factory(player)});
    EXPECT_THAT(keysOf(stored), ElementsAre(Name.Key(), CurrentTurnPlayer.Key()));
    EXPECT_EQ(stored.TryGetValue(Name), name);
    EXPECT_EQ(stored.TryGetAttribute(Level), nullptr);
    std::optional<int> level = 6;
    // A failed look-up also resets the output, so the 6 from before does not survive.
    EXPECT_FALSE(stored.TryGetValue(Level, level));
    EXPECT_EQ(level, std::nullopt);
    core::LocalizableTextPtr held;
    EXPECT_TRUE(stored.TryGetValue(Name, held));
    EXPECT_EQ(held, name);
    EXPECT_EQ(stored.AsReadOnly().GetAttribute(Name)->Value(), name);
    EXPECT_EQ(ObjectAttributes(stored).GetAttributeValue(CurrentTurnPlayer, {}), player);
}

TEST(RVAttributes, ListsItsTwentyOneKeysInOrder) {
    std::vector<int> keys;
    for (const IAttributeDefinition* definition : DefinitionsList()) keys.push_back(definition->Key());
    EXPECT_THAT(keys, ElementsAre(10230, 10140, 10141, 1200110, 10330, 300037, 1200070, 1200140, 10360, 10361, 1200100,
                                  300076, 300035, 300075, 300090, 300093, 600000, 600001, 300104, 600002, 1200101));
    EXPECT_NO_THROW(AttributeTable({DefinitionsList(), {&CoreAttributes::ArchID, &CoreAttributes::EntityIDAttribute}}));
}

TEST(StackModifiers, AreTheSameModifierForTheSameSourceAndFindTheFirstItemOfAKey) {
    const auto source = core::EntityID::New();
    // Two items share attribute 7 to show that the first is found. Equality and hash go by the
    // source alone: other has no items and is still the same modifier.
    StackModifier modifier{.Source = source};
    modifier.Modifiers = {std::make_shared<StackModifierItem>(StackModifierItem{.Amount = 1, .Attribute = 7}),
                          std::make_shared<StackModifierItem>(StackModifierItem{.Amount = 2, .Attribute = 7})};
    const StackModifier other{.Source = source};
    EXPECT_EQ(modifier, other);
    EXPECT_EQ(std::hash<StackModifier>()(modifier), std::hash<StackModifier>()(other));
    EXPECT_NE(modifier, StackModifier{.Source = core::EntityID::New()});
    EXPECT_EQ(modifier.GetModifierForAttribute(IntDefinition(7))->Amount, 1);
    EXPECT_EQ(modifier.GetModifierForAttribute(IntDefinition(8)), nullptr);
}

}  // namespace
}  // namespace kvr::data
