/*
 * Checks when views draw: a plain versioned view polls its model's version, while a subscriber is
 * also handed each new composition by the provider above it. The small views count their draws or
 * record their callbacks by name, so a test changes data, steps some frames and compares the
 * record. Where no Step stands between a change and its expectation, the effect has to be
 * immediate. The last two tests follow version counts up a hierarchy of transforms instead.
 */
#include "data/composition/lookups.h"
#include "data/models/versioned_value.h"
#include "data/providers/map_provider.h"
#include "data/views/subscriber.h"
#include "data/views/versioned_parent_transform.h"
#include "data/views/versioned_view.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

using engine::Ref;
using engine::SceneObject;
using ::kvr::testing::Logged::Take;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct Scores : MapProvider<int, int> {};

struct CountingView : VersionedView<core::IVersionedModel> {
    void dirtyUpdate() override { ++draws; }
    int draws = 0;
};

struct NameView : VersionedSubscriber<NameLookup> {
    void start() override { calls.emplace_back("start"); }
    void onDestroy() override { calls.emplace_back("onDestroy"); }
    void dataChanged() override { calls.emplace_back("data"); }
    void modelChanged() override { calls.emplace_back("model"); }
    void dirtyUpdate() override {
        // Throws before the name is recorded, so a failed draw leaves no name in the calls.
        if (fails) throw engine::Exception("cannot draw");
        calls.push_back(Model()->Name().value());
    }
    // Empties the record as well, so that the next expectation sees only what came after this one.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    bool fails = false;
};

DataCompositionPtr named(const std::string& name) {
    return DataComposition::Create({std::make_shared<BasicName>(name)});
}

class Views : public kvr::testing::EngineTest {
protected:
    template <class T>
    static Ref<T> addBelow(const engine::Component& parent) {
        return SceneObject::Create("Child", parent.transform())->AddComponent<T>();
    }

    Ref<SubscriptionProvider> provider = Add<SubscriptionProvider>();
};

TEST_F(Views, AMapProviderIsFilledOnce) {
    const auto scores = Add<Scores>();
    EXPECT_THAT([&] { scores->All(); },
                ThrowsMessage<engine::InvalidOperationException>(StrEq("kvr.data.Scores:Scores not initialized.")));
    EXPECT_EQ(scores->Version(), 2U);
    DataProvider::Get<Scores>()->Initialize({{1, 10}});
    EXPECT_EQ(scores->Version(), 4U);
    EXPECT_THROW(scores->Initialize({{1, 20}}), engine::InvalidOperationException);
    // The refused second filling left the first in place: key 1 still gives 10, not 20.
    EXPECT_EQ(scores->All()[1], 10);
}

TEST_F(Views, AViewDrawsWhenTheVersionHasMoved) {
    const auto value = std::make_shared<VersionedValue<int>>();
    const auto view = Add<CountingView>();
    view->SetModel(value);
    Step();
    // A fresh value has no change to show, so setting it as the model draws nothing.
    EXPECT_EQ(view->draws, 0);
    value->SetValue(1);
    Step(2);
    view->SetModel(value);
    Step();
    // One change makes one draw: neither the second frame nor setting the same model again adds
    // another.
    EXPECT_EQ(view->draws, 1);

    view->SetEnabled(false);
    value->SetValue(2);
    view->SetEnabled(true);
    // Enabling catches up at once with the change made while the view was disabled, without
    // waiting for a frame.
    EXPECT_EQ(view->draws, 2);
}

TEST_F(Views, AViewRestsOnceItsModelIsDestroyed) {
    const auto scores = Add<Scores>();
    const auto view = Add<CountingView>();
    view->SetModel(scores);
    Step();
    // Moves the version right before the provider goes, which leaves the view with an undrawn
    // change to a model that no longer exists.
    scores->Initialize({});
    engine::DestroyImmediate(scores);
    Step(2);
    EXPECT_EQ(view->draws, 1);
}

TEST_F(Views, ASubscriberFollowsTheCompositionAboveIt) {
    provider->SetData(named("a"));
    const auto view = addBelow<NameView>(*provider);
    Step(2);
    EXPECT_THAT(view->TakeCalls(), ElementsAre("start", "data", "model", "a"));

    provider->Data()->GetOne<BasicName>()->SetName("b");
    Step(2);
    EXPECT_THAT(view->TakeCalls(), ElementsAre("b"));

    provider->SetData(provider->Data()->ShallowClone());
    // The clone is a new composition holding the same name object, so the data changed but the
    // model did not, and "model" is missing. The draw comes with the delivery itself.
    EXPECT_THAT(view->TakeCalls(), ElementsAre("data", "b"));

    provider->SetData(DataComposition::Create());
    provider->SetData(nullptr);
    EXPECT_EQ(Take("SubscriptionProvider.Data set to null!"), 1);
    // This one "data" is from the empty composition, which has no name to draw. Setting null only
    // logs an error and delivers nothing, so the view keeps the empty composition.
    EXPECT_THAT(view->TakeCalls(), ElementsAre("data"));
    EXPECT_TRUE(view->Model()->Composition());
}

