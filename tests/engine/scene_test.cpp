/*
 * Checks the life of scene objects: the order of handlers, what happens when components end or add
 * others in the middle of a frame, searches, transforms, rectangles and scene loading. A probe
 * component appends each handler it receives to a process-wide diary, and can run an action inside
 * a chosen one. Tests step the engine, then take the diary, which also empties it, so each
 * comparison covers what happened since the last.
 */
#include <functional>
#include <vector>

#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "engine/input/input.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/type_registry.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using kvr::testing::Logged::Take;

struct Diary {
    std::string text;
};

std::string takeDiary() {
    return std::exchange(Global<Diary>::Get().text, "");
}

/// Writes each handler to the diary, and may do something in one of them.
class Probe : public Component {
public:
    std::string trigger;
    // Called whenever a handler's name equals `trigger`, so the two are set together; calling an
    // empty std::function would throw. The default empty trigger matches no handler.
    std::function<void(Probe&)> action;

protected:
    void OnCreate() override { note("create"); }
    void OnEnable() override { note("enable"); }
    void OnStart() override { note("start"); }
    void OnFrame() override { note("frame"); }
    void OnLateFrame() override { note("late"); }
    void OnDisable() override { note("disable"); }
    void OnDestroy() override { note("destroy"); }

private:
    // The entry is written before the action, so a handler that throws or destroys its object
    // still shows. The action comes last because the probe's life may be over afterwards.
    void note(const std::string& handler) {
        Global<Diary>::Get().text += Name() + "." + handler + " ";
        if (handler == trigger) action(*this);
    }
};

Routine noteAfter(Yield wait, std::string what) {
    co_yield wait;
    Global<Diary>::Get().text += what + " ";
}

class SceneTest : public kvr::testing::EngineTest {
protected:
    SceneTest() { Types::Register<Probe>(); }

    Ref<Probe> probe(const std::string& trigger, std::function<void(Probe&)> action) {
        // The callback fills the probe before its "create" handler runs; set after AddComponent(),
        // a "create" trigger would come too late.
        return NewObject("a")->AddComponent<Probe>([&](Probe& added) {
            added.trigger = trigger;
            added.action = action;
        });
    }
};

TEST_F(SceneTest, ProcessWideStateEndsWithTheEngine) {
    Global<Diary>::Get().text = "before";
    Restart();
    // TryGet() has to be asked first, since Get() makes a new, empty diary.
    EXPECT_EQ(Global<Diary>::TryGet(), nullptr);
    EXPECT_EQ(Global<Diary>::Get().text, "");
}

TEST_F(SceneTest, HandlersRunInTheirOrder) {
    const auto root = Build(R"({"name": "a", "Probe": {}, "children": [
        {"name": "b", "Probe": {}}, {"name": "off", "active": false, "Probe": {}}]})");
    // The whole tree is created before any of it is enabled, and the object that starts inactive
    // gets no handler at all.
    EXPECT_EQ(takeDiary(), "a.create b.create a.enable b.enable ");
    Step();
    EXPECT_EQ(takeDiary(), "a.start b.start a.frame b.frame a.late b.late ");

    root->SetActive(false);
    Step();
    root->SetActive(true);
    // Coming back enables again without a second "create" or "start", and the step in between left
    // no entry.
    EXPECT_EQ(takeDiary(), "a.disable b.disable a.enable b.enable ");

    Destroy(root);
    Destroy(root);
    // Destroy() waits for the end of the frame: the tree still runs "frame" and "late" in the next
    // step. Asking twice destroys once.
    EXPECT_TRUE(root);
    Step();
    EXPECT_EQ(takeDiary(), "a.frame b.frame a.late b.late a.disable b.disable a.destroy b.destroy ");
    EXPECT_FALSE(root);
}

TEST_F(SceneTest, AFrameRunsPostedWorkHandlersAndRoutinesInItsOrder) {
    const auto a = probe("", {});
    takeDiary();
    // Started before the other routine yet written last, so the kind of wait decides the order,
    // not the order of starting.
    a->StartRoutine(noteAfter(EndOfFrame, "end-of-frame"));
    a->StartRoutine(noteAfter(NextFrame, "routine"));
    // Posted work already sees the input of its frame.
    Input::Submit(input_event::Key{KeyCode::Space, true});
    Post([] { Global<Diary>::Get().text += Input::KeyWentDown(KeyCode::Space) ? "posted " : "posted blind "; });
    Step();
    EXPECT_EQ(takeDiary(), "posted a.start a.frame routine a.late end-of-frame ");
}

