/*
 * Covers the engine's base types: references that notice their target's end, events and
 * subscriptions, globals, the ordered map, JSON values and loaded libraries. Counter serves the
 * reference, event and global tests as a target whose total shows which calls arrived. Many tests
 * end an object early on purpose and then use what still points to it.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "engine/base/event.h"
#include "engine/base/global.h"
#include "engine/base/loaded_library.h"
#include "engine/base/value.h"
#include "support/logged.h"

namespace kvr::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Key;
using ::testing::ThrowsMessage;

// Tracked is what lets Ref and Event notice that a counter has ended.
struct Counter : Tracked {
    void Add(int amount) { total += amount; }
    int total = 0;
};

TEST(RefTest, NoticesTheEndOfItsTargetAndKeepsItsIdentity) {
    auto counter = std::make_unique<Counter>();
    const Ref<Counter> ref = counter.get();
    const std::unordered_set<Ref<Counter>> keys{ref};
    EXPECT_TRUE(ref == counter.get());
    counter.reset();

    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->Add(1), MissingReference);
    // The hash and the comparison outlast the target, so an ended reference is still found in a
    // set and is not equal to an empty one.
    EXPECT_TRUE(keys.contains(ref));
    EXPECT_FALSE(keys.contains({}));
}

TEST(EventTest, AListenerIsAddedOnceAndEndsWithItsOwner) {
    Event<int> event;
    auto counter = std::make_unique<Counter>();
    event.Add(counter.get(), &Counter::Add);
    event.Add(counter.get(), &Counter::Add);
    event.Raise(2);
    // The same method of the same owner counts once; a second listener would make this 4.
    EXPECT_EQ(counter->total, 2);

    counter.reset();
    event.Raise(2);
    EXPECT_FALSE(event.HasListeners());
}

TEST(EventTest, AnOwnerTakesOnlyItsOwnListenersAway) {
    Event<int> event;
    Counter leaving, staying;
    event.Add(&leaving, &Counter::Add);
    event.Add(&staying, &Counter::Add);
    event.RemoveAll(&leaving);
    event.Raise(3);
    EXPECT_EQ(leaving.total, 0);
    EXPECT_EQ(staying.total, 3);
}

TEST(RefTest, ACopyIsAnotherObjectAndAnAssignmentKeepsWhoItIs) {
    Counter original;
    // The copy must get an identity of its own, or its end would also end the references to the
    // original.
    auto copy = std::make_unique<Counter>(original);
    const Ref<Counter> toOriginal = &original;
    const Ref<Counter> toCopy = copy.get();
    EXPECT_NE(toOriginal.InstanceID(), toCopy.InstanceID());
    copy.reset();
    EXPECT_TRUE(toOriginal);
    EXPECT_FALSE(toCopy);

    Counter assigned;
    const Ref<Counter> toAssigned = &assigned;
    const int id = assigned.InstanceID();
    assigned = original;
    EXPECT_EQ(assigned.InstanceID(), id);
    EXPECT_TRUE(toAssigned);
}

TEST(EventTest, ASubscriptionHandedOnKeepsItsListenerUntilItsLastHolderLetsGo) {
    auto event = std::make_unique<Event<int>>();
    int heard = 0;
    Subscription kept;
    {
        Subscription first = event->Subscribe([&](int amount) { heard += amount; });
        Subscription second = std::move(first);
        // Both locals are empty after the moves, so leaving the scope must not end the listener
        // that is now held outside it.
        kept = std::move(second);
    }
    event->Raise(1);
    EXPECT_EQ(heard, 1);

    Subscription other = event->Subscribe([&](int amount) { heard += 10 * amount; });
    // Assigning lets go of the first listener, so the next raise adds 10 alone: 1 + 10 = 11.
    kept = std::move(other);
    event->Raise(1);
    EXPECT_EQ(heard, 11);

    event.reset();
    // The event is already gone, and letting go of the subscription must not reach into it.
    kept.Reset();
    EXPECT_FALSE(kept);
}

TEST(EventTest, ListenersMayComeAndGoDuringARaise) {
    Event<int> event;
    Counter removed, added;
    // Subscribed first, so it runs before the listener that it removes. That one is skipped in the
    // same raise, while the one added waits for the next and hears 10, not 11.
    const Subscription first = event.Subscribe([&](int) {
        event.Remove(&removed, &Counter::Add);
        event.Add(&added, &Counter::Add);
    });
    event.Add(&removed, &Counter::Add);
    event.Raise(1);
    event.Raise(10);

    EXPECT_EQ(removed.total, 0);
    EXPECT_EQ(added.total, 10);
}

TEST(GlobalTest, StartsAfreshAfterAReset) {
    Global<Counter>::Get().Add(3);
    EXPECT_EQ(Global<Counter>::Get().total, 3);
    Globals::Reset();
    // TryGet does not build what is missing; Get does.
    EXPECT_EQ(Global<Counter>::TryGet(), nullptr);
    EXPECT_EQ(Global<Counter>::Get().total, 0);
}

struct Older {
    int value = 7;
};

struct Newer {
    // Yields 7 if the older global is still there at this end and -1 if not. The result is static,
    // as the object is gone when it is checked.
    ~Newer() { seen = Global<Older>::TryGet() ? Global<Older>::TryGet()->value : -1; }
    static inline int seen = 0;
};

struct Late {};

struct BuildsAtItsEnd {
    // Builds a global while the globals are being ended, so the reset must go on to end that one
    // too.
    ~BuildsAtItsEnd() { Global<Late>::Get(); }
};

TEST(GlobalTest, EndsNewestFirstAndAlsoEndsWhatAnEndBuilt) {
    Global<Older>::Get();
    Global<Newer>::Get();
    Global<BuildsAtItsEnd>::Get();
    Globals::Reset();
    EXPECT_EQ(Newer::seen, 7);
    EXPECT_EQ(Global<Older>::TryGet(), nullptr);
    EXPECT_EQ(Global<Late>::TryGet(), nullptr);
}

TEST(OrderedMapTest, ReusesThePlaceErasedLast) {
    OrderedMap<int, int> map;
    for (int key : {10, 20, 30, 40, 50, 60}) map[key] = key;
    map.erase(20);
    map.erase(40);
    for (int key : {1, 2, 3}) map[key] = key;

    // Erased places are refilled last first: 1 takes that of 40, 2 that of 20, and 3 finds none
    // left and goes to the end.
    EXPECT_THAT(std::vector(map.begin(), map.end()),
                ElementsAre(Key(10), Key(2), Key(30), Key(1), Key(50), Key(60), Key(3)));
    EXPECT_FALSE(map.contains(20));
    // Add refuses a key that is present, where the index operator above would overwrite its value.
    EXPECT_THROW(map.Add(30, 0), ArgumentException);
}

TEST(OrderedMapTest, AnIteratorOnAnEntryThatIsGoneThrowsWhenRead) {
    OrderedMap<int, int> map{{1, 1}, {2, 2}};
    auto first = map.begin();
    auto last = map.begin();
    ++last;
    map.erase(1);
    EXPECT_THROW(*first, InvalidOperationException);
    // An iterator whose entry is gone cannot be read but can still move on to the next entry.
    EXPECT_EQ(++first, last);
    map.clear();
    EXPECT_THROW(*last, InvalidOperationException);
}

TEST(ValueTest, JsonKeepsOrderAndTheWidthOfIntegers) {
    // The keys are not in alphabetical order, so sorting would show, and 5000000000 needs more
    // than 32 bits.
    const std::string text = R"({"z":1,"a":[5000000000,0.25,"é\n",true,null],"m":{}})";
    const Value value = Value::FromJson(text);

    EXPECT_EQ(value.ToJson(), text);
    EXPECT_EQ(Value::FromJson(value.ToJson(true)), value);
    EXPECT_TRUE(value["z"].Is<std::int32_t>());
    // Reading asks for the exact width: a number held in 32 bits is not widened.
    EXPECT_THROW(value["z"].As<std::int64_t>(), InvalidCastException);
}

TEST(ValueTest, BadJsonIsRefusedWithItsPlace) {
    EXPECT_THAT([] { Value::FromJson("{\n  \"a\": ?}"); },
                ThrowsMessage<FormatException>(HasSubstr("line 2, column 8")));
    // The last text nests 100000 arrays and must be refused like the others, not exhaust the
    // stack.
    for (const std::string& text : {std::string(), std::string("[1"), std::string("1 2"), std::string(100000, '[')}) {
        EXPECT_THROW(Value::FromJson(text), FormatException);
    }
}

TEST(LoadedLibraryTest, FindsAnOpenLibrarysFunctionsAndSaysWhyWhatIsMissingIsMissing) {
    LoadedLibrary c("libc.so.6");
    ASSERT_TRUE(c.IsOpen());
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.Find(length, "strlen"));
    EXPECT_EQ(length("seven"), 5U);
    void (*none)() = nullptr;
    EXPECT_FALSE(c.Find(none, "no_such_function"));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(c.Error(), "libc.so.6 has no no_such_function");

    LoadedLibrary absent("libnothing-at-all.so.0");
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_THAT(absent.Error(), HasSubstr("libnothing-at-all.so.0"));
    // Points to a real function first, so the null afterwards shows that a failed Find clears its
    // target.
    length = [](const char*) -> std::size_t { return 1; };
    EXPECT_FALSE(absent.Find(length, "strlen"));
    EXPECT_EQ(length, nullptr);
}

}  // namespace
}  // namespace kvr::engine
