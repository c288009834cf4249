/*
 * Covers lookup by key and the choice of a class by flavour. Groups are stored under their key, so
 * a later one replaces an earlier one. For flavours, the small classes below describe themselves
 * to the type registry, and Create picks among the registered classes derived from the requested
 * base, so registration has to come first.
 */
#include "data/lookup/flavored_class_factory.h"
#include "data/lookup/named_groups.h"
#include "data/register_types.h"
#include "engine/types/type_registry.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

using Lookup = kvr::testing::EngineTest;

TEST_F(Lookup, TheLaterOfTwoGroupsWithOneKeyIsServed) {
    RegisterTypes();
    const auto helper = Build(R"({"name": "Board", "RendererHelper": {"renderers": [
        {"key": "glow"}, {"key": "glow", "Items": [null]}]}})")
                            ->GetComponent<RendererHelper>();
    // The second "glow" group has one item, a null, and the first lists none, so a size of 1 shows
    // which was kept.
    EXPECT_EQ(helper->GetGroup("glow")->Items.size(), 1U);
    EXPECT_EQ(helper->GetGroup("shade"), nullptr);
}

TEST_F(Lookup, RemovingAnItemRemovesWhateverHasItsKey) {
    using Group = std::shared_ptr<NamedGroup<int>>;
    const Group older(new NamedGroup<int>{"a", {1}});
    LocalDataManager<std::string, Group> groups;
    groups.IngestAll(std::vector{older, Group(new NamedGroup<int>{"a", {2}})});
    // The stored group is the newer one with {2}. It goes although a different object is passed
    // in, because both have the key "a".
    EXPECT_TRUE(groups.Remove(older));
    EXPECT_EQ(groups.Get("a"), nullptr);
}

struct Node {
    virtual ~Node() = default;
};
struct QuestionNode : Node {};

struct Answer {
    virtual ~Answer() = default;
};

struct Narrow : Answer {
    static void Describe(engine::Type<Narrow>& type) {
        // Four entries but two distinct flavours. Wide has three distinct ones, so for "b" it
        // wins, which it would not if repeats counted.
        type.Base<Answer>().Mark(FlavoredClassAttribute{{"b", "d", "d", "d"}});
    }
};

struct Wide : Answer {
    static void Describe(engine::Type<Wide>& type) {
        type.Base<Answer>()
            .Mark(FlavoredClassAttribute{{"a", "b", "c"}})
            .Mark(FlavoredConstructor::Of<Wide, std::shared_ptr<QuestionNode>, int>());
    }

    Wide(std::shared_ptr<QuestionNode> node, int number) : node(std::move(node)), number(number) {}

    std::shared_ptr<QuestionNode> node;
    int number;
};

TEST_F(Lookup, TheClassWithTheMostFlavoursIsMadeFromTheArgumentsRunTimeTypes) {
    using FlavoredClassFactory::Create;
    engine::Types::Register<Narrow, Wide>();
    // The pointer is declared as Node but holds a QuestionNode, which the constructor marked on
    // Wide requires.
    const std::shared_ptr<Node> node = std::make_shared<QuestionNode>();

    const auto wide = std::dynamic_pointer_cast<Wide>(Create<Answer>({"b"}, {node, 7}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->node, node);
    EXPECT_EQ(wide->number, 7);
    // The unknown "x" does no harm, as one matching flavour is enough. Matching is case-sensitive,
    // so "B" below finds nothing and gives null.
    EXPECT_TRUE(std::dynamic_pointer_cast<Narrow>(Create<Answer>({"x", "d"})));
    EXPECT_EQ(Create<Answer>({"B"}), nullptr);
    EXPECT_EQ(Create<Node>({"b"}), nullptr);
    // The class is found but a plain Node does not fit its constructor, which is an error and not
    // a null result.
    EXPECT_THROW(Create<Answer>({"b"}, {std::make_shared<Node>(), 7}), engine::InvalidOperationException);
}

struct Plain : Answer {
    static void Describe(engine::Type<Plain>& type) { type.Base<Answer>().Mark(FlavoredClassAttribute{{"p"}}); }
};

struct Fancy : Plain {
    static void Describe(engine::Type<Fancy>& type) { type.Base<Plain>().Mark(FlavoredClassAttribute{{"q", "r"}}); }
};

TEST_F(Lookup, AClassServesTheFlavoursOfItsNearestMarkOnly) {
    using FlavoredClassFactory::Create;
    engine::Types::Register<Plain, Fancy>();
    EXPECT_TRUE(std::dynamic_pointer_cast<Fancy>(Create<Answer>({"q"})));
    // Fancy derives from Plain and has two flavours to its one, yet it is not chosen for "p",
    // because its own mark replaces the inherited one instead of adding to it.
    const auto plain = Create<Answer>({"p"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<Fancy>(plain));
}

}  // namespace
}  // namespace kvr::data
