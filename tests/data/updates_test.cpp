/*
 * Checks the update pass by letters: a Watcher appends its own to a shared log when the manager
 * updates it, so the string from pass() is the order of the updates. A test registers observers,
 * queues objects or changed entities, then runs one pass by hand. The last test lets whole frames
 * do this, from an entity through a component's value to a managed view.
 */
#include "data/updates/managed_data_component.h"
#include "data/updates/managed_data_provider.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Entity : engine::Tracked {
    int strength = 0;
};

/// Writes its letter into the log when it is updated.
struct Watcher : engine::Tracked, IAmDirty {
    Watcher(char letter, std::string& log) : letter(letter), log(log) {}

    void DirtyUpdate() override {
        log += letter;
        if (then) then();
    }

    char letter;
    std::string& log;
    // Runs after the letter is logged, so an object that throws here still shows in the pass.
    std::function<void()> then;
};

class Updates : public kvr::testing::EngineTest {
protected:
    std::string pass() {
        manager->LateRoutineUpdate();
        // Emptying the log lets the next pass be judged alone.
        return std::exchange(log, "");
    }

    engine::Ref<UpdateManager> manager = Add<UpdateManager>();
    std::string log;
    Entity entity;
    Watcher a{'a', log};
    Watcher b{'b', log};
    Watcher c{'c', log};
};

TEST_F(Updates, ObserversComeFirstAndEachObjectOnceInAPass) {
    manager->UpdateMeWhenThisIsDirty(b, &entity);
    for (Watcher* watcher : {&a, &b, &c, &a}) manager->MarkDirty(*watcher);
    manager->Add(entity);
    b.then = [&] { manager->Add(entity); };
    // As the entity's observer b runs before the queued a and c and is not repeated for its own
    // place in the queue. The entity that b adds again brings no second b, now or in the next
    // pass.
    EXPECT_EQ(pass(), "bac");
    EXPECT_EQ(pass(), "");
}

TEST_F(Updates, ChainsAreFollowedAndCirclesEnd) {
    manager->UpdateMeWhenThisIsDirty(a, &entity, true);
    manager->UpdateMeWhenThisIsDirty(b, &a, true);
    // a and b now observe each other; the circle ends because neither runs twice in a pass.
    manager->UpdateMeWhenThisIsDirty(a, &b, true);
    manager->UpdateMeWhenThisIsDirty(c, &b);
    manager->Add(entity);
    EXPECT_EQ(pass(), "abc");
}

TEST_F(Updates, OnlyTheFirstRegistrationCounts) {
    manager->UpdateMeWhenThisIsDirty(a, &entity, false);
    // Were this true to replace the false above, a's update would reach b and the pass would give
    // "ab".
    manager->UpdateMeWhenThisIsDirty(a, &entity, true);
    manager->UpdateMeWhenThisIsDirty(b, &a);
    manager->Add(entity);
    EXPECT_EQ(pass(), "a");
    manager->DontUpdateMeWhenThisIsDirty(a, &entity);
    EXPECT_THAT(manager->GetStatistics(), HasSubstr("Observers:1"));
}

TEST_F(Updates, WorkAskedForDuringAPassIsDoneInIt) {
    manager->UpdateMeWhenThisIsDirty(c, &entity);
    a.then = [&] {
        manager->Add(entity);
        manager->MarkDirty(b);
    };
    manager->MarkDirty(a);
    // b, queued by a, comes before c, although c observes the entity added just before it.
    EXPECT_EQ(pass(), "abc");
}

TEST_F(Updates, OnlyTakingAnObjectOutOfTheQueueLetsItRunAgain) {
    b.then = [&] {
        manager->RemoveDirty(a);
        manager->MarkDirty(a);
    };
    manager->MarkDirty(a);
    manager->MarkDirty(b);
    EXPECT_EQ(pass(), "aba");

    manager->UpdateMeWhenThisIsDirty(a, &entity);
    manager->Add(entity);
    manager->MarkDirty(b);
    // This time a ran as an observer, not from the queue, so b's RemoveDirty takes nothing out and
    // a stays at one run.
    EXPECT_EQ(pass(), "ab");
}

TEST_F(Updates, FailingAndEndedObjectsDoNotStopThePass) {
    a.then = [] { throw engine::Exception("cannot draw"); };
    manager->MarkDirty(a);
    {
        Watcher ended('x', log);
        manager->MarkDirty(ended);
        manager->UpdateMeWhenThisIsDirty(ended, &entity);
    }
    manager->MarkDirty(b);
    manager->Add(entity);
    // No x: that watcher ended while both queued and registered.
    EXPECT_EQ(pass(), "ab");
    EXPECT_EQ(kvr::testing::Logged::Take("cannot draw"), 1);
}

struct Doubled : ManagedEntityDataComponent<Entity> {
    explicit Doubled(Entity& entity) : ManagedEntityDataComponent(entity) {}

    void DirtyUpdate() override { SetProperty(value, data->strength * 2); }
    DataComponentPtr Clone() const override { return std::make_shared<Doubled>(*data); }

    int value = 0;
};

struct DoubledView : ManagedDataObserverOf<Doubled> {
    static constexpr int Blank = -1;

    void dirtyUpdate() override { drawn.push_back(Model()->value); }
    void cleanup() override { drawn.push_back(Blank); }

    std::vector<int> drawn;
};

TEST_F(Updates, AnEntitysChangeReachesAManagedViewInOneFrame) {
    const auto provider = Add<ManagedDataProvider>();
    const auto view = engine::SceneObject::Create("View", provider->transform())->AddComponent<DoubledView>();
    provider->SetData(DataComposition::Create({std::make_shared<Doubled>(entity)}));
    Step();
    for (int strength : {2, 2, 3}) {
        entity.strength = strength;
        manager->Add(entity);
        Step();
    }
    view->SetEnabled(false);
    Step();
    // Strength 0 draws 0 and the first 2 draws 4; the second 2 leaves the value at 4 and draws
    // nothing; 3 draws 6, and disabling draws the blank.
    EXPECT_THAT(view->drawn, ElementsAre(0, 4, 6, DoubledView::Blank));

    provider->SetData(nullptr);
    EXPECT_THAT(manager->GetStatistics(), HasSubstr("Observers:0"));
}

}  // namespace
}  // namespace kvr::data
