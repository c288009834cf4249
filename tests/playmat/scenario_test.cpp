/*
 * Builds small trees of scenario nodes in code, turns each into an action with GetAction and runs
 * it on the fixture's match. What ran is read from the ShowCutScene messages left in sentMessages,
 * so a cut-scene's key is the trace of its node. Event-driven nodes need their action run first
 * and the event fired afterwards.
 */
#include <gmock/gmock.h>

#include "net/records/client_actions.h"
#include "playmat/cutscenes/scenario.h"
#include "rules/base/event.h"
#include "rules/reactions/action_decorators.h"
#include "support/rules/rules_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using rules::ActionPtr;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ScenarioTest : public kvr::testing::RulesTest {
protected:
    template <class Node>
    Ref<Node> node(const Ref<ScenarioActionGroup>& parent = {}) {
        // Each node sits on an object of its own. The link to the parent is just the entry in
        // scenarioActions, so children stand in the order of these calls.
        const Ref<Node> made = NewObject(TypeOf<Node>().name)->template AddComponent<Node>();
        if (parent) parent->scenarioActions.push_back(made);
        return made;
    }
    Ref<ScenarioCutScene> cutScene(const std::string& key, const Ref<ScenarioActionGroup>& parent) {
        const Ref<ScenarioCutScene> made = node<ScenarioCutScene>(parent);
        made->cutSceneKey = key;
        return made;
    }
    void run(const ActionPtr& action) { match->Run(rules::Match::MAIN_THREAD, action); }
    void fire(const std::string& name) {
        run(rules::ActionDecorators::Fire(std::make_shared<rules::Event>(name), match)->WithContext(match->Playmat));
    }
    /// The keys of the cut-scenes asked for since the last call.
    std::vector<std::string> requested() {
        std::vector<std::string> keys;
        for (const rules::MessagePtr& message : sentMessages) {
            if (const auto shown = std::dynamic_pointer_cast<net::ShowCutScene>(unwrapped(message))) {
                // A message without a key is kept as "no key", so it breaks the comparison instead
                // of dropping out of the list.
                keys.push_back(shown->CutSceneKey.value_or("no key"));
            }
        }
        // Clearing here is what lets two calls in a row compare separate firings.
        sentMessages.clear();
        return keys;
    }
};

TEST_F(ScenarioTest, AGroupAsksForItsCutScenesInOrderAndADisabledOneBuildsNothing) {
    const Ref<ScenarioActionGroup> root = node<ScenarioActionGroup>();
    cutScene("a", root);
    const Ref<ScenarioActionGroup> off = node<ScenarioActionGroup>(root);
    off->disable = true;
    node<ScenarioAction>(off);  // would throw if it were built
    cutScene("b", root);

    run(root->GetAction(match));
    EXPECT_THAT(requested(), ElementsAre("a", "b"));
    // A second build from the same root must give the full list again: building uses up nothing in
    // the tree.
    run(root->GetAction(match));
    EXPECT_THAT(requested(), ElementsAre("a", "b"));
}

TEST_F(ScenarioTest, ANodeThatBuildsNoActionFailsTheWholeBuild) {
    const Ref<ScenarioActionGroup> root = node<ScenarioActionGroup>();
    cutScene("a", root);
    // The valid cut-scene before this node does not save the build: the exception leaves
    // GetAction, so no partial action comes back.
    node<ScenarioAction>(root);
    try {
        root->GetAction(match);
        FAIL() << "built";
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "Please override me!");
    }
}

TEST_F(ScenarioTest, WhenRunsItsChildrenAtEachFiringAndWhenOnceAtTheFirst) {
    const Ref<ScenarioWhen> always = node<ScenarioWhen>();
    always->eventName = "Drew";
    cutScene("a", always);
    cutScene("b", always);
    const Ref<ScenarioWhenOnce> once = node<ScenarioWhenOnce>();
    once->eventName = "Drew";
    cutScene("first", once);
    run(always->GetAction(match));
    run(once->GetAction(match));
    // Running the two actions only starts their waiting; without an event no child runs.
    EXPECT_THAT(requested(), ElementsAre());

    fire("Drew");
    EXPECT_THAT(requested(), ElementsAre("a", "b", "first"));
    fire("Drew");
    // The second firing reaches the repeating node alone, since the other was used up by the
    // first.
    EXPECT_THAT(requested(), ElementsAre("a", "b"));
    fire("Passed");
    EXPECT_THAT(requested(), ElementsAre());
}

TEST_F(ScenarioTest, RunOnePerEventRunsTheNextChildAtEachFiring) {
    const Ref<ScenarioRunOnePerEvent> steps = node<ScenarioRunOnePerEvent>();
    steps->eventID = "Tapped";
    cutScene("one", steps);
    cutScene("two", steps);
    run(steps->GetAction(match));
    fire("Tapped");
    // One firing gives "one" alone; "two" must not come along with it.
    EXPECT_THAT(requested(), ElementsAre("one"));
}

TEST_F(ScenarioTest, TextsGiveTheHeaderAndEachChild) {
    const Ref<ScenarioWhen> when = node<ScenarioWhen>();
    when->eventName = "X";
    cutScene("a", when);
    EXPECT_EQ(when->ToString(), "ScenarioWhen event:X\nCutScene:a");
    const Ref<ScenarioTurn> turn = node<ScenarioTurn>();
    EXPECT_EQ(turn->ToString(), "ScenarioTurn");
    EXPECT_THAT(node<ScenarioAction>()->ToString(), HasSubstr("ScenarioAction"));
}

}  // namespace
}  // namespace kvr::playmat
