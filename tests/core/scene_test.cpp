/*
 * Checks how services, managers and components are found, how objects are copied and cleared, and
 * how constructors refuse work that may fail. The small component types at the top are the things
 * to be found, nested or refused. Finder sees an object made by Add, but not a plain one from
 * SceneObject::Create. Its answers are cached, so the order of adding, looking up, destroying and
 * raising the scene event decides what a case gets.
 */
#include "core/scene/instantiate_util.h"
#include "core/services/finder.h"
#include "core/services/game_managers.h"
#include "core/types/core_utils.h"
#include "engine/scene/rect_transform.h"
#include "support/core/thrown.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
using testing::Fails;
namespace Util = SceneObjectUtil;

struct IBell : virtual ISceneObject {};
// One type serves the finder, the managers and the path helpers. Window is no IGameManager and so
// can stand for a manager that is not there.
struct Bell : Component, IBell, IGameManager {};

struct Window : Component, IVirtualParented {
    Ref<Transform> VirtualParent() const override { return wall; }
    Ref<Transform> wall;
};

/// Does in its constructor what may fail.
struct Hasty : Component {
    static void Describe(Type<Hasty>& type) { type.Base<Component>(); }
    Hasty() { CoreUtils::AssertNotBehaviourConstructor(); }
};

/// A plain object that a component makes as it is built.
struct Part : Object {
    Part() { CoreUtils::AssertNotBehaviourConstructor(); }
};

// Makes its Part while its own constructor is still running, so the Part is refused although it is
// no component itself.
struct Assembly : Component {
    static void Describe(Type<Assembly>& type) { type.Base<Component>(); }
    Assembly() { part = std::static_pointer_cast<Part>(TypeOf<Part>().create()); }
    std::shared_ptr<Part> part;
};

using Services = testing::EngineTest;
using SceneHelpers = testing::EngineTest;

TEST_F(Services, OnlyActiveTaggedObjectsAreFound) {
    // The reference starts out filled, so that the failed look-up further down can be seen to
    // empty it.
    Ref<IBell> found = SceneObject::Create("Untagged")->AddComponent<Bell>();
    EXPECT_THAT([] { Finder::FindOrThrow<IBell>(); }, Fails("Could not find IBell"));
    EXPECT_THAT([] { FastFindOneCache::Find<IBell>(); },
                Fails(TypeOf(typeid(IBell)).fullName + " could not be found."));
    EXPECT_FALSE(FastFindOneCache::Find(found));
    EXPECT_FALSE(found);

    const Ref<Bell> bell = Add<Bell>();
    // A disabled component is still found. What hides it is an inactive object or its destruction.
    bell->SetEnabled(false);
    EXPECT_EQ(Finder::TryFind<IBell>(), bell);
    EXPECT_TRUE(FastFindOneCache::Find(found));
    EXPECT_EQ(found, bell);
    EXPECT_EQ(FastFindOneCache::Find<IBell>(), bell);
    // Earlier look-ups have already returned this bell, so a remembered answer must not be given
    // while its object is inactive.
    bell->sceneObject().SetActive(false);
    EXPECT_FALSE(Finder::TryFind<IBell>());
    bell->sceneObject().SetActive(true);
    EXPECT_EQ(Finder::TryFind<IBell>(), bell);
    DestroyImmediate(bell);
    EXPECT_FALSE(Finder::TryFind<IBell>());
}

TEST_F(Services, AServiceStaysCachedUntilASceneLoads) {
    const Ref<SceneObject> earlier = NewObject();
    const Ref<Bell> cached = Add<Bell>();
    Finder::FindOrThrow<Bell>();
    // A fresh search would prefer this bell, as the last line shows. Until then the cached one
    // keeps answering.
    const Ref<Bell> rival = earlier->AddComponent<Bell>();
    EXPECT_EQ(Finder::TryFind<Bell>(), cached);
    // The event is raised by hand and no scene is loaded: the event alone drops the cache, even
    // for an additive load.
    Scenes::Loaded().Raise("Overlay", LoadSceneMode::Additive);
    EXPECT_EQ(Finder::TryFind<Bell>(), rival);
}

