/*
 * Checks how feature statuses sent by the server reach the switchboard, and through it the
 * components that lock, relabel or show things. The fixture feeds messages into a simulated
 * session, and stepping lets the behaviours catch up. Statuses last only as long as the session:
 * disconnecting closes features again, and a new connection has to ask afresh.
 */
#include "engine/controls/button.h"
#include "support/logged.h"
#include "support/net/session_test.h"
#include "ui/features/feature_behaviours.h"

namespace kvr::ui {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

class Features : public SessionTest {
protected:
    // The platform matters for the notices, which name the one they are meant for.
    Features() { device->profile.platform = RuntimePlatform::Android; }

    /// The behaviour, on an object that has the other components.
    template <class Behaviour, class... Others>
    Ref<Behaviour> bind() {
        // The other components go on first, so that the behaviour finds them when it is added.
        // Feature is filled in after that. Its upper case is deliberate input: the server writes
        // "Shop" and the tests ask for "shop", so matching has to ignore case.
        const Ref<SceneObject> object = NewObject();
        (object->AddComponent<Others>(), ...);
        const Ref<Behaviour> behaviour = object->AddComponent<Behaviour>();
        behaviour->Feature = "SHOP";
        return behaviour;
    }

    void openShop() {
        // Chat is in both lists, in different case; the test below expects closed to win.
        Receive("AllFeatureStatuses_v2", R"({"open":[{"featureName":"Shop"},{"featureName":"Chat"}],
                                             "closed":[{"featureName":"chat"}]})");
        Step();
    }

    // A member initialiser runs before the constructor body, so the switchboard is added before
    // the platform becomes Android.
    Ref<net::FeatureSwitchboard> switchboard = Add<net::FeatureSwitchboard>();
};

TEST_F(Features, TheSwitchboardAsksOnceInEachSessionAndFollowsNoticesForItsPlatform) {
    // Asked without a connection. In the first round this request and the one after Connect must
    // still add up to a single message.
    switchboard->Request();
    Step();
    for (int round = 0; round < 2; ++round) {
        Connect();
        switchboard->Request();
        EXPECT_THAT(Sent(), ElementsAre(Envelope("GetFeatureStatuses_v2")));
        openShop();
        EXPECT_FALSE(switchboard->GetStatus("chat"));
        Receive("FeatureIsOpen", R"({"feature":{"featureName":"Chat"},"platform":"Android"})");
        // Meant for Windows, so it must leave the shop open on Android, while the Android notice
        // before it does open the chat.
        Receive("FeatureIsClosed", R"({"feature":{"featureName":"Shop"},"platform":"Windows"})");
        EXPECT_TRUE(switchboard->GetStatus("chat") && switchboard->GetStatus("shop"));
        Disconnect();
        EXPECT_FALSE(switchboard->GetStatus("shop"));
    }
}

TEST_F(Features, BehavioursTreatAFeatureAsClosedUnlessItIsKnownToBeOpen) {
    const auto button = bind<DisableFeatureButton, Button>()->GetComponent<Button>();
    const auto validated = bind<DisableFeatureValidator, Button, SelectableValidator>()->GetComponent<Button>();
    const auto change = bind<DisabledFeatureTooltipChange, StringTooltipSource>();
    const auto tooltip = change->GetComponent<StringTooltipSource>();
    change->disabledTooltip = "Closed";
    tooltip->SetTooltipString("Buy");
    // The assignment yields the new object, so sign is the object itself and not the behaviour. It
    // is the reverse of the others: active while the feature is not open.
    const auto sign = bind<FeatureSceneObject>()->featureObject = NewObject();
    std::vector<bool> told;
    const Subscription listening =
        bind<EventsForFeatureState>()->onFeatureStateChange.Subscribe([&](bool open) { told.push_back(open); });

    const auto expectOpen = [&](bool open) {
        Step();
        EXPECT_EQ(button->Interactable(), open);
        EXPECT_EQ(validated->Interactable(), open);
        EXPECT_EQ(tooltip->TooltipString(), open ? "Buy" : "Closed");
        EXPECT_EQ(sign->ActiveInHierarchy(), !open);
    };
    expectOpen(false);
    Connect();
    openShop();
    expectOpen(true);
    Disconnect();
    expectOpen(false);
    // One entry for three states: neither the closed state at the start nor the closing on
    // disconnect is reported.
    EXPECT_THAT(told, ElementsAre(true));
}

TEST_F(Features, AnAbsentFeatureObjectIsAnErrorUnlessItMayBe) {
    // Neither behaviour is given an object, but the second is told to keep quiet. One log entry
    // after two steps also shows that the error is not repeated in each frame.
    bind<FeatureSceneObject>();
    bind<FeatureSceneObject>()->failSilently = true;
    Step(2);
    EXPECT_EQ(Logged::Take("Null ref to featureObject on "), 1);
}

}  // namespace
}  // namespace kvr::ui