TEST_F(Views, ADisabledSubscriberGetsDeliveriesButIsNotPolled) {
    const auto view = addBelow<NameView>(*provider);
    Step();
    view->SetEnabled(false);
    provider->SetData(named("a"));
    provider->Data()->GetOne<BasicName>()->SetName("b");
    Step();
    // The delivery drew "a" although the view was disabled; the later change to "b" needs polling
    // and so stays undrawn.
    EXPECT_THAT(view->TakeCalls(), ElementsAre("start", "data", "model", "a"));

    for (int round = 0; round < 2; ++round) {
        view->SetEnabled(true);
        Step(2);
        // The second round draws "b" again with the name unchanged: enabling alone brings a draw,
        // and the second frame adds none.
        EXPECT_THAT(view->TakeCalls(), ElementsAre("b"));
        view->SetEnabled(false);
    }
}

TEST_F(Views, OneFailingSubscriberDoesNotStopADelivery) {
    addBelow<NameView>(*provider)->fails = true;
    const auto second = addBelow<NameView>(*provider);
    Step();
    provider->SetData(named("a"));
    EXPECT_EQ(Take("cannot draw"), 1);
    EXPECT_EQ(second->calls.back(), "a");
}

TEST_F(Views, ASubscriberWithoutAProviderSaysSo) {
    const auto view = NewObject("Stray")->AddComponent<NameView>();
    Step();
    EXPECT_EQ(Take("Subscriber of type NameView on Stray found no provider."), 1);
    // Not even start is called while there is no provider to subscribe to.
    EXPECT_THAT(view->calls, ElementsAre());
}

TEST_F(Views, AQuittingSubscriberEndsSilently) {
    const auto view = addBelow<NameView>(*provider);
    Step();
    // Keeps the destroyed view's memory alive, so that its calls can still be read at the end.
    const auto memory = std::static_pointer_cast<NameView>(view->shared_from_this());
    view->HandleApplicationQuit();
    engine::DestroyImmediate(view);
    provider->SetData(named("a"));
    Step();
    // Neither onDestroy nor the later data arrives once the view has been told that the
    // application quits.
    EXPECT_THAT(memory->calls, ElementsAre("start"));
}

TEST_F(Views, ACopyOfATemplateDrawsTheDataItWasGiven) {
    addBelow<NameView>(*provider);
    const Ref<engine::Transform> parent = NewObject()->transform();
    EXPECT_THROW(InstantiateWithDataComposition(provider, parent, nullptr), engine::ArgumentNullException);
    const auto copy = InstantiateWithDataComposition(provider, parent, named("a"));
    Step();
    // The template's provider never had data, so this "a" can only come from the composition
    // handed to the copy.
    EXPECT_EQ(copy->sceneObject().GetComponentInChildren<NameView>()->calls.back(), "a");
}

TEST_F(Views, ChangedChildrenAreCountedUpwardsAsFarAsEachLevelAllows) {
    const auto top = Add<VersionedParentTransform>();
    const auto middle = addBelow<VersionedParentTransform>(*top);
    const auto bottom = addBelow<VersionedParentTransform>(*middle);
    middle->propagateUpHierarchy = bottom->propagateUpHierarchy = true;
    Step();
    // Adds a leaf below the bottom and returns how far each version grew, from the top down.
    const auto growthFromAChild = [&] {
        const std::array before{top->Version(), middle->Version(), bottom->Version()};
        SceneObject::Create("Leaf", bottom->transform());
        return std::array{top->Version() - before[0], middle->Version() - before[1], bottom->Version() - before[2]};
    };
    EXPECT_THAT(growthFromAChild(), ElementsAre(1, 1, 1));
    middle->propagateUpHierarchy = false;
    // The middle still counts the change itself; its flag only stops the count from going on to
    // the top.
    EXPECT_THAT(growthFromAChild(), ElementsAre(0, 1, 1));

    bottom->transform().SetParent(top->transform());
    // Makes the bottom look up its parent again, so that its counts go to the top and bypass the
    // middle.
    bottom->OnTransformChanged();
    EXPECT_THAT(growthFromAChild(), ElementsAre(1, 0, 1));
}

TEST_F(Views, TwoObjectsThatEachRememberTheOtherAsParentCountAChangeAndStop) {
    const auto a = Add<VersionedParentTransform>();
    const auto b = addBelow<VersionedParentTransform>(*a);
    a->propagateUpHierarchy = b->propagateUpHierarchy = true;
    Step();
    // b leaves a without saying so, and a then goes below b: each now counts the other as its parent.
    b->transform().SetParent(nullptr);
    a->transform().SetParent(b->transform());
    a->OnTransformChanged();
    const std::array before{a->Version(), b->Version()};
    SceneObject::Create("Leaf", a->transform());
    // The leaf counts in a, then in b, then in a again, where it stops: 2 and 1. The parentheses
    // round the array keep the macro from splitting it at its comma.
    EXPECT_THAT((std::array{a->Version() - before[0], b->Version() - before[1]}), ElementsAre(2, 1));
}

}  // namespace
}  // namespace kvr::data