TEST_F(Services, ManagersAreHandedOutUntilTheQuit) {
    // Without a GameManagers in the scene, Get throws rather than returning nothing.
    EXPECT_THROW(GameManagers::Get(), Exception);
    const Ref<SceneObject> holder = SceneObject::Create("Managers");
    const Ref<Bell> first = holder->AddComponent<Bell>();
    holder->AddComponent<Bell>();
    // Collects the managers already on the object as it is added. The first Bell keeps the type,
    // and the second is reported as a duplicate.
    holder->AddComponent<GameManagers>();
    EXPECT_EQ(testing::Logged::Take("Duplicate GameManager for type: "), 1);
    EXPECT_EQ(holder->tag, Finder::TAG);
    EXPECT_EQ(GameManagers::GetMgr<IBell>(), first);
    EXPECT_THAT([] { GameManagers::GetMgr<Window>(); }, Fails("Could not find GameManager of type Window"));

    GameManagers::Get().HandleApplicationQuit();
    // After the quit the answer is empty, even for a manager handed out before, whereas an unknown
    // type threw while the game ran.
    EXPECT_FALSE(GameManagers::GetMgr<IBell>());
}

TEST_F(Services, TheManagersObjectIsRetaggedOnlyFromTheDefaultTags) {
    // The flag tells whether the tag survives. "GameManager" and "Untagged" give way to
    // Finder::TAG, while a tag of one's own such as "Board" stays.
    for (const auto& [tag, kept] : {std::pair("GameManager", false), {"Untagged", false}, {"Board", true}}) {
        const Ref<SceneObject> holder = SceneObject::Create("Managers");
        holder->tag = tag;
        holder->AddComponent<GameManagers>();
        EXPECT_EQ(holder->tag, kept ? tag : Finder::TAG) << tag;
        DestroyImmediate(holder);
    }
}

TEST_F(SceneHelpers, APathIsMadeOnceAndEachLookUpFailsInItsOwnWay) {
    const Ref<Bell> bell = Util::FindOrCreateComponentObject<Bell>("/a/b");
    // The second call finds the path and its component and makes nothing new.
    EXPECT_EQ(Util::FindOrCreateComponentObject<Bell>("/a/b"), bell);
    EXPECT_EQ(Util::ToPath(bell), ".a.b");
    EXPECT_EQ(Util::TransformHierarchy(bell), "Scene Root->a->b");

    const Ref<Transform> root = bell->transform().Parent();
    EXPECT_EQ(Util::GetBehaviourInterfaceByPath<IBell>(root, "b"), bell);
    EXPECT_EQ(Util::GetBehaviourInterfacesInChildren<IBell>(root, false).size(), 1U);
    // A search in the children leaves out the object it starts from, so the bell finds no IBell
    // though it is one.
    EXPECT_FALSE(Util::GetBehaviourInterfaceInChildren<IBell>(bell, false));
    EXPECT_FALSE(Util::GetComponentByPathOrSilence<Bell>(root, "c"));
    // The object b exists but has no Window. The plain form returns nothing and logs it, the
    // silent form above just returns nothing, and the OrThrow forms below throw.
    EXPECT_FALSE(Util::GetComponentByPath<Window>(root, "b"));
    EXPECT_EQ(testing::Logged::Take("Cannot find b on a."), 1);
    EXPECT_THAT([&] { Util::GetComponentByPathOrThrow<Bell>(root, "c"); }, Fails("Could not find transform \"c\""));
    EXPECT_THAT([&] { Util::GetComponentOrThrow<Bell>(root); },
                Fails("Transform does not contain component kvr.core.Bell"));
    EXPECT_THAT([] { Util::InstantiateResourceOrThrow("none"); }, Fails("Resource does not exist: none"));
    // This look-up both throws and logs the same text, so the entry has to be taken as well.
    EXPECT_EQ(testing::Logged::Take("Resource does not exist: none"), 1);
}