TEST_F(SceneTest, AComponentMayEndItselfOrThrowInAnyHandler) {
    const auto destroy = [](Probe& self) { DestroyImmediate(self.sceneObject()); };
    const auto deactivate = [](Probe& self) { self.sceneObject().SetActive(false); };
    const auto fail = [](Probe&) { throw Exception("broken"); };
    // A probe ended in "create" was not yet enabled, so it gets no "disable". One that throws in
    // "start" stays enabled and is not started again: both steps run its "frame" and "late". The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const std::tuple<const char*, void (*)(Probe&), const char*> cases[] = {
        {"create", destroy, "a.create a.destroy "},
        {"enable", destroy, "a.create a.enable a.disable a.destroy "},
        {"frame", destroy, "a.create a.enable a.start a.frame a.disable a.destroy "},
        {"create", deactivate, "a.create "},
        {"start", deactivate, "a.create a.enable a.start a.disable "},
        {"start", fail, "a.create a.enable a.start a.frame a.late a.frame a.late "},
    };
    for (const auto& [trigger, action, expected] : cases) {
        Restart();
        probe(trigger, action);
        Step(2);
        EXPECT_EQ(takeDiary(), expected) << trigger;
    }
    EXPECT_EQ(Take("broken"), 1);
}

TEST_F(SceneTest, AStartHandlerMayEndOrAddComponentsThatHaveYetToStart) {
    // Enough components that those ended lie both near the first and far from it.
    std::vector<Ref<Probe>> probes;
    for (int i = 0; i < 40; ++i) probes.push_back(NewObject("p" + std::to_string(i))->AddComponent<Probe>());
    probes[0]->trigger = "start";
    // Four probes lose their start in four ways: object destroyed, component destroyed, object
    // deactivated, component disabled. One is added to p0's object, so 40 - 4 + 1 = 37 start.
    probes[0]->action = [&](Probe& self) {
        DestroyImmediate(probes[5]->sceneObject());
        DestroyImmediate(probes[30]);
        probes[20]->sceneObject().SetActive(false);
        probes[33]->SetEnabled(false);
        self.sceneObject().AddComponent<Probe>();
    };
    takeDiary();
    Step();
    const std::string diary = takeDiary();
    for (const char* unstarted : {"p5.start", "p20.start", "p30.start", "p33.start"}) {
        EXPECT_EQ(diary.find(unstarted), std::string::npos) << unstarted;
    }
    int started = 0;
    for (std::size_t at = diary.find(".start"); at != std::string::npos; at = diary.find(".start", at + 1)) ++started;
    EXPECT_EQ(started, 40 - 4 + 1);
    // Removing p5 while the starts are under way must not make p6 be skipped.
    EXPECT_NE(diary.find("p4.start p6.start"), std::string::npos) << diary;
    EXPECT_NE(diary.find("p39.start p0.start"), std::string::npos) << "The added component starts in the same frame.";
}

TEST_F(SceneTest, AComponentAddedByAStartInTheFramesLastBatchStartsToo) {
    for (const int count : {1, 5, 16}) {
        Restart();
        std::vector<Ref<Probe>> probes;
        for (int i = 0; i < count; ++i) probes.push_back(NewObject("p" + std::to_string(i))->AddComponent<Probe>());
        probes.back()->trigger = "start";
        // The last probe does the adding, so no start after it could bring the newcomer along by
        // chance.
        probes.back()->action = [this](Probe&) { NewObject("added")->AddComponent<Probe>(); };
        Step();
        EXPECT_NE(takeDiary().find("added.start"), std::string::npos) << count;
    }
}

TEST_F(SceneTest, AChildMayDestroyItsParentWhileItIsBeingDestroyed) {
    const auto parent = NewObject();
    // The child is already being destroyed when this destroys its parent, which would destroy the
    // child again. Destruction has to bear that and still leave no root object.
    const auto child = probe("destroy", [&](Probe&) { DestroyImmediate(parent); });
    child->transform().SetParent(parent->transform());
    DestroyImmediate(child->sceneObject());
    EXPECT_FALSE(parent || child);
    EXPECT_TRUE(Scenes::RootObjects().empty());
}