TEST_F(SceneHelpers, VisualAncestryFollowsTheVirtualParent) {
    const Ref<Bell> wall = Add<Bell>();
    const Ref<Window> window = Util::FindOrCreateComponentObject<Window>("/real/window");
    // The window now hangs in two places: under "real" by its transform and on the wall by its
    // virtual parent. Seen from its child, the visual line runs through the window to the wall.
    window->wall = wall->transform();
    const Ref<SceneObject> seen = SceneObject::Create("Seen", window->transform());

    EXPECT_EQ(Util::GetComponentInVisualAncestry<Bell>(seen), wall);
    // The plain search follows transforms only and does not reach the wall.
    EXPECT_FALSE(Util::GetComponentOnAncestor<Bell>(seen));
    EXPECT_TRUE(Util::IsVisualChildOf(seen, wall));
    // The virtual parent replaces the real one in the visual line; it is not added to it.
    EXPECT_FALSE(Util::IsVisualChildOf(seen, window->transform().Parent()));
    EXPECT_FALSE(Util::IsVisualChildOf(seen, nullptr));
}

TEST_F(SceneHelpers, CopiesAreZeroedAsAskedAndExceptionsSurviveAClearing) {
    const Ref<SceneObject> parent = SceneObject::CreateRect("Parent");
    parent->rectTransform().SetSizeDelta({30, 40});
    const Ref<Bell> prototype = SceneObject::CreateRect("Prototype")->AddComponent<Bell>();
    prototype->transform().SetLocalScale(Vector3(2));

    // The false keeps the prototype's scale of 2. Without that argument, the next copy is set back
    // to 1.
    const Ref<Bell> kept = InstantiateUtil::Instantiate(prototype, parent, false);
    EXPECT_EQ(kept->transform().LocalScale(), Vector3(2));
    EXPECT_EQ(InstantiateUtil::InstantiateInterface<IBell>(prototype, parent)->GetTransform().LocalScale(), Vector3(1));
    // The size of 30 by 40 can only come from the parent, since nothing here gives it to the
    // prototype.
    EXPECT_EQ(Util::Instantiate(prototype, parent)->rectTransform().SizeDelta(), Vector2(30, 40));

    const std::vector<Ref<Transform>> exceptions{kept->transform()};
    Util::DestroyAllChildren(parent, exceptions);
    // The children are compared after a frame, once the destruction has taken effect. Of the three
    // copies, just the excepted one remains.
    Step();
    EXPECT_EQ(parent->transform().Children(), exceptions);
}

TEST_F(SceneHelpers, WorkThatMayFailIsRefusedInTheConstructorOfAComponentHoweverDeep) {
    using ::testing::HasSubstr;
    EXPECT_THAT([&] { NewObject()->AddComponent<Hasty>(); },
                ::testing::ThrowsMessage<InvalidOperationException>(
                    ::testing::AllOf(::testing::StartsWith("Initializing stuff in constructor for "),
                                     HasSubstr("Hasty that could fail. StackTrace:\n"))));
    // The check fires in Part, but the message names Assembly, the component under construction.
    // The trace lists the innermost constructor first, so Part() stands on the line before
    // Assembly().
    EXPECT_THAT([&] { NewObject()->AddComponent<Assembly>(); },
                ::testing::ThrowsMessage<InvalidOperationException>(::testing::AllOf(
                    HasSubstr("Assembly that could fail"), ::testing::ContainsRegex("Part\\(\\)\n.*Assembly\\(\\)"))));
    // Outside a component's constructor the same Part is allowed, which also shows that the two
    // refusals left no mark behind.
    EXPECT_NO_THROW(TypeOf<Part>().create());
}

}  // namespace
}  // namespace kvr::core