TEST_F(SceneTest, AComponentWhoseLifeHasEndedReachesNoObjectEvenWhenItOutlivesTheObjectsMemory) {
    const std::pair<const char*, std::function<void(Probe&, SceneObject&)>> cases[] = {
        {"the component", [](Probe& probe, SceneObject&) { DestroyImmediate(probe); }},
        {"its object", [](Probe& probe, SceneObject&) { DestroyImmediate(probe.sceneObject()); }},
        {"its parent", [](Probe&, SceneObject& parent) { DestroyImmediate(parent); }},
    };
    for (const auto& [destroyed, destroy] : cases) {
        Restart();
        const auto parent = NewObject("parent");
        // `this->` is needed because the new variable hides the fixture's function of the same
        // name within its own initializer.
        Probe& probe = *this->probe("", {});
        probe.transform().SetParent(parent->transform());
        // A running routine keeps a component's memory the same way, past the frame that frees its object's.
        const std::shared_ptr<Object> kept = probe.shared_from_this();
        destroy(probe, *parent);
        // The step frees the scene object while `kept` holds the probe, so any plain pointer back
        // to the object would now dangle. The calls below must throw instead.
        Step();
        EXPECT_FALSE(probe.IsActiveAndEnabled()) << destroyed;
        EXPECT_THROW(probe.sceneObject(), MissingReference) << destroyed;
        EXPECT_THROW(probe.transform(), MissingReference) << destroyed;
        EXPECT_THROW(probe.Name(), MissingReference) << destroyed;
        EXPECT_THROW(probe.GetComponent<Probe>(), MissingReference) << destroyed;
    }
}

TEST_F(SceneTest, SearchesPassOverInactiveObjects) {
    const auto root = Build(R"({"name": "a", "children": [
        {"name": "off", "active": false, "tag": "T", "Probe": {}}, {"name": "b", "tag": "T", "Probe": {}}]})");
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->Name(), "b");
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(Inactive::Include).size(), 2U);
    // "off" has the same tag and comes first, but is passed over.
    EXPECT_EQ(Scenes::FindWithTag("T"), Scenes::Find("/a/b"));
    EXPECT_TRUE(root->transform().Find("off"));
    // A leading slash ties the path to the root objects, and "b" is a child. Looking below a given
    // transform, as above, does find inactive ones.
    EXPECT_FALSE(Scenes::Find("a/off") || Scenes::Find("/b"));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    const auto parent = Build(R"({"Transform": {"position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}})");
    Transform& child = Build(R"({"Transform": {"position": [0, 0, 1]}})")->transform();
    child.SetParent(parent->transform(), Keep::Local);
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), and
    // moved by the parent's (1, 0, 0).
    EXPECT_TRUE(Approximately(child.Position(), Vector3(3, 0, 0)));

    parent->transform().SetLocalPosition({0, 5, 0});
    child.SetParent(nullptr, Keep::World);
    // Unparenting writes the world pose into the local values: the offset (2, 0, 0) plus the
    // parent's (0, 5, 0), and the parent's scale of 2.
    EXPECT_TRUE(Approximately(child.LocalPosition(), Vector3(2, 5, 0)));
    EXPECT_EQ(child.LocalScale(), Vector3(2));
    EXPECT_THROW(child.SetParent(child), ArgumentException);
}

TEST_F(SceneTest, TheWayBackIntoAnObjectsSpaceFollowsEveryChangeAboveIt) {
    const auto root = Build(R"({"Transform": {"position": [1, 0, 0]}})");
    const auto middle = Build(R"({"Transform": {"rotation": [0, 90, 0]}})");
    Transform& leaf = Build(R"({"Transform": {"scale": [2, 2, 2]}})")->transform();
    middle->transform().SetParent(root->transform(), Keep::Local);
    leaf.SetParent(middle->transform(), Keep::Local);
    const Vector3 point(3, -4, 5);
    const auto roundTrip = [&] { return leaf.InverseTransformPoint(leaf.TransformPoint(point)); };
    ASSERT_TRUE(Approximately(roundTrip(), point));

    // Each change lands after the way back was worked out, on the leaf itself, on a parent or on the root.
    const std::vector<std::function<void()>> changes = {
        [&] { root->transform().SetLocalPosition({0, 7, 0}); },
        [&] { middle->transform().SetLocalScale(Vector3(3)); },
        [&] { leaf.SetLocalRotation(AngleAxis(30, Axis::Forward)); },
        [&] { leaf.SetParent(root->transform(), Keep::Local); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Asking for the inverse now means a stored one would be out of date after the change.
        const Vector3 inside = leaf.InverseTransformPoint(Vector3(1, 2, 3));
        changes[i]();
        // The forward matrix is worked out again first, then the way back.
        EXPECT_TRUE(Approximately(roundTrip(), point)) << "change " << i;
        // The round trip alone is not enough: if both directions missed the change, they would
        // still cancel out. This comparison catches that.
        EXPECT_FALSE(Approximately(leaf.InverseTransformPoint(Vector3(1, 2, 3)), inside)) << "change " << i;
    }
}

TEST_F(SceneTest, RectanglesFollowTheirParent) {
    const auto root = Build(R"({"RectTransform": {"sizeDelta": [200, 100]}, "children": [
        {"RectTransform": {"inset": [10, 0, 30, 0]}, "children": [
            {"name": "corner", "RectTransform": {"anchor": [1, 1], "sizeDelta": [20, 20]}}]},
        {"name": "row", "RectTransform": {"anchor": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [50, 20],
         "across": [5, 15]}}]})");
    // The root spans -100 to 100 by -50 to 50. Insets of 10 left and 30 right put the corner's
    // right edge at 70. The row's `across` replaces its width of 50 by margins: -100 + 5 = -95 and
    // 100 - 15 = 85, with its top at 50 - 10 = 40.
    const RectTransform& corner = Scenes::Find("corner")->rectTransform();
    const RectTransform& row = Scenes::Find("row")->rectTransform();
    EXPECT_EQ(corner.WorldCorners()[2], Vector3(70, 50, 0));
    EXPECT_EQ(row.WorldCorners()[0], Vector3(-95, 20, 0));
    EXPECT_EQ(row.WorldCorners()[2], Vector3(85, 40, 0));
    root->rectTransform().SetSizeDelta({400, 300});
    EXPECT_EQ(corner.WorldCorners()[0], Vector3(150, 130, 0));
    // Across the width only: the row keeps its height and its distance from the top.
    EXPECT_EQ(row.WorldCorners()[0], Vector3(-195, 120, 0));
    EXPECT_EQ(row.WorldCorners()[2], Vector3(185, 140, 0));
}

TEST_F(SceneTest, ASingleLoadReplacesAllButKeptObjectsAndAFaultyOneChangesNothing) {
    WriteAsset("scenes/One.json", R"({"children": [{"name": "kept"}, {"name": "one"}]})");
    WriteAsset("scenes/Two.json", R"({"children": [{"name": "two"}]})");
    // The probe has no such field, so reading fails; the count of three roots below shows that
    // nothing was removed before that.
    WriteAsset("scenes/Bad.json", R"({"children": [{"Probe": {"nonsense": 1}}]})");
    Scenes::Load("One");
    Scenes::Find("kept")->KeepAcrossScenes();
    Scenes::Load("Two", LoadSceneMode::Additive);
    EXPECT_THROW(Scenes::Load("Bad"), FormatException);
    EXPECT_THROW(Scenes::LoadAsync("../Unknown"), ArgumentException);
    EXPECT_EQ(Scenes::RootObjects().size(), 3U);

    const auto load = Scenes::LoadAsync("Two");
    load->allowActivation = false;
    EXPECT_TRUE(Scenes::ReadsNextFrame());
    Step();
    EXPECT_FALSE(Scenes::ReadsNextFrame()) << "read, and held back";
    Step(2);
    // With activation held back, progress stops at 0.9 and the old scene stays the active one.
    EXPECT_EQ(load->Progress(), 0.9F);
    EXPECT_EQ(Scenes::ActiveName(), "One");

    load->allowActivation = true;
    Step();
    EXPECT_TRUE(load->IsDone() && Scenes::Find("kept") && Scenes::Find("two"));
    // "kept" and the new "two" remain; "one" and the "two" added earlier are gone.
    EXPECT_EQ(Scenes::RootObjects().size(), 2U);

    // A load that is dropped before it reads counts no longer.
    Scenes::LoadAsync("One");
    // Stopping the routines drops the load before it has read, and the count of pending reads must
    // go down with it.
    Scheduler::Get().StopAll();
    EXPECT_FALSE(Scenes::ReadsNextFrame());
}

}  // namespace
}  // namespace kvr::engine
